#ifndef IMAGEFILE_H
#define IMAGEFILE_H

#include <QFileInfo>
#include <QObject>

#include "iimagefile.h"
#include "imagefiledata.h"

// One thermal photo: knows its file, decodes it once on the first successful
// load() and keeps the decoded record and the display unit for its lifetime.
class ImageFile : public QObject, public IImageFile
{
    Q_OBJECT
    Q_INTERFACES(IImageFile)

public:
    // Reads nothing from the file; only checks that it exists and is a .bmp.
    explicit ImageFile(const QFileInfo &info, QObject *parent = nullptr);
    // For a scan that has just found whether the file exists: checks the suffix only.
    ImageFile(const QFileInfo &info, bool exists, QObject *parent = nullptr);

    QObject *object() override { return this; }
    bool isValid() const override { return m_valid; }
    QFileInfo fileInfo() const override { return m_info; }
    const ImageFileData *data() const override { return &m_data; }
    int unit() const override { return m_unit; }
    void setUnit(int unit) override;
    bool load() override;

signals:
    void updateUnit(int unit);

private:
    bool decode();
    void decodeSamples(int modelCode);
    void decodeMarkers(const uchar *trailer);

    QFileInfo m_info;
    bool m_valid = false;
    ImageFileData m_data;
    int m_unit = -1;
    bool m_decoded = false;
};

#endif // IMAGEFILE_H
