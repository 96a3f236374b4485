#ifndef MOUNTTABLE_H
#define MOUNTTABLE_H

#include <QByteArray>
#include <QString>
#include <QVector>

// Reads the kernel's mount table in the format of /proc/<pid>/mountinfo.
class MountTable
{
public:
    struct Entry
    {
        int major = 0;
        int minor = 0;
        QString root;         // the folder of the file system mounted here, "/" for all of it
        QString mountPoint;
        QString fsType;
        QString source;       // e.g. "/dev/sdb1"
    };

    // Lines that do not have the expected fields are skipped.
    static QVector<Entry> parse(const QByteArray &text);

    // Undoes the kernel's octal escapes ("\040" for a space) in a path field.
    static QString decodeField(const QByteArray &field);
};

#endif // MOUNTTABLE_H
