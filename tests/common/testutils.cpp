/*
 * Helpers that prepare what a test runs against: picture bytes with chosen headers, private
 * settings folders, plug-ins, deep folder chains and file times. The largest one reruns the
 * current case in a child process under another user and turns its exit code into a verdict. Most
 * report failure through an empty, null or false result, so callers must check before going on.
 */
#include "testutils.h"

#include "imagefiledata.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bitwise CRC-32 that PNG uses. The inner mask is all ones when the lowest bit is set and zero
// otherwise, so the polynomial is applied without a branch.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char c : bytes) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

namespace TestUtils {

QByteArray bmpHeader(int width, int height)
{
    QByteArray bytes(54, '\0');
    // Writes the lowest byte first, as BMP requires, whatever the byte order of the machine.
    const auto put = [&bytes](int offset, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[offset + i] = char((value >> (8 * i)) & 0xff);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Counted in 64 bits, since 40000 x 40000 x 3 is 4,800,000,000 and no longer fits the 32-bit
    // size field, which is then capped at its maximum. A 320 x 240 picture gives 230,454. Row
    // padding is not counted.
    const quint64 pixels = quint64(width) * quint64(height) * 3;
    put(2, quint32(qMin<quint64>(54 + pixels, 0xffffffffu)), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, quint32(width), 4);
    put(22, quint32(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    return bytes;
}

QByteArray pngBytes(const QSize &size, const QSize &claimed)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The IHDR chunk follows the 8-byte signature: length, type, then the
    // big-endian width and height, and the CRC of type and data.
    const auto putBig = [&bytes](int offset, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char((value >> (8 * (3 - i))) & 0xff);
    };
    // Only the header changes; the compressed pixels still describe a picture of the real size.
    putBig(16, quint32(claimed.width()));
    putBig(20, quint32(claimed.height()));
    // The CRC covers the 4 type bytes and 13 data bytes from offset 12, and is stored right behind
    // them at 29. It must come after both sizes are written, or a reader would reject the chunk
    // before looking at the claimed size.
    putBig(29, crc32(bytes.mid(12, 17)));
    return bytes;
}

QString useOwnDataHome()
{
    // Static, so repeated calls give the same folder and it lasts until the process ends. Call
    // this before the code under test looks up its data location.
    static QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    return home.path();
}

QString useOwnConfigHome()
{
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    return home.path();
}

QString pluginFolder()
{
    return QStringLiteral(PYRELLE_PLUGIN_DIR);
}

QObject *loadPlugin(const QString &name)
{
    // The loader going out of scope does not unload the library, so the returned object stays
    // valid.
    QPluginLoader loader(QDir(pluginFolder()).absoluteFilePath(QStringLiteral("lib%1.so").arg(name)));
    QObject *instance = loader.instance();
    if (!instance)
        qWarning("%s", qPrintable(loader.errorString()));
    return instance;
}

void registerResources()
{
    // The bundle is linked into every test as an object library, so it is
    // registered by its static initialiser; this only checks that it is there.
    Q_ASSERT(QFile::exists(QStringLiteral(":/image/arrow-2.png")));
}

bool fuzzyCompare(const QImage &a, const QImage &b, int tolerance)
{
    if (a.size() != b.size())
        return false;
    // Both sides are brought to one 32-bit format so that rows can be read as QRgb and pictures
    // stored differently can still be compared. With tolerance 2, channel values 100 and 102
    // match, 100 and 103 do not.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            if (qAbs(qRed(p[col]) - qRed(q[col])) > tolerance
                || qAbs(qGreen(p[col]) - qGreen(q[col])) > tolerance
                || qAbs(qBlue(p[col]) - qBlue(q[col])) > tolerance
                || qAbs(qAlpha(p[col]) - qAlpha(q[col])) > tolerance)
                return false;
        }
    }
    return true;
}

QString makeFolderChain(const QString &root, int depth)
{
    // Made from each folder's handle, one level at a time, at the cost of
    // the depth rather than of its square.
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < depth && fd >= 0; ++i) {
        // A folder "d" that already exists counts as a failure. The parent's handle is closed
        // either way, so one handle at most stays open between rounds; folders made before a
        // failure are left behind.
        const int made = ::mkdirat(fd, "d", 0700);
        const int next = made == 0 ? ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        return QString();
    ::close(fd);
    // Depth 2 gives root/d/d, and depth 0 gives root itself.
    QString path = root;
    for (int i = 0; i < depth; ++i)
        path += QStringLiteral("/d");
    return path;
}

bool privilegedCi()
{
    return qgetenv("CI").toLower() == "true" && ::geteuid() == 0;
}

QString writeSizedFile(const QString &dir)
{
    const QString path = dir + QStringLiteral("/IR_0042.bmp");
    QFile file(path);
    // The path is returned even if the file could not be opened.
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(230995, '\0'));
    return path;
}

void fillRecord(ImageFileData &d, int modelCode)
{
    d.modelCode = modelCode;
    d.width = 320;
    d.height = 240;
    d.emissivity = 95;
    // These three are tenths of a degree, while the sample lists below hold whole degrees; the two
    // lists are the same temperatures, as 20 * 1.8 + 32 = 68.
    d.highTemp = 500;
    d.lowTemp = -150;
    d.centerTemp = 215;
    d.celsius = {10.0, 20.0, 30.0};
    d.fahrenheit = {50.0, 68.0, 86.0};
    d.unitText = QStringLiteral("℃");
}

// Unavailable means the rerun could not be set up, which the calling macro turns into a skip;
// Failed means the child ran and did not succeed. The child is no longer root, so the same macro
// lets the test body run there instead of starting yet another child.
OtherUserRun runAsOtherUser(QString *output)
{
    const uint nobody = 65534;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        *output = QStringLiteral("running as root without setpriv(1)");
        return OtherUserRun::Unavailable;
    }
    // Everything the child writes stays in a home of its own, which it owns.
    QTemporaryDir home;
    if (!home.isValid()) {
        *output = QStringLiteral("no temporary folder for the other user");
        return OtherUserRun::Unavailable;
    }
    const QDir dir(home.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The "." entry hands over the temporary folder itself, which only its owner may enter;
    // without that the child could not reach the folders inside it.
    const struct { const char *name; const char *folder; } places[] = {
        {"HOME", "."}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"},
        {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "runtime"}, {"TMPDIR", "tmp"}};
    for (const auto &place : places) {
        const QString path = dir.filePath(QLatin1String(place.folder));
        if (!dir.mkpath(path) || ::chown(QFile::encodeName(path).constData(), nobody, nobody) != 0) {
            *output = QStringLiteral("cannot give %1 to the user nobody").arg(path);
            return OtherUserRun::Unavailable;
        }
        env.insert(QLatin1String(place.name), path);
    }
    // The runtime folder is expected to be open to its owner alone, and Qt checks this.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Qt Test takes "function:row" on its command line. Without the row, the child would run every
    // row of the function and blur this row's verdict.
    QString testCase = QLatin1String(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        testCase += QLatin1Char(':') + QLatin1String(QTest::currentDataTag());
    const QStringList command{QStringLiteral("--reuid=%1").arg(nobody), QStringLiteral("--regid=%1").arg(nobody),
                              QStringLiteral("--clear-groups"), QStringLiteral("--"),
                              QCoreApplication::applicationFilePath(), testCase};
    // Not every build tree is open to other users: the program lists its cases first.
    const auto run = [&](const QString &argument, QString *text) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(home.path());
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The first five entries are the options and the program's path; the argument takes the
        // place of the test case, so the listing and the real run share one command.
        child.start(setpriv, command.mid(0, 5) + QStringList{argument});
        const bool ended = child.waitForFinished(240000);
        *text = QString::fromLocal8Bit(child.readAll());
        // A timeout, a crash or a failed start gives -1, which neither caller below mistakes for
        // success.
        return ended && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    };
    // Listing the functions runs no test, so a failure here points to access to the program rather
    // than to the case.
    if (run(QStringLiteral("-functions"), output) != 0) {
        *output = QStringLiteral("the user nobody cannot run this test program: ") + output->trimmed();
        return OtherUserRun::Unavailable;
    }
    // Qt Test's exit code counts failures, so a case that skips itself in the child also ends up
    // as Passed.
    return run(testCase, output) == 0 ? OtherUserRun::Passed : OtherUserRun::Failed;
}

namespace {

// As the collection reads it: the birth time, else the metadata change time.
qint64 creationMSecs(const QString &path)
{
    const QFileInfo info(path);
    const QDateTime t = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    return t.toMSecsSinceEpoch();
}

} // namespace

bool waitForLaterCreationTime(const QString &file)
{
    const qint64 created = creationMSecs(file);
    // The probe lies in the same folder, so its time comes from the same file system as the
    // file's.
    const QString probe = QFileInfo(file).absolutePath() + QStringLiteral("/.creation-probe");
    QElapsedTimer timer;
    timer.start();
    bool later = false;
    while (!later && timer.elapsed() < 2000) {
        QFile f(probe);
        if (!f.open(QIODevice::WriteOnly))
            break;
        f.close();
        // Compared in milliseconds and strictly, so a tie means another round. The probe is
        // removed each time because reopening an existing file would keep its old birth time.
        later = creationMSecs(probe) > created;
        QFile::remove(probe);
        if (!later)
            QThread::msleep(1);
    }
    return later;
}

} // namespace TestUtils
