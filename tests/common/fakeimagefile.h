/*
 * Stands in for a decoded photo without reading any file. data() hands out the address of the
 * public record, so what a test writes there is what the code under test sees. load() leaves the
 * record alone: it counts the call and returns loadResult.
 */
#ifndef FAKEIMAGEFILE_H
#define FAKEIMAGEFILE_H

#include <QFileInfo>
#include <QObject>

#include "iimagefile.h"
#include "imagefiledata.h"

// An image file whose decoded record the test fills in directly.
class FakeImageFile : public QObject, public IImageFile
{
    Q_OBJECT
    Q_INTERFACES(IImageFile)

public:
    explicit FakeImageFile(const QFileInfo &info = QFileInfo(), QObject *parent = nullptr)
        : QObject(parent), m_info(info) {}

    ImageFileData record;
    bool loadResult = true;
    int loadCalls = 0;
    int unitValue = 0;

    QObject *object() override { return this; }
    bool isValid() const override { return true; }
    QFileInfo fileInfo() const override { return m_info; }
    const ImageFileData *data() const override { return &record; }
    int unit() const override { return unitValue; }
    void setUnit(int unit) override
    {
        // The text changes before the signal goes out, so a slot that reads data() already finds
        // the new unit. Setting the same unit again still emits.
        unitValue = unit;
        record.unitText = unit == 0 ? QStringLiteral("℃") : QStringLiteral("℉");
        emit updateUnit(unit);
    }
    bool load() override { ++loadCalls; return loadResult; }

signals:
    void updateUnit(int unit);

private:
    QFileInfo m_info;
};

#endif // FAKEIMAGEFILE_H
