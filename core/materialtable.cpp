/*
 * Builds a list of surface names with their emissivities: the constructor fills it with the
 * built-in entries, and load() puts a user's JSON entries behind them. load() collects the entries
 * in a list of its own and joins them to the table only after the last one has passed, so one bad
 * entry refuses the whole file. forUser() runs both steps and still returns a usable table when
 * the file is missing or refused. Names are translated at construction, so a table made earlier
 * keeps its language when the interface changes.
 */
#include "materialtable.h"

#include "objectcorrection.h"
#include "userjsonlist.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// A table of a few hundred names; anything larger is not one.
constexpr qint64 MaxFileSize = 256 * 1024;

// Long-wave (8 to 14 µm) emissivities near room temperature, as the public
// tables give them; the manual names the sources.
const struct { const char *name; double emissivity; } BuiltIn[] = {
    {QT_TRANSLATE_NOOP("MaterialTable", "Brick, rough"), 0.93},
    {QT_TRANSLATE_NOOP("MaterialTable", "Concrete"), 0.93},
    {QT_TRANSLATE_NOOP("MaterialTable", "Plaster"), 0.91},
    {QT_TRANSLATE_NOOP("MaterialTable", "Painted surface (non-metallic paint)"), 0.94},
    {QT_TRANSLATE_NOOP("MaterialTable", "Ceramic tiles, glazed"), 0.92},
    {QT_TRANSLATE_NOOP("MaterialTable", "Window glass"), 0.92},
    {QT_TRANSLATE_NOOP("MaterialTable", "Wood, planed"), 0.90},
    {QT_TRANSLATE_NOOP("MaterialTable", "PVC"), 0.93},
    {QT_TRANSLATE_NOOP("MaterialTable", "Roofing felt"), 0.93},
    {QT_TRANSLATE_NOOP("MaterialTable", "Water"), 0.96},
    {QT_TRANSLATE_NOOP("MaterialTable", "Steel, oxidised"), 0.80},
    {QT_TRANSLATE_NOOP("MaterialTable", "Steel, polished"), 0.07},
    {QT_TRANSLATE_NOOP("MaterialTable", "Copper, oxidised"), 0.65},
    {QT_TRANSLATE_NOOP("MaterialTable", "Copper, polished"), 0.03},
    {QT_TRANSLATE_NOOP("MaterialTable", "Aluminium, oxidised"), 0.30},
    {QT_TRANSLATE_NOOP("MaterialTable", "Aluminium, polished"), 0.05},
};

} // namespace

MaterialTable::MaterialTable()
{
    for (const auto &m : BuiltIn)
        m_materials.append({QCoreApplication::translate("MaterialTable", m.name), m.emissivity});
}

QString MaterialTable::userPath()
{
    return UserJsonList::path(QStringLiteral("materials.json"));
}

bool MaterialTable::load(const QString &path, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QJsonArray array;
    QString why;
    if (!UserJsonList::read(path, QStringLiteral("materials"), MaxFileSize, &array, &why))
        return fail(why);
    // The limit counts the file's entries alone; the 16 built-in ones come on top.
    if (array.size() > MaxEntries)
        return fail(QStringLiteral("more than %1 materials").arg(MaxEntries));
    QVector<Material> own;
    for (int i = 0; i < array.size(); ++i) {
        const QJsonObject o = array.at(i).toObject();
        const QJsonValue name = o.value(QStringLiteral("name"));
        const QString trimmed = name.toString().trimmed();
        // toObject() gives an empty object for any other JSON value, so the lookups above hold for
        // every entry and the refusal happens here. The length counts after trimming, and the
        // message numbers entries from 1.
        if (!array.at(i).isObject() || !name.isString() || trimmed.isEmpty() || trimmed.size() > MaxNameLength)
            return fail(QStringLiteral("material %1 has no name of 1 to %2 characters").arg(i + 1).arg(MaxNameLength));
        const QJsonValue e = o.value(QStringLiteral("emissivity"));
        // The negated comparisons also refuse NaN, and a quoted "0.9" fails isDouble(). The
        // message spells the range out, so it must change along with the constants.
        if (!e.isDouble() || !(e.toDouble() >= ObjectCorrection::MinEmissivity)
            || !(e.toDouble() <= ObjectCorrection::MaxEmissivity))
            return fail(QStringLiteral("material %1 (%2) has no \"emissivity\" from 0.01 to 1.00").arg(i + 1).arg(trimmed));
        own.append({trimmed, e.toDouble()});
    }
    m_materials += own;
    return true;
}

MaterialTable MaterialTable::forUser(QString *problem)
{
    MaterialTable table;
    const QString path = userPath();
    // Having no file is the normal case: nothing is logged and problem stays untouched.
    if (!QFile::exists(path))
        return table;
    QString error;
    if (!table.load(path, &error)) {
        const QString said = QStringLiteral("Materials table %1 refused, the built-in one is used: %2").arg(path, error);
        // Passed through "%s" because a percent sign in the path would otherwise be read as a
        // format.
        qWarning("%s", qPrintable(said));
        if (problem)
            *problem = said;
    }
    return table;
}
