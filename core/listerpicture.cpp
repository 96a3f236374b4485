#include "listerpicture.h"

#include <QImageReader>

bool ListerPicture::read(const QString &path, QImage &buffer)
{
    // Only the BMP reader: a file of another format named .bmp is no
    // camera photo and is not handed to the other decoders.
    QImageReader reader(path, "bmp");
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
