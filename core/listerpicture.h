#ifndef LISTERPICTURE_H
#define LISTERPICTURE_H

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// The pictures of the photo listers: the BMP picture at the start of a photo
// file, or the JPEG picture of a radiometric photo, fitted into a thumbnail
// box. A listed file may be anything under such a name, so the picture's
// size is read from its header first and only pictures of the file's kind
// of at most MaxSide x MaxSide pixels are decoded. A listed photo
// keeps its pictures for as long as it is listed, tens of thousands on a
// survey's card, so they are kept in 8-bit form where that loses nothing.
class ListerPicture
{
public:
    static constexpr int MaxSide = 4096;

    // Reads the picture of the file at path into buffer, reusing the
    // buffer's memory when it is large enough; false and a null buffer when
    // the file holds no BMP picture or a larger one.
    static bool read(const QString &path, QImage &buffer);
    // picture fitted into box, aspect ratio kept, fast scaling; null for null.
    // Kept in 8-bit form (compact) when its colours allow.
    static QImage fit(const QImage &picture, const QSize &box);
    // picture with at most 256 colours as an 8-bit picture of exactly those
    // colours, a quarter of its 32-bit memory; any other picture as it is.
    // Equal colour tables one after another share their memory.
    static QImage compact(const QImage &picture);
    // The pixmap of a lister picture in the picture's own form: an 8-bit
    // picture stays 8-bit (it is converted for each paint instead).
    static QPixmap pixmap(const QImage &picture);
    // The picture of the file at path, fitted into box; null when unreadable.
    static QImage make(const QString &path, const QSize &box);
};

#endif // LISTERPICTURE_H
