/*
 * Reads typed text as a number, trying the user's locale before the C locale.
 */
#include "typednumber.h"

#include <QLocale>

#include <cmath>

namespace TypedNumber {

bool readNumber(const QString &text, double *value)
{
    bool ok = false;
    const QString t = text.trimmed();
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    // Text like "inf" can parse, too.
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

} // namespace TypedNumber
