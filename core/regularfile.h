#ifndef REGULARFILE_H
#define REGULARFILE_H

#include <QString>

class QFile;

// Opens a photo for reading only when it is a plain file. A listed photo may
// have been replaced by a named pipe or a device since: opening a pipe waits
// for a writer that never comes, and a device may not be read at all.
class RegularFile
{
public:
    // Opens file read-only on path; false, with file closed and why in
    // *error (when given), when path is no plain file or cannot be opened.
    // Never blocks on what path names.
    static bool open(QFile &file, const QString &path, QString *error = nullptr);
};

#endif // REGULARFILE_H
