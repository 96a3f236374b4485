#ifndef IMAGEFILE_H
#define IMAGEFILE_H

#include "photofile.h"
#include "recordkeeper.h"

// One thermal BMP photo: knows its file, decodes it on the first successful
// load() and keeps the record and the display unit for its lifetime, its
// per-pixel arrays as the record keeper allows (PhotoFile).
class ImageFile : public PhotoFile
{
    Q_OBJECT

public:
    // Reads nothing from the file; only checks that it exists and is a .bmp.
    explicit ImageFile(const QFileInfo &info, QObject *parent = nullptr);
    // For a scan that has just found whether the file exists: checks the suffix only.
    ImageFile(const QFileInfo &info, bool exists, QObject *parent = nullptr);

    // Decodes a whole photo file held in memory, through the same code as
    // load() after it has read the file; true at once when already decoded.
    bool loadBytes(const QByteArray &bytes);

protected:
    bool hasOwnSuffix(const QFileInfo &info) const override;
    bool decodeFile(const QFileInfo &fresh) override;

private:
    bool decodeInto(PixelArrays &arrays);
    bool decode(PixelArrays &arrays);
    void decodeSamples(int modelCode, PixelArrays &arrays);
    void decodeMarkers(const uchar *trailer);
};

#endif // IMAGEFILE_H
