#ifndef ITEMROLES_H
#define ITEMROLES_H

#include <Qt>

// Item data roles shared by both listers and the main window. Pointers are
// stored as quintptr and must be read back as quintptr.
enum PhotoItemRole {
    PhotoFileRole = Qt::UserRole + 1,        // IImageFile *, 0 for none
    PhotoLabelRole = Qt::UserRole + 2,       // no longer set: table rows have no label widgets
    ThumbnailLoadedRole = Qt::UserRole + 3,  // bool: the row shows its own picture
    // QPixmap: the table row's picture, painted in its first column by the
    // table's delegate (a widget per row costs a survey's folder too much).
    PhotoPictureRole = Qt::UserRole + 4
};

#endif // ITEMROLES_H
