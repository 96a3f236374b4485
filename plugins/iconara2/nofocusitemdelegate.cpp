/*
 * Paints the standard cell first and the picture over it; painting and size hint share one static
 * lookup, and fall back to the standard result when it gives a null pixmap.
 */
#include "nofocusitemdelegate.h"

#include <QPainter>
#include <QPixmap>

#include "itemroles.h"

namespace {

const int PictureColumn = 0;
const int NameColumn = 1;

} // namespace

NoFocusItemDelegate::NoFocusItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QPixmap NoFocusItemDelegate::pictureOf(const QModelIndex &index)
{
    if (!index.isValid() || index.column() != PictureColumn)
        return QPixmap();
    // Missing data converts to a null pixmap, so a row without a picture needs no check here.
    return index.sibling(index.row(), NameColumn).data(PhotoPictureRole).value<QPixmap>();
}

void NoFocusItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QPixmap picture = pictureOf(index);
    if (picture.isNull())
        return;
    // Pixmap sizes count device pixels, the painter logical ones: 200x100 at ratio 2 covers
    // 100x50.
    const QSize size = picture.size() / picture.devicePixelRatio();
    QRect target(QPoint(0, 0), size);
    target.moveCenter(option.rect.center());
    painter->drawPixmap(target, picture);
}

QSize NoFocusItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QPixmap picture = pictureOf(index);
    if (picture.isNull())
        return QStyledItemDelegate::sizeHint(option, index);
    // The larger of each dimension wins: 80x20 and 60x40 give 80x40.
    return QStyledItemDelegate::sizeHint(option, index).expandedTo(picture.size() / picture.devicePixelRatio());
}
