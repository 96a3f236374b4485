#include "listerpicture.h"

#include <QFile>
#include <QImageReader>

#include "regularfile.h"

bool ListerPicture::read(const QString &path, QImage &buffer)
{
    QFile file;
    if (!RegularFile::open(file, path)) {
        buffer = QImage();
        return false;
    }
    // Only the BMP reader: a file of another format named .bmp is no
    // camera photo and is not handed to the other decoders.
    QImageReader reader(&file, "bmp");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxSide || size.height() > MaxSide || !reader.read(&buffer)) {
        buffer = QImage();
        return false;
    }
    return true;
}

QImage ListerPicture::fit(const QImage &picture, const QSize &box)
{
    if (picture.isNull())
        return QImage();
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation);
}

QImage ListerPicture::make(const QString &path, const QSize &box)
{
    QImage picture;
    read(path, picture);
    return fit(picture, box);
}
