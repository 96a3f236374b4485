/*
 * Caches computed temperature sets, the latest used at the end of the list. The photo is not part
 * of the key, so reset has to run whenever it changes.
 */
#include "correctedtemperatures.h"

#include "findings.h"
#include "thermalpicture.h"

void CorrectedTemperatures::reset(const ImageFileData *data)
{
    m_data = data;
    m_entries.clear();
}

const QVector<double> *CorrectedTemperatures::values(const ObjectParameters &parameters, int unit)
{
    if (!ThermalPicture::hasTemperatures(m_data))
        return nullptr;
    // Every unit but 0 becomes 1, so that Fahrenheit has one entry a set.
    unit = unit == 0 ? 0 : 1;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).unit == unit && m_entries.at(i).parameters == parameters) {
            if (i != m_entries.size() - 1)
                m_entries.move(i, m_entries.size() - 1);
            return &m_entries.last().values;
        }
    }
    // The first entry is the one unused for longest.
    if (m_entries.size() >= MaxSets)
        m_entries.removeFirst();
    m_entries.append({parameters, unit, Findings::values(m_data, parameters, unit)});
    return &m_entries.last().values;
}
