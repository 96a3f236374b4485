#ifndef PHOTOFILE_H
#define PHOTOFILE_H

#include <QFileInfo>
#include <QObject>

#include "iimagefile.h"
#include "imagefiledata.h"
#include "keptrecord.h"

// What both readers' photos share: the file, the decoded record that never
// moves, the display unit, and the record keeper's terms. The per-pixel
// arrays are kept while the photo is among the last few loaded or is
// watched (RecordKeeper); otherwise they go back to the keeper and the next
// load() decodes the file again. A reader supplies its suffix test and its
// decode.
class PhotoFile : public QObject, public IImageFile, public KeptRecord
{
    Q_OBJECT
    Q_INTERFACES(IImageFile)

public:
    ~PhotoFile() override;

    QObject *object() override { return this; }
    bool isValid() const override { return m_valid; }
    QFileInfo fileInfo() const override { return m_info; }
    const ImageFileData *data() const override { return &m_data; }
    int unit() const override { return m_unit; }
    void setUnit(int unit) override;
    // Fails for a file gone or renamed since, even when it was decoded
    // before; decodes only when the arrays are not kept.
    bool load() override;

    // True while the per-pixel arrays are decoded and kept.
    bool isDecoded() const { return m_decoded; }
    // True while somebody listens to updateUnit: the viewer or the plate
    // shows this photo, so its arrays must stay as they are.
    bool isWatched() const final;
    // Gives the per-pixel arrays (and a radiometric photo's raw values) to
    // the keeper; the next load() decodes them again.
    void releaseArrays() final;

signals:
    void updateUnit(int unit);

protected:
    // valid: the file exists and has the reader's suffix.
    PhotoFile(const QFileInfo &info, bool valid, QObject *parent);

    // The reader's own suffix test.
    virtual bool hasOwnSuffix(const QFileInfo &info) const = 0;
    // Reads and decodes the file that load() found in place; true when the
    // record is decoded (after decoded()).
    virtual bool decodeFile(const QFileInfo &fresh) = 0;
    // The record has just been decoded: it is kept, as the most recent one.
    void decoded();
    // The unit sign the record carries for the unit shown.
    void setUnitText();

    QFileInfo m_info;
    bool m_valid = false;
    ImageFileData m_data;
    int m_unit = -1;
    bool m_decoded = false;
};

#endif // PHOTOFILE_H
