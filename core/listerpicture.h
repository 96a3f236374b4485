#ifndef LISTERPICTURE_H
#define LISTERPICTURE_H

#include <QImage>
#include <QSize>
#include <QString>

// The pictures of the photo listers: the BMP picture at the start of a photo
// file, or the JPEG picture of a radiometric photo, fitted into a thumbnail
// box. A listed file may be anything under such a name, so the picture's
// size is read from its header first and only pictures of the file's kind
// of at most MaxSide x MaxSide pixels are decoded.
class ListerPicture
{
public:
    static constexpr int MaxSide = 4096;

    // Reads the picture of the file at path into buffer, reusing the
    // buffer's memory when it is large enough; false and a null buffer when
    // the file holds no BMP picture or a larger one.
    static bool read(const QString &path, QImage &buffer);
    // picture fitted into box, aspect ratio kept, fast scaling; null for null.
    static QImage fit(const QImage &picture, const QSize &box);
    // The picture of the file at path, fitted into box; null when unreadable.
    static QImage make(const QString &path, const QSize &box);
};

#endif // LISTERPICTURE_H
