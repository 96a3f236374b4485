/*
 * Limits pictures to the pixels their print box can use. pixelsFor() sets the size for both other
 * functions: scaled() reduces an image already in memory, while read() checks format and
 * dimensions before decoding and has the reader deliver the reduced size.
 */
#include "printpicture.h"

#include <QImageReader>

namespace PrintPicture {

QSize pixelsFor(const QSize &source, const QSizeF &boxMm)
{
    if (source.isEmpty() || boxMm.isEmpty())
        return source;
    // A box 50.8 mm square allows 600 x 600 pixels, so a 4000 x 1000 source becomes 600 x 150.
    const QSize finest(qMax(1, int(boxMm.width() / 25.4 * MaxPpi)), qMax(1, int(boxMm.height() / 25.4 * MaxPpi)));
    if (source.width() <= finest.width() && source.height() <= finest.height())
        return source;
    // The short side of a very thin picture can round down to 0, which would make the size empty.
    return source.scaled(finest, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage scaled(const QImage &picture, const QSizeF &boxMm)
{
    const QSize size = pixelsFor(picture.size(), boxMm);
    if (picture.isNull() || size == picture.size())
        return picture;
    // The size already keeps the proportions, so it is taken exactly.
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage read(const QString &path, const QSizeF &boxMm, QString *error)
{
    QImageReader reader(path);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg") {
        if (error)
            *error = QStringLiteral("is not a PNG or JPEG picture");
        return QImage();
    }
    const QSize size = reader.size();
    if (!size.isValid()) {
        if (error)
            *error = QStringLiteral("has no size that can be read");
        return QImage();
    }
    // Widened first, since the product of two large int sides can overflow.
    if (qint64(size.width()) * size.height() > MaxPixels) {
        if (error)
            *error = QStringLiteral("is too large: %1 × %2 pixels, at most %3 million")
                         .arg(size.width()).arg(size.height()).arg(MaxPixels / 1000000);
        return QImage();
    }
    // Both readers shrink while decoding, row by row.
    const QSize wanted = pixelsFor(size, boxMm);
    if (wanted != size)
        reader.setScaledSize(wanted);
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return QImage();
    }
    return image;
}

} // namespace PrintPicture
