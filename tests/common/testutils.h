#ifndef TESTUTILS_H
#define TESTUTILS_H

#include <QImage>
#include <QString>

struct ImageFileData;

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

// Writes a photo-sized file (230995 zero bytes) named IR_0042.bmp into dir
// and returns its path: a file whose size and name the information panel shows.
QString writeSizedFile(const QString &dir);

// Fills a decoded record with known values: 320 x 240, emissivity 95, high
// 50.0, low -15.0 and centre 21.5 degrees Celsius, three samples averaging 20.
void fillRecord(ImageFileData &d, int modelCode);

} // namespace TestUtils

#endif // TESTUTILS_H
