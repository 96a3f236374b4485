#include "listerpicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>

#include <algorithm>
#include <iterator>
#include "regularfile.h"

bool ListerPicture::read(const QString &path, QImage &buffer)
{
    QFile file;
    if (!RegularFile::open(file, path)) {
        buffer = QImage();
        return false;
    }
    // Only the reader of the file's own kind: the BMP photos' picture, or
    // the JPEG picture of a radiometric photo. A file of another format
    // under such a name is no camera photo and goes to no other decoder.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool jpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
    QImageReader reader(&file, jpeg ? "jpeg" : "bmp");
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
    return compact(picture.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation));
}

QImage ListerPicture::compact(const QImage &picture)
{
    if (picture.isNull() || picture.depth() <= 8 || picture.hasAlphaChannel())
        return picture;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // Open addressing over twice the colours allowed: a full table means
    // more than 256 colours, and the picture stays as it is.
    constexpr int Slots = 512;
    QRgb keys[Slots];
    int indices[Slots];
    std::fill(std::begin(indices), std::end(indices), -1);
    QVector<QRgb> colours;
    colours.reserve(256);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *line = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb colour = in[x] | 0xff000000u;
            uint slot = (colour * 2654435761u) >> 23;   // the top 9 bits: 0..511
            while (indices[slot] >= 0 && keys[slot] != colour)
                slot = (slot + 1) % Slots;
            if (indices[slot] < 0) {
                if (colours.size() == 256)
                    return picture;
                keys[slot] = colour;
                indices[slot] = colours.size();
                colours.append(colour);
            }
            line[x] = uchar(indices[slot]);
        }
    }
    // The pictures of one card's photos mostly have the same colours in the
    // same order; their tables are then one. A lock rather than a table per
    // thread: this code is also linked into plug-ins, and the sanitizers'
    // leak check cannot follow the thread storage of loaded libraries.
    static QMutex lastLock;
    static QVector<QRgb> lastColours;
    {
        const QMutexLocker locked(&lastLock);
        if (colours == lastColours)
            colours = lastColours;
        else
            lastColours = colours;
    }
    out.setColorTable(colours);
    return out;
}

QPixmap ListerPicture::pixmap(const QImage &picture)
{
    return QPixmap::fromImage(picture, Qt::NoFormatConversion);
}

QImage ListerPicture::make(const QString &path, const QSize &box)
{
    QImage picture;
    read(path, picture);
    return fit(picture, box);
}
