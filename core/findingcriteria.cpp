#include "findingcriteria.h"

#include "rounding.h"
#include "userjsonlist.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

namespace {

// A table is a handful of rows; anything larger is not one.
constexpr qint64 MaxFileSize = 64 * 1024;
constexpr int MaxClasses = 20;
constexpr int MaxNameLength = 60;

// Characters a class name may not hold: controls (NUL, tab, line feed),
// line and paragraph separators, and the direction controls that make a
// name read differently than it is stored.
bool isRefused(QChar c)
{
    const ushort u = c.unicode();
    return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
        || c.category() == QChar::Separator_Paragraph || u == 0x061C || u == 0x200E || u == 0x200F
        || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// The refused characters of name as U+XXXX, for a message that cannot be
// turned around or cut short by what it quotes; empty when there are none.
QString refusedIn(const QString &name)
{
    QStringList codes;
    for (const QChar c : name) {
        if (isRefused(c))
            codes << QStringLiteral("U+") + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    codes.removeDuplicates();
    return codes.join(QStringLiteral(", "));
}

// The form in which two names are one for a reader.
QString sameNameKey(const QString &name)
{
    return name.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

} // namespace

FindingCriteria::FindingCriteria()
{
    m_classes = {
        {QCoreApplication::translate("FindingCriteria", "No finding"), 0.0},
        {QCoreApplication::translate("FindingCriteria", "Watch"), 1.0},
        {QCoreApplication::translate("FindingCriteria", "Repair soon"), 4.0},
        {QCoreApplication::translate("FindingCriteria", "Repair now"), 15.0},
    };
}

QString FindingCriteria::userPath()
{
    return UserJsonList::path(QStringLiteral("criteria.json"));
}

bool FindingCriteria::load(const QString &path, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QJsonArray array;
    QString why;
    if (!UserJsonList::read(path, QStringLiteral("classes"), MaxFileSize, &array, &why))
        return fail(why);
    if (array.size() < 2 || array.size() > MaxClasses)
        return fail(QStringLiteral("a table needs 2 to %1 classes").arg(MaxClasses));

    QVector<Class> classes;
    for (int i = 0; i < array.size(); ++i) {
        const QJsonObject o = array.at(i).toObject();
        const QJsonValue name = o.value(QStringLiteral("name"));
        if (!array.at(i).isObject() || !name.isString() || name.toString().trimmed().isEmpty()
            || name.toString().size() > MaxNameLength)
            return fail(QStringLiteral("class %1 has no name of 1 to %2 characters").arg(i + 1).arg(MaxNameLength));
        const QString refused = refusedIn(name.toString());
        if (!refused.isEmpty())
            return fail(QStringLiteral("class %1: its name holds %2; a name may not hold control, line-break or "
                                       "direction characters").arg(i + 1).arg(refused));
        Class c{name.toString().trimmed(), 0.0};
        for (int k = 0; k < classes.size(); ++k) {
            if (sameNameKey(classes.at(k).name) == sameNameKey(c.name))
                return fail(QStringLiteral("class %1 (%2) has the name of class %3")
                                .arg(QString::number(i + 1), c.name, QString::number(k + 1)));
        }
        const QJsonValue from = o.value(QStringLiteral("from"));
        if (i > 0) {
            if (!from.isDouble() || !std::isfinite(from.toDouble()))
                return fail(QStringLiteral("class %1 (%2) has no number \"from\"").arg(i + 1).arg(c.name));
            c.fromK = from.toDouble();
            if (i > 1 && !(c.fromK > classes.last().fromK))
                return fail(QStringLiteral("class %1 (%2): \"from\" must rise from class to class").arg(i + 1).arg(c.name));
        }
        classes.append(c);
    }
    m_classes = classes;
    return true;
}

FindingCriteria FindingCriteria::forUser()
{
    FindingCriteria criteria;
    const QString path = userPath();
    if (!QFile::exists(path))
        return criteria;
    QString error;
    if (!criteria.load(path, &error))
        qWarning("Criteria table %s refused, the built-in one is used: %s", qPrintable(path), qPrintable(error));
    return criteria;
}

double FindingCriteria::printedDelta(double delta)
{
    return Rounding::toDecimals(delta, DeltaDecimals);
}

int FindingCriteria::classOf(double delta, int unit) const
{
    if (std::isnan(delta))
        return -1;
    const double printed = printedDelta(delta);
    int index = 0;
    for (int i = 1; i < m_classes.size(); ++i) {
        // A bound in ℉ steps as a decimal (1 K: 1.8), not 1.8 × 1 with its
        // binary remainder, so that a printed 1.8 meets it.
        const double bound = unit == 0 ? m_classes.at(i).fromK : Rounding::toDecimals(m_classes.at(i).fromK * 1.8, 6);
        if (printed >= bound)
            index = i;
    }
    return index;
}

QString FindingCriteria::name(int index) const
{
    return index >= 0 && index < m_classes.size() ? m_classes.at(index).name : QString();
}
