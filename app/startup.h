#ifndef STARTUP_H
#define STARTUP_H

#include <QList>
#include <QPair>
#include <QString>

// Program identity and the places the program reads and writes beside its
// executable.
namespace Startup {

QString appTitle();     // "Pyrelle"
QString appVersion();   // "1.06"

// The folder that holds the executable; tests point it at a sandbox.
QString programFolder();
void setProgramFolder(const QString &folder);

// options.xml in the program folder.
QString optionsPath();

// The (element, text) pairs of the options file in document order: element
// names exactly as written, values as unescaped text, elements without text
// left out. A malformed file yields the pairs read before the error.
QList<QPair<QString, QString>> readOptionValues();

} // namespace Startup

// The Language value of the options file, or an empty string.
QString readLanguage();

#endif // STARTUP_H
