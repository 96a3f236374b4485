#ifndef TYPEDNUMBER_H
#define TYPEDNUMBER_H

#include <QString>

// Numbers as the user types them into the viewer's dialogs.
namespace TypedNumber {

// text as a finite number, in the user's locale or with a full stop (a
// German user may still type 0.95); false, value untouched, otherwise.
bool readNumber(const QString &text, double *value);

} // namespace TypedNumber

#endif // TYPEDNUMBER_H
