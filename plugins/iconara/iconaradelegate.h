#ifndef ICONARADELEGATE_H
#define ICONARADELEGATE_H

#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>
#include <QVector>

class QAbstractItemModel;
class QStyle;

// Paints the icon list's items as the stock delegate does, and sizes them
// by their picture alone: an item is its picture's size with one line of
// name under it, a longer name being shortened when painted. Sizes are
// measured once per picture size and font, not once per item, so laying
// out a list of tens of thousands of photos measures no names.
//
// For the rows of a followed flat model it also remembers which of those
// sizes each row has, so that a relayout does not ask every row for its
// picture again; the view tells it of every change to the rows first.
class IconaraDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The model whose top-level rows are remembered; none forgets them all.
    void follow(const QAbstractItemModel *model);
    // The rows first to last changed, were inserted or are about to go.
    void rowsChanged(int first, int last);
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    // While the model's rows are in motion nothing is remembered or recalled.
    void setSuspended(bool suspended);
    void forgetRows();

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
    const QAbstractItemModel *m_model = nullptr;
    bool m_suspended = false;
    // For each row of the followed model, its entry in m_measured; -1 unknown.
    mutable QVector<qint8> m_rows;
};

#endif // ICONARADELEGATE_H
