#ifndef JPEGSEGMENTS_H
#define JPEGSEGMENTS_H

#include <QtGlobal>

// The walk over a JPEG's marker segments up to the start of its picture
// data, where every metadata record of a camera lies. Shared by the readers
// that look into JPEGs, so that a malformed or cut-short file is treated
// alike by all of them.
namespace JpegSegments {

// Calls take(marker, payload, n) for each segment of the JPEG held in d
// (size bytes) that has a payload, from the first to the start of the scan,
// until take returns false; marker is the byte after 0xFF (0xE1 for APP1),
// payload the n bytes after the length field. cutShortOk: d is only the
// start of a file, so a segment running past its end is handed over as far
// as it goes and ends the walk. Returns false on a malformed or cut-short
// segment otherwise, or when d is no JPEG.
template <typename Take>
bool walk(const uchar *d, qint64 size, bool cutShortOk, Take take)
{
    if (size < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return false;
    qint64 pos = 2;
    while (true) {
        if (pos + 4 > size)
            return cutShortOk;
        if (d[pos] != 0xFF)
            return false;
        const uchar marker = d[pos + 1];
        if (marker == 0xFF) {   // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)   // end of image, start of scan: no more metadata
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        const int length = (d[pos + 2] << 8) | d[pos + 3];
        if (length < 2)
            return false;
        int n = length - 2;
        const bool cutShort = pos + 2 + length > size;
        if (cutShort) {
            if (!cutShortOk)
                return false;
            n = int(size - pos - 4);   // what there is of the last segment
        }
        if (!take(marker, d + pos + 4, n))
            return true;
        if (cutShort)
            return true;
        pos += 2 + length;
    }
}

} // namespace JpegSegments

#endif // JPEGSEGMENTS_H
