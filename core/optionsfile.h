#ifndef OPTIONSFILE_H
#define OPTIONSFILE_H

#include <QList>
#include <QPair>
#include <QString>

// The program's options file (options.xml), read the same way by the
// program and by our other programs.
namespace OptionsFile {

// $XDG_CONFIG_HOME/pyrelle/options.xml (~/.config/pyrelle/options.xml);
// empty when there is no configuration folder at all.
QString userPath();

// The (element, text) pairs of the file at path in document order: element
// names exactly as written, values as unescaped text, elements without text
// left out. A malformed file yields the pairs read before the error; a file
// that cannot be opened yields none.
QList<QPair<QString, QString>> values(const QString &path);

} // namespace OptionsFile

#endif // OPTIONSFILE_H
