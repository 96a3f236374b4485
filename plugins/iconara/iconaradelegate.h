#ifndef ICONARADELEGATE_H
#define ICONARADELEGATE_H

#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>
#include <QVector>

class QStyle;

// Paints the icon list's items as the stock delegate does, and sizes them
// by their picture alone: an item is its picture's size with one line of
// name under it, a longer name being shortened when painted. Sizes are
// measured once per picture size and font, not once per item, so laying
// out a list of tens of thousands of photos measures no names.
class IconaraDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Measured
    {
        const QStyle *style;
        QFont font;
        QSize decoration;   // the view's icon size
        QSize picture;      // the picture as drawn; invalid without a picture
        QSize size;         // the item's size, in pixels
    };
    mutable QVector<Measured> m_measured;
};

#endif // ICONARADELEGATE_H
