#ifndef CORRECTEDTEMPERATURES_H
#define CORRECTEDTEMPERATURES_H

#include <QList>
#include <QVector>

#include "objectparameters.h"

struct ImageFileData;

// The temperatures of the photo on show under the object parameter sets in
// use, one value a pixel, computed once a set and unit: the photo's own set
// and those of the shapes that have their own.
class CorrectedTemperatures
{
public:
    // Another photo (or none): every set is computed afresh.
    void reset(const ImageFileData *data);

    // One value a pixel in unit (0 Celsius, else Fahrenheit), NaN where there
    // is none; null without temperatures. Valid until the next call.
    const QVector<double> *values(const ObjectParameters &parameters, int unit);

private:
    struct Entry
    {
        ObjectParameters parameters;
        int unit;
        QVector<double> values;
    };
    // Enough for a photo whose shapes have a few sets of their own.
    static constexpr int MaxSets = 8;

    const ImageFileData *m_data = nullptr;
    QList<Entry> m_entries;   // most recently used last
};

#endif // CORRECTEDTEMPERATURES_H
