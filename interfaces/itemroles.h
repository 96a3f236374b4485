#ifndef ITEMROLES_H
#define ITEMROLES_H

#include <Qt>

// Item data roles shared by both listers and the main window. Pointers are
// stored as quintptr and must be read back as quintptr.
enum PhotoItemRole {
    PhotoFileRole = Qt::UserRole + 1,        // IImageFile *, 0 for none
    PhotoLabelRole = Qt::UserRole + 2,       // QLabel * of a table row
    ThumbnailLoadedRole = Qt::UserRole + 3   // bool: the row shows its own picture
};

#endif // ITEMROLES_H
