#include "reportdate.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace ReportDate {

QString date(const QDate &day, const QLocale &locale)
{
    return locale.toString(day, QLocale::LongFormat);
}

QString dateTime(const QDateTime &moment, const QLocale &locale)
{
    if (!moment.isValid())
        return QString();
    // The short forms of most languages give the year in two digits, which a
    // report kept for years must not.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    format.replace(QRegularExpression(QStringLiteral("(?<!y)yy(?!y)")), QStringLiteral("yyyy"));
    return QStringLiteral("%1 %2").arg(locale.toString(moment.date(), format),
                                        locale.toString(moment.time(), QLocale::ShortFormat));
}

QLocale localeFor(bool german)
{
    return german ? QLocale(QLocale::German, QLocale::Germany) : QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace ReportDate
