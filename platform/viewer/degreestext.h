#ifndef DEGREESTEXT_H
#define DEGREESTEXT_H

#include <QString>

// How the viewer's tools write a temperature: in the user's locale, with the
// sign of the unit shown after a space ("45.0 ℃", "113,0 ℉").
namespace DegreesText {

QString of(double value, const QString &unit, int decimals = 1);

} // namespace DegreesText

#endif // DEGREESTEXT_H
