/*
 * Takes a photo between file and memory: load() checks the file and calls the reader's
 * decodeFile(), decoded() registers the result with the keeper, and releaseArrays() undoes it, so
 * the next load() decodes again.
 */
#include "photofile.h"

#include "recordkeeper.h"

#include <QMetaMethod>

PhotoFile::PhotoFile(const QFileInfo &info, bool valid, QObject *parent)
    : QObject(parent), m_info(info), m_valid(valid)
{
}

PhotoFile::~PhotoFile()
{
    // Off the keeper's list first, so that no later loaded() calls into a destroyed photo.
    RecordKeeper::instance().forget(this);
    releaseArrays();
}

void PhotoFile::setUnit(int unit)
{
    m_unit = unit;
    setUnitText();
    emit updateUnit(unit);
}

void PhotoFile::setUnitText()
{
    static const QString celsius(QChar(0x2103));
    static const QString fahrenheit(QChar(0x2109));
    // Only 0 gives Celsius; any other value, the initial -1 included, gives Fahrenheit.
    m_data.unitText = m_unit == 0 ? celsius : fahrenheit;
}

bool PhotoFile::load()
{
    // A new QFileInfo, since m_info may still hold cached facts about a deleted file.
    const QFileInfo fresh(m_info.absoluteFilePath());
    if (!fresh.exists() || !hasOwnSuffix(fresh))
        return false;
    if (m_decoded) {
        RecordKeeper::instance().loaded(this);
        return true;
    }
    return decodeFile(fresh);
}

void PhotoFile::decoded()
{
    m_decoded = true;
    RecordKeeper::instance().loaded(this);
}

bool PhotoFile::isWatched() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&PhotoFile::updateUnit);
    return isSignalConnected(signal);
}

void PhotoFile::releaseArrays()
{
    PixelArrays arrays;
    arrays.raw.swap(m_data.raw);
    arrays.rawSamples.swap(m_data.rawSamples);
    arrays.samples.swap(m_data.samples);
    arrays.pixelColors.swap(m_data.pixelColors);
    arrays.celsius.swap(m_data.celsius);
    arrays.fahrenheit.swap(m_data.fahrenheit);
    // PixelArrays has no slot for these, so they are dropped, not passed on.
    m_data.radiometric.rawValues = QVector<quint16>();
    m_decoded = false;
    RecordKeeper::instance().giveSpare(std::move(arrays));
}
