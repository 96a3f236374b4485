#ifndef CLOSEDTHERMAL_H
#define CLOSEDTHERMAL_H

#include <QString>

// Thermal photos in a maker's own closed format (a drone's thermal JPEGs,
// whose raw values need that maker's library): we cannot read their
// temperatures, but we tell them from visual photos by their metadata and
// name them rather than pass them over without a word. A JPEG is one when
// its EXIF record names the maker (read with Exiv2) and it carries that
// maker's thermal records: the raw data in APP3 segments, its parameters in
// APP4, or an XMP packet in the maker's namespace naming the infrared camera.
namespace ClosedThermal {

// The maker ("DJI") of the closed thermal JPEG whose first size bytes are
// in data (a cut-short start is fine); empty for any other file.
QString maker(const char *data, qint64 size);

// What a user is told about such a photo: "a DJI thermal photo: its
// temperatures need the maker's own library".
QString reason(const QString &maker);

} // namespace ClosedThermal

#endif // CLOSEDTHERMAL_H
