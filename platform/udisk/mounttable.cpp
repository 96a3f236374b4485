/*
 * Turns mountinfo text into entries, one for each line that passes the checks, in the order of the
 * text. Lines are split at their spaces first and the fields unescaped afterwards, so that an
 * escaped space in a path cannot shift the fields behind it. A line that fails a check is dropped
 * without a report.
 */
#include "mounttable.h"

#include <QFile>
#include <QList>

namespace {

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

bool parseDeviceNumber(const QByteArray &field, int *major, int *minor)
{
    const int colon = field.indexOf(':');
    // No colon, or nothing before it, is refused; "8:17" gives 8 and 17.
    if (colon <= 0)
        return false;
    bool okMajor = false;
    bool okMinor = false;
    *major = field.left(colon).toInt(&okMajor);
    *minor = field.mid(colon + 1).toInt(&okMinor);
    return okMajor && okMinor && *major >= 0 && *minor >= 0;
}

} // namespace

QString MountTable::decodeField(const QByteArray &field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size() && isOctalDigit(field.at(i + 1))
            && isOctalDigit(field.at(i + 2)) && isOctalDigit(field.at(i + 3))) {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space. Three digits reach 511, so the mask
            // below keeps one byte.
            const int value = (field.at(i + 1) - '0') * 64 + (field.at(i + 2) - '0') * 8
                + (field.at(i + 3) - '0');
            bytes.append(char(value & 0xff));
            i += 3;
        } else {
            bytes.append(field.at(i));
        }
    }
    // Paths are bytes in the locale's file name encoding, not text.
    return QFile::decodeName(bytes);
}

QVector<MountTable::Entry> MountTable::parse(const QByteArray &text)
{
    QVector<Entry> entries;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const QList<QByteArray> fields = line.split(' ');
        // Fields 0 to 5 are fixed and the optional ones vary in number: the "-" is at 6 with none,
        // at 7 with one.
        const int separator = fields.indexOf("-", 6);
        if (fields.size() < 6 || separator < 0 || separator + 2 >= fields.size())
            continue;
        Entry entry;
        if (!parseDeviceNumber(fields.at(2), &entry.major, &entry.minor))
            continue;
        entry.root = decodeField(fields.at(3));
        entry.mountPoint = decodeField(fields.at(4));
        entry.fsType = decodeField(fields.at(separator + 1));
        entry.source = decodeField(fields.at(separator + 2));
        if (entry.mountPoint.isEmpty())
            continue;
        entries.append(entry);
    }
    return entries;
}
