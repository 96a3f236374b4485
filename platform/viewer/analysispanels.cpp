/*
 * Lays two plots and two panels out in a row and shows the strip as long as one of them is
 * switched on. Each show method changes one child, then updateShown derives the strip's own state
 * from all four.
 */
#include "analysispanels.h"

#include "detailspanel.h"
#include "findingspanel.h"
#include "histogramplot.h"
#include "profileplot.h"

#include <QHBoxLayout>

AnalysisPanels::AnalysisPanels(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_profile = new ProfilePlot(this);
    m_histogram = new HistogramPlot(this);
    layout->addWidget(m_profile);
    layout->addWidget(m_histogram);
    m_findings = new FindingsPanel(this);
    layout->addWidget(m_findings, 2);
    m_details = new DetailsPanel(this);
    layout->addWidget(m_details, 1);
    m_profile->hide();
    m_histogram->hide();
    m_findings->hide();
    m_details->hide();
    hide();
}

void AnalysisPanels::showProfile(bool on)
{
    m_profile->setVisible(on);
    updateShown();
}

void AnalysisPanels::showHistogram(bool on)
{
    m_histogram->setVisible(on);
    updateShown();
}

void AnalysisPanels::showFindings(bool on)
{
    m_findings->setVisible(on);
    updateShown();
}

void AnalysisPanels::showDetails(bool on)
{
    m_details->setVisible(on);
    updateShown();
}

void AnalysisPanels::updateShown()
{
    // isVisible would be false for every child while the strip is hidden, so the strip could never
    // come back.
    setVisible(!m_profile->isHidden() || !m_histogram->isHidden() || !m_findings->isHidden()
               || !m_details->isHidden());
}

QRect AnalysisPanels::stripIn(const QRect &area) const
{
    const int h = qMin(area.height() / 2, sizeHint().height());
    // bottom() is the last row inside: with y 0, height 400 and h 150 the strip starts at 399 + 1
    // - 150 = 250.
    return QRect(area.x(), area.bottom() + 1 - h, area.width(), h);
}
