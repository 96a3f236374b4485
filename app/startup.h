#ifndef STARTUP_H
#define STARTUP_H

#include <QList>
#include <QPair>
#include <QString>

class QTranslator;

// Program identity and the places the program reads and writes: its own
// folder, and the user's configuration folder when its own is not theirs.
namespace Startup {

QString appTitle();     // "Pyrelle"
QString appVersion();   // "1.06"

// The folder that holds the executable; tests point it at a sandbox.
QString programFolder();
void setProgramFolder(const QString &folder);

// A file of the program folder by name: catalogues and the manual are found
// there whatever the working directory.
QString programFile(const QString &name);

// True when options.xml is kept in the user's configuration folder: the
// program folder is not writable, or it is an installed tree (marked by
// installedMarker()), which is never written to.
bool optionsInUserFolder();
QString installedMarker();   // "installed.txt"

// $XDG_CONFIG_HOME/pyrelle/options.xml (~/.config/pyrelle/options.xml).
QString userOptionsPath();

// The options file that is written: beside the program, or the user's.
QString optionsPath();

// The options file that is read: the one written when it exists; otherwise
// the one beside the program, a default shipped with an installed tree.
QString optionsReadPath();

// The (element, text) pairs of the options file in document order: element
// names exactly as written, values as unescaped text, elements without text
// left out. A malformed file yields the pairs read before the error.
QList<QPair<QString, QString>> readOptionValues();

// Sets the German locale and installs the program's and the toolkit's German
// catalogues from the program folder; any other language installs only the
// English plural forms (ENG.qm). A missing catalogue leaves the texts English.
void applyLanguage(const QString &language, QTranslator *own, QTranslator *toolkit);

// Names the local time zone once, before any thread starts: without TZ the
// C library looks at the zone file again for every time it converts, which
// is most of the cost of listing the creation times of a survey's folder.
// A TZ the user set is left alone.
void fixLocalTimeZone();

} // namespace Startup

// The Language value of the options file, or an empty string.
QString readLanguage();

#endif // STARTUP_H
