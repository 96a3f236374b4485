#ifndef TESTUTILS_H
#define TESTUTILS_H

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <unistd.h>

struct ImageFileData;

namespace TestUtils {

// Folder of the built plug-ins (build/bin/Lib).
QString pluginFolder();

// Loads lib<Name>.so from the plug-in folder and returns its root object.
QObject *loadPlugin(const QString &name);

// Points XDG_DATA_HOME at a folder of this test process's own, for the rest
// of the process: kept shapes then never reach the user's store, nor the
// store of a test running beside this one. Returns that folder.
QString useOwnDataHome();
// The same for $XDG_CONFIG_HOME: a fresh folder of the test's own, so that
// what the test keeps in settings is neither the user's nor the last run's.
QString useOwnConfigHome();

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

// The 54-byte header of a 24-bit BMP picture of width x height pixels,
// without its pixels: a huge picture that costs nothing on disk.
QByteArray bmpHeader(int width, int height);

// A PNG picture of size pixels whose header claims claimed pixels (CRC
// mended), for files that are named .bmp but hold something else.
QByteArray pngBytes(const QSize &size, const QSize &claimed);

// How a case fared when it ran again as another user.
enum class OtherUserRun { Passed, Failed, Unavailable };

// Root passes every permission check, so a case about a folder that may not
// be read or written proves nothing as root. This runs the current case
// (function and data row) again in a child of this test program as the user
// nobody (setpriv(1)), with a home, data, configuration and temporary folder
// of its own open to that user. output receives the child's output, or why
// it could not run.
OtherUserRun runAsOtherUser(QString *output);
// Makes a chain of depth folders named "d" under root (root/d/d/.../d) and
// returns the deepest one's path, empty on failure. 2,000 folders deep is
// a card prepared to make a walk's cost grow with the depth.
QString makeFolderChain(const QString &root, int depth);

// True in a CI run (CI=true) as root: there every case that needs root or a
// mount namespace can run, so none may skip for the want of them.
bool privilegedCi();

// Waits (at most two seconds) until a file made now in file's folder would
// have a later creation time than file: the file system stamps times at its
// clock's tick, so photos written in one tick would tie, and ties have no
// order. False when the time did not move on.
bool waitForLaterCreationTime(const QString &file);

} // namespace TestUtils

// Skips a case that needs root or a mount namespace where the run has
// neither; in CI, run as root, such a skip hides a failure and fails.
#define PYRELLE_SKIP_WITHOUT_PRIVILEGE(reason)                                                  \
    do {                                                                                      \
        if (TestUtils::privilegedCi())                                                        \
            QFAIL(qPrintable(QStringLiteral("%1, though CI runs as root").arg(QLatin1String(reason)))); \
        QSKIP(reason);                                                                        \
    } while (false)

// Runs the current case as the user nobody when this process is root, and
// takes that run's verdict; does nothing for any other user.
#define PYRELLE_RUN_AS_OTHER_USER_WHEN_ROOT()                                                  \
    do {                                                                                      \
        if (::geteuid() == 0) {                                                               \
            QString otherUserOutput;                                                          \
            const TestUtils::OtherUserRun otherUserRun = TestUtils::runAsOtherUser(&otherUserOutput); \
            if (otherUserRun == TestUtils::OtherUserRun::Unavailable)                         \
                QSKIP(qPrintable(otherUserOutput));                                           \
            QVERIFY2(otherUserRun == TestUtils::OtherUserRun::Passed, qPrintable(otherUserOutput)); \
            return;                                                                           \
        }                                                                                     \
    } while (false)

#endif // TESTUTILS_H
