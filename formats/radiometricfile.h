#ifndef RADIOMETRICFILE_H
#define RADIOMETRICFILE_H

#include "photofile.h"

// One radiometric JPEG: an ordinary JPEG picture with the camera's raw
// sensor values and calibration in its FFF block. Decodes on the first
// successful load() into the same record as the BMP photos, so that
// everything downstream reads it alike: per-pixel temperatures from the
// raw values, samples spreading the raw range over the file's palette (or
// iron), and the raw values, constants, date, place and visual picture
// in the record's radiometric part. Its arrays are kept as the BMP
// photos' are (PhotoFile).
class RadiometricFile : public PhotoFile
{
    Q_OBJECT

public:
    // Files larger than this are no camera's photo and are not read.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
    // How much of a file the scan reads to tell a radiometric JPEG.
    static constexpr int SniffSize = 64 * 1024;
    static constexpr int FirstRead = 4096;

    // Reads nothing from the file; only checks that it exists and is a .jpg or .jpeg.
    explicit RadiometricFile(const QFileInfo &info, QObject *parent = nullptr);
    RadiometricFile(const QFileInfo &info, bool exists, QObject *parent = nullptr);

    // True for the suffixes .jpg and .jpeg, in any case.
    static bool hasJpegSuffix(const QFileInfo &info);
    // Reads at most SniffSize bytes of a regular file: true when it is a
    // radiometric JPEG. info's cached facts tell whether it is a regular file.
    static bool sniff(const QFileInfo &info);
    // The same read tells the JPEGs apart: radiometric (ours to read), a
    // thermal photo in a maker's closed format (its maker into maker), or
    // anything else (a visual photo, no JPEG, unreadable).
    enum Kind { Radiometric, Closed, Other };
    static Kind classify(const QFileInfo &info, QString *maker = nullptr);

    // Decodes a whole file held in memory, through the same code as load().
    bool loadBytes(const QByteArray &bytes);

protected:
    bool hasOwnSuffix(const QFileInfo &info) const override { return hasJpegSuffix(info); }
    bool decodeFile(const QFileInfo &fresh) override;
};

#endif // RADIOMETRICFILE_H
