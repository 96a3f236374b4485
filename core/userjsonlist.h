#ifndef USERJSONLIST_H
#define USERJSONLIST_H

#include <QJsonArray>
#include <QString>

// The small tables a user keeps beside the options (classes of findings,
// materials): a JSON object holding one named list, read with the same
// limits and the same reasons for every table.
namespace UserJsonList {

// The table file fileName in the user's configuration folder of Pyrelle.
QString path(const QString &fileName);

// Reads the list under key of the file at path, refusing a file larger than
// maxBytes. False with the reason (in English, as for stderr).
bool read(const QString &path, const QString &key, qint64 maxBytes, QJsonArray *list, QString *error);

} // namespace UserJsonList

#endif // USERJSONLIST_H
