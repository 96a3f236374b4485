#ifndef RADIOMETRICFILE_H
#define RADIOMETRICFILE_H

#include <QFileInfo>
#include <QObject>

#include "iimagefile.h"
#include "imagefiledata.h"
#include "keptrecord.h"

// One radiometric JPEG: an ordinary JPEG picture with the camera's raw
// sensor values and calibration in its FFF block. Decodes on the first
// successful load() into the same record as the BMP photos, so that
// everything downstream reads it alike: per-pixel temperatures from the
// raw values, samples spreading the raw range over the file's palette (or
// iron), and the raw values, constants, date, place and visual picture
// in the record's radiometric part. Like the BMP photos, its per-pixel
// arrays are kept while it is among the last few loaded or is watched
// (RecordKeeper), and decoded again otherwise.
class RadiometricFile : public QObject, public IImageFile, public KeptRecord
{
    Q_OBJECT
    Q_INTERFACES(IImageFile)

public:
    // Files larger than this are no camera's photo and are not read.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
    // How much of a file the scan reads to tell a radiometric JPEG.
    static constexpr int SniffSize = 64 * 1024;
    static constexpr int FirstRead = 4096;

    // Reads nothing from the file; only checks that it exists and is a .jpg or .jpeg.
    explicit RadiometricFile(const QFileInfo &info, QObject *parent = nullptr);
    RadiometricFile(const QFileInfo &info, bool exists, QObject *parent = nullptr);
    ~RadiometricFile() override;

    // True for the suffixes .jpg and .jpeg, in any case.
    static bool hasJpegSuffix(const QFileInfo &info);
    // Reads at most SniffSize bytes of a regular file: true when it is a
    // radiometric JPEG. info's cached facts tell whether it is a regular file.
    static bool sniff(const QFileInfo &info);

    QObject *object() override { return this; }
    bool isValid() const override { return m_valid; }
    QFileInfo fileInfo() const override { return m_info; }
    const ImageFileData *data() const override { return &m_data; }
    int unit() const override { return m_unit; }
    void setUnit(int unit) override;
    bool load() override;

    // Decodes a whole file held in memory, through the same code as load().
    bool loadBytes(const QByteArray &bytes);

    bool isDecoded() const { return m_decoded; }
    bool isWatched() const override;
    void releaseArrays() override;

signals:
    void updateUnit(int unit);

private:
    QFileInfo m_info;
    bool m_valid = false;
    ImageFileData m_data;
    int m_unit = -1;
    bool m_decoded = false;
};

#endif // RADIOMETRICFILE_H
