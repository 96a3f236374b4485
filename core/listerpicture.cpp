#include "listerpicture.h"

#include <QFileInfo>
#include <QImageReader>

bool ListerPicture::read(const QString &path, QImage &buffer)
{
    // Only the reader of the file's own kind: the BMP photos' picture, or
    // the JPEG picture of a radiometric photo. A file of another format
    // under such a name is no camera photo and goes to no other decoder.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool jpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
    QImageReader reader(path, jpeg ? "jpeg" : "bmp");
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
