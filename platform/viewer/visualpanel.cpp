/*
 * Builds a plate of two rows, both hidden at first, and shows it while at least one row is on.
 * setBlend() and setAligning() switch their row and then call updateShown(), which works out the
 * plate's own visibility and puts it back into the last area given to placeIn(). User input only
 * leaves as signals.
 */
#include "visualpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

VisualPanel::VisualPanel(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // The viewer keeps the keys: the slider is for the mouse.
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);

    m_blendRow = new QWidget(this);
    auto *blend = new QHBoxLayout(m_blendRow);
    blend->setContentsMargins(0, 0, 0, 0);
    blend->addWidget(new QLabel(tr("Thermal share"), m_blendRow));
    m_slider = new QSlider(Qt::Horizontal, m_blendRow);
    m_slider->setRange(0, 100);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(10);
    m_slider->setFocusPolicy(Qt::NoFocus);
    m_slider->setMinimumWidth(120);
    blend->addWidget(m_slider);
    m_value = new QLabel(m_blendRow);
    // Room for the longest text, so the slider keeps its width as the number gains digits.
    m_value->setMinimumWidth(m_value->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    blend->addWidget(m_value);
    layout->addWidget(m_blendRow);
    connect(m_slider, &QSlider::valueChanged, this, &VisualPanel::shareChosen);

    m_alignRow = new QWidget(this);
    auto *align = new QHBoxLayout(m_alignRow);
    align->setContentsMargins(0, 0, 0, 0);
    align->addWidget(new QLabel(tr("Align the visual photo: arrows or dragging move it (Shift: by ten), "
                                   "+ and − scale it; Enter or Escape ends."),
                                m_alignRow));
    m_reset = new QPushButton(tr("Reset"), m_alignRow);
    m_reset->setFocusPolicy(Qt::NoFocus);
    align->addWidget(m_reset);
    layout->addWidget(m_alignRow);
    connect(m_reset, &QPushButton::clicked, this, &VisualPanel::resetClicked);

    m_blendRow->hide();
    m_alignRow->hide();
    hide();
}

void VisualPanel::setBlend(bool on, int share)
{
    {
        // Without the blocker, setting the share from code would come back as shareChosen(). The
        // label is written only here, so after a move of the slider the receiver has to call
        // setBlend() for the number to follow.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(share);
    }
    m_value->setText(tr("%1 %").arg(share));
    m_blendRow->setVisible(on);
    updateShown();
}

void VisualPanel::setAligning(bool on)
{
    m_alignRow->setVisible(on);
    updateShown();
}

void VisualPanel::updateShown()
{
    // isHidden() asks for the row's own state; isVisible() would be false for both rows as long as
    // the plate is hidden, and it could never appear.
    const bool on = !m_blendRow->isHidden() || !m_alignRow->isHidden();
    setVisible(on);
    if (on)
        placeIn(m_area);
}

void VisualPanel::placeIn(const QRect &area)
{
    // Kept even while hidden, since updateShown() places the plate from it later.
    m_area = area;
    if (isHidden() || area.isEmpty())
        return;
    adjustSize();
    const QSize size(qMin(sizeHint().width(), area.width() - 16), sizeHint().height());
    // bottom() is the last row inside the area, hence the + 1: with rows 0 to 479 and a height of
    // 40 the plate starts at 432 and leaves 8 rows free below.
    setGeometry(QRect(QPoint(area.left() + 8, area.bottom() - 8 - size.height() + 1), size));
    raise();
}
