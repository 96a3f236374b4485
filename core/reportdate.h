#ifndef REPORTDATE_H
#define REPORTDATE_H

#include <QString>

class QDate;
class QDateTime;
class QLocale;

// Dates as the reports print them, written once so that the window, the
// report dialog and the command line print the same day alike: always with
// a four-digit year, in the report's language.
namespace ReportDate {

// A day in the language's long form ("Friday, December 18, 2026",
// "Freitag, 18. Dezember 2026").
QString date(const QDate &day, const QLocale &locale);

// A moment: the language's short date with a four-digit year, then its
// short time ("12/18/2026 10:31 AM", "18.12.2026 10:31").
QString dateTime(const QDateTime &moment, const QLocale &locale);

// The locale a report in German (or else English) is written with.
QLocale localeFor(bool german);

} // namespace ReportDate

#endif // REPORTDATE_H
