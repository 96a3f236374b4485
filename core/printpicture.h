#ifndef PRINTPICTURE_H
#define PRINTPICTURE_H

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

// Pictures the user adds to a report (a company logo, later a signature)
// kept at the resolution they are printed at: a PDF embeds a picture at its
// own pixel size, so a scan of thousands of pixels would bloat every report
// without printing any sharper.
namespace PrintPicture {

// The finest a report prints a picture, in pixels per inch.
constexpr int MaxPpi = 300;
// A picture with more pixels than this is not decoded at all: reading it
// would take minutes. 16384 × 16384.
constexpr qint64 MaxPixels = 16384ll * 16384;

// The pixel size of a picture of source pixels drawn within boxMm (in
// millimetres), proportions kept, at most MaxPpi: source itself when it is
// no finer than that.
QSize pixelsFor(const QSize &source, const QSizeF &boxMm);

// picture reduced, smoothly, to pixelsFor(); small pictures as they are.
QImage scaled(const QImage &picture, const QSizeF &boxMm);

// Reads a PNG or JPEG picture decoded straight at pixelsFor(), so a large
// one never needs its full size in memory. A null picture and the reason,
// to follow the picture's name ("is too large: ..."), when it cannot be used.
QImage read(const QString &path, const QSizeF &boxMm, QString *error);

} // namespace PrintPicture

#endif // PRINTPICTURE_H
