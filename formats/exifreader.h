#ifndef EXIFREADER_H
#define EXIFREADER_H

#include <QByteArray>

struct RadiometricData;

// Takes a photo's date and time, camera and GPS position from its EXIF
// record with Exiv2. A missing or broken record leaves the fields as they are.
namespace ExifReader {

void read(const QByteArray &file, RadiometricData &out);

} // namespace ExifReader

#endif // EXIFREADER_H
