/*
 * Gathers the EXIF and XMP meant for a picture in one pending store, then merges that store into
 * an encoded picture's bytes through Exiv2. copyFrom() appends to the store without looking for
 * duplicates, while the EXIF adders skip what is already there, so copying comes first and the
 * adders fill the gaps. writeInto() only reads the store, so one object can serve several
 * pictures. Exiv2 reports failures by throwing; reading, setting XMP and writing catch that here
 * and turn it into a return value or a skipped property.
 */
#include "photometadata.h"

#include <QFile>

#include <exiv2/exiv2.hpp>

#include <cmath>
#include <mutex>

namespace {

// Exiv2's XMP toolkit serialises its calls from several threads through
// the lock it is given when it is set up.
void lockXmp(void *data, bool lock)
{
    auto *mutex = static_cast<std::recursive_mutex *>(data);
    if (lock)
        mutex->lock();
    else
        mutex->unlock();
}

// The namespace of the camera tags that photogrammetry engines read; Exiv2
// keeps it for the life of the process, so it is registered only when used.
void registerCameraNamespace()
{
    // The static's initialiser runs once per process, also when threads arrive together. A failed
    // registration is swallowed and not tried again.
    static const bool done = [] {
        try {
            Exiv2::XmpProperties::registerNs("http://pix4d.com/camera/1.0/", "Camera");
        } catch (const std::exception &) {
        }
        return true;
    }();
    Q_UNUSED(done);
}

// Degrees as EXIF keeps them: whole degrees, whole minutes, seconds to a
// ten-thousandth.
std::string rationalDegrees(double degrees)
{
    // The sign is dropped here; the caller keeps it in the N/S or E/W reference tag. 52.5125 gives
    // d = 52, minutes = 30.75, m = 30 and s = 450000, so "52/1 30/1 450000/10000", which is 45
    // seconds.
    degrees = std::abs(degrees);
    const int d = int(degrees);
    const double minutes = (degrees - d) * 60;
    const int m = int(minutes);
    const qint64 s = qRound64((minutes - m) * 60 * 10000);
    return QStringLiteral("%1/1 %2/1 %3/10000").arg(d).arg(m).arg(s).toStdString();
}

// Lets through the whole GPS group and a few named tags. Others, such as dimensions or
// orientation, stay behind because they describe the source's own pixels.
bool keptFromSource(const Exiv2::Exifdatum &datum)
{
    const std::string group = datum.groupName();
    const std::string tag = datum.tagName();
    return group == "GPSInfo"
        || (group == "Image" && (tag == "Make" || tag == "Model" || tag == "DateTime"))
        || (group == "Photo" && (tag == "DateTimeOriginal" || tag == "DateTimeDigitized" || tag == "SubSecTimeOriginal"));
}

} // namespace

struct PhotoMetadata::Data
{
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;

    bool has(const char *key) const { return exif.findKey(Exiv2::ExifKey(key)) != exif.end(); }
};

PhotoMetadata::PhotoMetadata()
    : d(new Data)
{
    initializeLibrary();
}

// The mutex is static because Exiv2 keeps its address and locks through it long after this call
// returns.
void PhotoMetadata::initializeLibrary()
{
    // Once, even when threads ask together; Exiv2 writes its warnings to the
    // terminal, a failure is reported by us.
    static std::recursive_mutex xmpMutex;
    static const bool done = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(lockXmp, &xmpMutex);
        return true;
    }();
    Q_UNUSED(done);
}

// Defaulted here, where Data is complete, as unique_ptr needs the full type to delete it.
PhotoMetadata::~PhotoMetadata() = default;

bool PhotoMetadata::copyFrom(const QString &path)
{
    if (path.isEmpty())
        return false;
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        if (!image.get())
            return false;
        image->readMetadata();
        for (const Exiv2::Exifdatum &datum : image->exifData()) {
            if (keptFromSource(datum))
                d->exif.add(datum);
        }
        for (const Exiv2::Xmpdatum &datum : image->xmpData())
            d->xmp.add(datum);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void PhotoMetadata::addCamera(const QString &make, const QString &model)
{
    if (!make.isEmpty() && !d->has("Exif.Image.Make"))
        d->exif["Exif.Image.Make"] = make.toStdString();
    if (!model.isEmpty() && !d->has("Exif.Image.Model"))
        d->exif["Exif.Image.Model"] = model.toStdString();
}

// DateTimeOriginal alone decides: when it is absent, a DateTime that was copied is overwritten
// too, so both tags agree.
void PhotoMetadata::addTaken(const QDateTime &taken)
{
    if (!taken.isValid() || d->has("Exif.Photo.DateTimeOriginal"))
        return;
    const std::string when = taken.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toStdString();
    d->exif["Exif.Photo.DateTimeOriginal"] = when;
    d->exif["Exif.Image.DateTime"] = when;
}

// A latitude already present blocks the whole position, altitude included, so two sources are
// never mixed. Altitude is stored unsigned in hundredths: -12.34 gives reference "1" and
// "1234/100".
void PhotoMetadata::addPosition(double latitude, double longitude, double altitude)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || d->has("Exif.GPSInfo.GPSLatitude"))
        return;
    d->exif["Exif.GPSInfo.GPSVersionID"] = "2 3 0 0";
    d->exif["Exif.GPSInfo.GPSLatitudeRef"] = latitude < 0 ? "S" : "N";
    d->exif["Exif.GPSInfo.GPSLatitude"] = rationalDegrees(latitude);
    d->exif["Exif.GPSInfo.GPSLongitudeRef"] = longitude < 0 ? "W" : "E";
    d->exif["Exif.GPSInfo.GPSLongitude"] = rationalDegrees(longitude);
    if (std::isfinite(altitude)) {
        d->exif["Exif.GPSInfo.GPSAltitudeRef"] = altitude < 0 ? "1" : "0";
        d->exif["Exif.GPSInfo.GPSAltitude"] = QStringLiteral("%1/100").arg(qRound64(std::abs(altitude) * 100)).toStdString();
    }
}

void PhotoMetadata::addDirection(double degrees)
{
    if (!std::isfinite(degrees) || d->has("Exif.GPSInfo.GPSImgDirection"))
        return;
    d->exif["Exif.GPSInfo.GPSImgDirectionRef"] = "T";
    d->exif["Exif.GPSInfo.GPSImgDirection"] = QStringLiteral("%1/100").arg(qRound64(degrees * 100)).toStdString();
}

void PhotoMetadata::setXmp(const char *key, const QString &value)
{
    // 11 is the length of the prefix. The namespace must be registered before the key is used
    // below, since Exiv2 throws on an unknown prefix.
    if (qstrncmp(key, "Xmp.Camera.", 11) == 0)
        registerCameraNamespace();
    try {
        d->xmp[key] = value.toStdString();
    } catch (const std::exception &) {
        // A key of an unknown namespace: nothing to write.
    }
}

QByteArray PhotoMetadata::writeInto(const QByteArray &picture, QString *error) const
{
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(picture.constData()),
                                               long(picture.size()));
        if (!image.get()) {
            if (error)
                *error = QStringLiteral("the metadata could not be written: not a picture");
            return QByteArray();
        }
        // Read first, because the set calls below replace the picture's whole record.
        image->readMetadata();
        // The picture's own structure (a TIFF's tags) stays as it was
        // written; what is said about the photo is added.
        Exiv2::ExifData exif = image->exifData();
        for (const Exiv2::Exifdatum &datum : d->exif)
            exif.add(datum);
        Exiv2::XmpData xmp = image->xmpData();
        // Assigning by key replaces a property the picture already has, and passing the value
        // object instead of text keeps its XMP type.
        for (const Exiv2::Xmpdatum &datum : d->xmp)
            xmp[datum.key()] = datum.value();
        image->setExifData(exif);
        image->setXmpData(xmp);
        image->writeMetadata();
        Exiv2::BasicIo &io = image->io();
        io.open();
        // Reading starts at the current position, so it must be the first byte for size() to cover
        // the whole file.
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf buf = io.read(long(io.size()));
        io.close();
        // Copies the bytes, so the result outlives buf.
        return QByteArray(reinterpret_cast<const char *>(buf.pData_), int(buf.size_));
    } catch (const std::exception &e) {
        if (error)
            *error = QStringLiteral("the metadata could not be written: %1").arg(QString::fromLocal8Bit(e.what()));
        return QByteArray();
    }
}
