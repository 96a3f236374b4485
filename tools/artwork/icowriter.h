#ifndef ICOWRITER_H
#define ICOWRITER_H

#include <QByteArray>
#include <QImage>
#include <QVector>

// Builds Windows icon files (ICO) from images of square sizes up to 256.
namespace IcoWriter {

// The ICO container with one entry per image, in the given order. Sizes
// below 256 are stored as 32-bit DIBs with an AND mask, which every reader
// understands; 256 is stored as PNG, as Windows itself does.
QByteArray encode(const QVector<QImage> &images);

} // namespace IcoWriter

#endif // ICOWRITER_H
