/*
 * Picks a value's decimals by its kind, then rounds the value itself before the locale writes it,
 * so that the last digit comes from Rounding and not from QLocale.
 */
#include "figures.h"

#include "rounding.h"

#include <cmath>

namespace Figures {

int decimals(Parameter kind, double value)
{
    switch (kind) {
    case Parameter::Emissivity:
        // 0.8 gets 2 decimals, 0.055 gets 3.
        return Rounding::decimalsOf(value, 2, 6);
    case Parameter::Temperature:
    case Parameter::Distance:
        return Rounding::decimalsOf(value, 1, 3);
    case Parameter::Humidity:
        return Rounding::decimalsOf(value, 0, 2);
    }
    return 2;
}

QString parameter(Parameter kind, double value, const QLocale &locale)
{
    return fixed(value, decimals(kind, value), locale);
}

QString fixed(double value, int decimals, const QLocale &locale)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    return locale.toString(Rounding::toDecimals(value, decimals), 'f', decimals);
}

} // namespace Figures
