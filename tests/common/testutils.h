#ifndef TESTUTILS_H
#define TESTUTILS_H

#include <QImage>
#include <QString>

namespace TestUtils {

// Folder of the built plug-ins (build/bin/Lib).
QString pluginFolder();

// Loads lib<Name>.so from the plug-in folder and returns its root object.
QObject *loadPlugin(const QString &name);

// Registers the program's resource bundle, as the program does at start.
void registerResources();

// True when the images have the same size and every channel of every pixel
// differs by at most tolerance.
bool fuzzyCompare(const QImage &a, const QImage &b, int tolerance = 2);

} // namespace TestUtils

#endif // TESTUTILS_H
