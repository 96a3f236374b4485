/*
 * Writes a number with fixed decimals in the default locale; an empty unit drops the space too.
 */
#include "degreestext.h"

#include <QLocale>

namespace DegreesText {

QString of(double value, const QString &unit, int decimals)
{
    const QString number = QLocale().toString(value, 'f', decimals);
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

} // namespace DegreesText
