#ifndef NOFOCUSITEMDELEGATE_H
#define NOFOCUSITEMDELEGATE_H

#include <QStyledItemDelegate>

// The table lister's delegate. Cells are painted as by the standard one;
// the first column also shows the row's picture, which the row's name item
// holds (PhotoPictureRole), centred in the cell.
class NoFocusItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit NoFocusItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The picture shown in the cell of index; null for other columns.
    static QPixmap pictureOf(const QModelIndex &index);
};

#endif // NOFOCUSITEMDELEGATE_H
