#ifndef IMAGEFILE_H
#define IMAGEFILE_H

#include <QFileInfo>
#include <QObject>

#include "iimagefile.h"
#include "imagefiledata.h"
#include "keptrecord.h"
#include "recordkeeper.h"

// One thermal photo: knows its file, decodes it on the first successful
// load() and keeps the record and the display unit for its lifetime. The
// record's per-pixel arrays are kept while the photo is among the last few
// loaded or is watched (RecordKeeper); otherwise they are released and the
// next load() decodes the file again. The record itself never moves.
class ImageFile : public QObject, public IImageFile, public KeptRecord
{
    Q_OBJECT
    Q_INTERFACES(IImageFile)

public:
    // Reads nothing from the file; only checks that it exists and is a .bmp.
    explicit ImageFile(const QFileInfo &info, QObject *parent = nullptr);
    // For a scan that has just found whether the file exists: checks the suffix only.
    ImageFile(const QFileInfo &info, bool exists, QObject *parent = nullptr);
    ~ImageFile() override;

    QObject *object() override { return this; }
    bool isValid() const override { return m_valid; }
    QFileInfo fileInfo() const override { return m_info; }
    const ImageFileData *data() const override { return &m_data; }
    int unit() const override { return m_unit; }
    void setUnit(int unit) override;
    bool load() override;

    // Decodes a whole photo file held in memory, through the same code as
    // load() after it has read the file; true at once when already decoded.
    bool loadBytes(const QByteArray &bytes);

    // True while the per-pixel arrays are decoded and kept.
    bool isDecoded() const { return m_decoded; }
    // True while somebody listens to updateUnit: the viewer or the plate
    // shows this photo, so its arrays must stay as they are.
    bool isWatched() const override;
    // Gives the per-pixel arrays up; the next load() decodes them again.
    void releaseArrays() override;

signals:
    void updateUnit(int unit);

private:
    bool decodeInto(PixelArrays &arrays);
    bool decode(PixelArrays &arrays);
    void decodeSamples(int modelCode, PixelArrays &arrays);
    void decodeMarkers(const uchar *trailer);

    QFileInfo m_info;
    bool m_valid = false;
    ImageFileData m_data;
    int m_unit = -1;
    bool m_decoded = false;
};

#endif // IMAGEFILE_H
