/*
 * Measures one header section on first demand and hands the same size back for every index, until
 * a font or style change makes the stored size invalid and forces a new measurement.
 */
#include "blankheaderview.h"

#include <QEvent>

BlankHeaderView::BlankHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
}

QSize BlankHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    if (!m_section.isValid())
        m_section = QHeaderView::sectionSizeFromContents(logicalIndex);
    return m_section;
}

void BlankHeaderView::changeEvent(QEvent *event)
{
    // Another font or style gives an empty section another size.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_section = QSize();
    QHeaderView::changeEvent(event);
}
