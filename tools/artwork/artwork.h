#ifndef ARTWORK_H
#define ARTWORK_H

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

// Draws the pictures of the program's resource bundle. Toolbar icons are
// 32 x 32 with alpha, in one flat style: slate ink, white paper and the
// "ironbow" colours of a thermal picture as the accent.
namespace Artwork {

struct Picture
{
    QString fileName; // as listed in the resource bundle
    QImage image;
};

// Every PNG picture of the bundle.
QVector<Picture> pictures();

// The program icon in the sizes of app2.ico (16, 32, 48, 256).
QVector<QImage> appIcons();

// The program icon for the desktop's icon theme, one picture per size, named
// pyrelle-<size>.png.
QVector<Picture> desktopIcons();

// The same icon as an SVG document, for the icon theme's scalable folder.
QByteArray scalableIcon();

} // namespace Artwork

#endif // ARTWORK_H
