/*
 * Locates and reads the user's JSON tables. The read goes from opening through a size check and
 * parsing to the named array, and stops at the first failure; the caller's list is assigned only
 * on success, so it keeps its old content otherwise.
 */
#include "userjsonlist.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStandardPaths>

namespace UserJsonList {

QString path(const QString &fileName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/pyrelle/")
        + fileName;
}

bool read(const QString &path, const QString &key, qint64 maxBytes, QJsonArray *list, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // Checked before readAll, so an oversized file is not loaded; exactly maxBytes still passes.
    if (file.size() > maxBytes)
        return fail(QStringLiteral("the file is too large for a table of %1").arg(key));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(parseError.errorString());
    const QJsonValue value = doc.object().value(key);
    if (!doc.isObject() || !value.isArray())
        return fail(QStringLiteral("no list \"%1\"").arg(key));
    *list = value.toArray();
    return true;
}

} // namespace UserJsonList
