#ifndef PHOTOMETADATA_H
#define PHOTOMETADATA_H

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

// The EXIF and XMP that a picture we write carries about its photo: the
// camera, the time taken and the GPS position, and XMP properties, put
// into a JPEG or TIFF held in memory through Exiv2. The temperature TIFFs
// take them from the photo; the generator's radiometric JPEGs from what
// it was asked to write.
class PhotoMetadata
{
public:
    PhotoMetadata();
    ~PhotoMetadata();
    PhotoMetadata(const PhotoMetadata &) = delete;
    PhotoMetadata &operator=(const PhotoMetadata &) = delete;

    // Sets up Exiv2 and its XMP toolkit, whose setup is not safe on two
    // threads at once: a program whose threads read or write metadata calls it
    // before they start. Every later call, and the constructor's, does nothing.
    static void initializeLibrary();

    // Takes a file's camera, date, time and GPS tags and its whole XMP;
    // false when Exiv2 cannot read the file (nothing is taken).
    bool copyFrom(const QString &path);

    // Each adds what is not there yet, from copyFrom() or before: an empty
    // name, an invalid time or a NaN altitude adds nothing.
    void addCamera(const QString &make, const QString &model);
    void addTaken(const QDateTime &taken);
    void addPosition(double latitude, double longitude, double altitude);
    // The direction the camera looked, degrees from true north; NaN adds nothing.
    void addDirection(double degrees);
    // An XMP text property, e.g. "Xmp.Camera.BandName" (the namespace of
    // the photogrammetry engines' camera tags is known).
    void setXmp(const char *key, const QString &value);

    // image, a whole JPEG or TIFF, with the metadata added to its own
    // record; empty, with why, when Exiv2 cannot read or write it.
    QByteArray writeInto(const QByteArray &image, QString *error = nullptr) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

#endif // PHOTOMETADATA_H
