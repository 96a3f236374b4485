#include <QtTest>

#include "atomicfile.h"
#include "atomicwrite.h"
#include "imagefile.h"
#include "measurementcsv.h"
#include "photogen.h"
#include "picturepainter.h"
#include "shapestore.h"
#include "surveyreport.h"
#include "temperaturecsv.h"
#include "testutils.h"
#include "testwidget.h"

#include <functional>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Every kind of output under a file size limit, which stands in for a full
// disk: whether the limit cuts the first, a middle or the very last byte,
// the write says it failed and why, the older file stays as it was, and no
// new or partial file is left beside it. The window's own outputs are
// written by the window.
class TestAtomicWrite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sizeLimitKeepsTheOldFile_data();
    void sizeLimitKeepsTheOldFile();
    void keptShapesSurviveAFailedRewrite();
    void writesThroughALinkKeepTheLink();
    void preparedFilesWaitForTheirCommit();
    void fullDiskIsNamed_data();
    void fullDiskIsNamed();

private:
    // Writes one output of the kind to path, as the program does; armed()
    // runs once all is set up, right before the output is written.
    bool write(const QString &kind, const QString &path, QString *error, const std::function<void()> &armed);
    struct Outcome
    {
        bool exited = false;
        int status = -1;    // 0 written, 1 refused
        QString error;
    };
    // Runs write() in a child process whose files may not grow past limit
    // bytes once armed; without a limit when it is negative. The window
    // lives in children only, so that this process never has its threads
    // when it forks.
    Outcome writeLimited(const QString &kind, const QString &path, qint64 limit);
    static QByteArray readAll(const QString &path);

    QTemporaryDir dir;
    QScopedPointer<ImageFile> photo;
    QVector<KeptShape> shapes;
};

QByteArray TestAtomicWrite::readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestAtomicWrite::initTestCase()
{
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("IR_0001.bmp"));
    QVERIFY(PhotoGen::writePhoto(path, PhotoGen::PhotoSpec()));
    photo.reset(new ImageFile(QFileInfo(path)));
    QVERIFY(photo->load());
    shapes = {{ShapeKind::Rectangle, QPoint(20, 30), QPoint(90, 100), QStringLiteral("roof")},
              {ShapeKind::Line, QPoint(0, 239), QPoint(319, 0), QStringLiteral("ridge")}};
}

bool TestAtomicWrite::write(const QString &kind, const QString &path, QString *error,
                            const std::function<void()> &armed)
{
    if (kind == QLatin1String("options file") || kind == QLatin1String("one-photo report")) {
        Sandbox sandbox;
        TestWidget w;
        w.show();
        armed();
        if (kind == QLatin1String("options file")) {
            // The window writes its options beside the program when it closes.
            Startup::setProgramFolder(QFileInfo(path).absolutePath());
            w.close();
        } else {
            w.exportAnswer = path;
            w.findChild<QAction *>(QStringLiteral("actionExport"))->trigger();
        }
        *error = w.messages.join(QLatin1Char('\n'));
        return w.messages.isEmpty() || w.messages == QStringList{QStringLiteral("Data export successful.")};
    }
    armed();
    const ImageFileData *data = photo->data();
    if (kind == QLatin1String("matrix"))
        return TemperatureCsv::write(data, 0, path, error);
    if (kind == QLatin1String("measurements"))
        return MeasurementCsv::write({{QStringLiteral("IR_0001.bmp"), data, 0, shapes}}, path, error);
    if (kind == QLatin1String("picture")) {
        PicturePainter painter(data, 0);
        painter.setShapes(shapes);
        const QImage image = painter.image(2);
        return AtomicWrite::writeWith(path, [&image](QIODevice *d) { return image.save(d, "PNG"); }, error);
    }
    if (kind == QLatin1String("seeking writer")) {
        // Writes its body, then goes back to fill in its header, as a TIFF writer does.
        return AtomicWrite::writeWith(path, [](QIODevice *d) {
            const QByteArray body(100000, 'b');
            return d->write("HEAD----") == 8 && d->write(body) == body.size() && d->seek(4)
                && d->write("done") == 4 && d->seek(d->size()) && d->write("end\n") == 4;
        }, error);
    }
    if (kind == QLatin1String("inspection report")) {
        SurveyReport report;
        report.addPhoto(SurveyReport::photo(photo->fileInfo(), data, 0, shapes));
        return report.write(path, error);
    }
    if (kind == QLatin1String("kept shapes")) {
        QVector<KeptShape> many;
        for (int i = 0; i < 400; ++i)
            many.append({ShapeKind::Dot, QPoint(i % 320, i % 240), QPoint(i % 320, i % 240), QStringLiteral("S%1").arg(i)});
        // The store names its own files; this one's name is the key's.
        ShapeStore store(QFileInfo(path).absolutePath());
        return store.setShapes(QFileInfo(path).completeBaseName().toLatin1(), many);
    }
    qFatal("unknown kind %s", qPrintable(kind));
    return false;
}

TestAtomicWrite::Outcome TestAtomicWrite::writeLimited(const QString &kind, const QString &path, qint64 limit)
{
    int pipeEnds[2];
    Outcome outcome;
    if (pipe(pipeEnds) != 0)
        return outcome;
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        QString error;
        const bool ok = write(kind, path, &error, [limit] {
            if (limit < 0)
                return;
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit rl = {rlim_t(limit), rlim_t(limit)};
            setrlimit(RLIMIT_FSIZE, &rl);
        });
        const QByteArray text = error.toUtf8();
        if (::write(pipeEnds[1], text.constData(), size_t(text.size())) < 0)
            _exit(3);
        _exit(ok ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    QByteArray text;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, int(n));
    ::close(pipeEnds[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        outcome.exited = true;
        outcome.status = WEXITSTATUS(status);
    }
    outcome.error = QString::fromUtf8(text);
    return outcome;
}

void TestAtomicWrite::sizeLimitKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cut");   // where the limit falls: first, middle or last byte
    QTest::addColumn<QString>("says");  // what the user is told; empty where it goes to stderr

    const char *limit = "the file is larger than the size limit";
    const char *kinds[][3] = {
        {"matrix", "IR_0001.csv", limit}, {"measurements", "m.csv", limit}, {"picture", "IR_0001.png", limit},
        {"seeking writer", "IR_0001.tif", limit}, {"inspection report", "survey.pdf", limit},
        {"one-photo report", "photo.pdf", "Data export failed."}, {"options file", "options.xml", "Can not open file."},
        {"kept shapes", "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef.json", ""},
    };
    for (const auto &k : kinds) {
        for (const char *cut : {"first", "middle", "last"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 byte").arg(QLatin1String(k[0]), QLatin1String(cut))))
                << QString::fromLatin1(k[0]) << QString::fromLatin1(k[1]) << QString::fromLatin1(cut)
                << QString::fromLatin1(k[2]);
    }
}

void TestAtomicWrite::sizeLimitKeepsTheOldFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, cut);
    QFETCH(QString, says);

    // The whole output, written without a limit, gives the size to cut.
    const QString folder = dir.filePath(QStringLiteral("%1-%2").arg(kind, cut).replace(QLatin1Char(' '), QLatin1Char('_')));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/whole")));
    const Outcome whole = writeLimited(kind, folder + QStringLiteral("/whole/") + name, -1);
    QVERIFY2(whole.exited && whole.status == 0, qPrintable(whole.error));
    const qint64 size = QFileInfo(folder + QStringLiteral("/whole/") + name).size();
    QVERIFY(size > 2);
    const qint64 limit = cut == QLatin1String("first") ? 0 : cut == QLatin1String("middle") ? size / 2 : size - 1;

    // An older file of that name, shorter than the limit (the store's own
    // older file is the next test's).
    const QString target = folder + QLatin1Char('/') + name;
    const QByteArray old = kind == QLatin1String("kept shapes") ? QByteArray() : QByteArray("the older file\n");
    if (!old.isEmpty()) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }

    const Outcome outcome = writeLimited(kind, target, limit);
    QVERIFY2(outcome.exited, "the writer died instead of reporting the failed write");
    QVERIFY2(outcome.status == 1, qPrintable(QStringLiteral("status %1; %2 of %3 bytes on disk")
                                                 .arg(outcome.status).arg(QFileInfo(target).size()).arg(size)));
    if (!says.isEmpty())
        QCOMPARE(outcome.error, says);
    QCOMPARE(readAll(target), old);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), old.isEmpty() ? QStringList() : QStringList{name});
}

void TestAtomicWrite::keptShapesSurviveAFailedRewrite()
{
    // A rewrite that fails leaves the shapes kept before readable, and the
    // next change is written once there is room again.
    const QString folder = dir.filePath(QStringLiteral("store"));
    const QByteArray key = ShapeStore::keyOf("a photo");
    ShapeStore store(folder);
    QVERIFY(store.setShapes(key, shapes));
    const qint64 size = QFileInfo(folder + QLatin1Char('/') + QString::fromLatin1(key) + QStringLiteral(".json")).size();

    QVector<KeptShape> more = shapes;
    for (int i = 0; i < 50; ++i)
        more.append({ShapeKind::Dot, QPoint(i, i), QPoint(i, i), QStringLiteral("S%1").arg(i)});
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl = {rlim_t(size + 10), RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &rl);
        ShapeStore child(folder);
        const bool refused = !child.setShapes(key, more);
        const bool oldKept = child.shapes(key) == shapes;
        rl.rlim_cur = RLIM_INFINITY;
        setrlimit(RLIMIT_FSIZE, &rl);
        const bool retried = child.setShapes(key, more) && child.shapes(key) == more;
        _exit((refused ? 0 : 1) | (oldKept ? 0 : 2) | (retried ? 0 : 4));
    }
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    QVERIFY(WIFEXITED(status));
    QVERIFY2(!(WEXITSTATUS(status) & 1), "the rewrite past the limit was taken for done");
    QVERIFY2(!(WEXITSTATUS(status) & 2), "the shapes kept before were lost");
    QVERIFY2(!(WEXITSTATUS(status) & 4), "the next change was not written");
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{QString::fromLatin1(key) + QStringLiteral(".json")});
}

void TestAtomicWrite::writesThroughALinkKeepTheLink()
{
    // A link to a file elsewhere: the file is replaced, the link stays a link.
    const QString real = dir.filePath(QStringLiteral("linked/real.csv"));
    const QString link = dir.filePath(QStringLiteral("linked/link.csv"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("linked"))));
    QVERIFY(QFile::link(QStringLiteral("real.csv"), link));
    QString error;
    QVERIFY2(AtomicWrite::writeFile(link, "first\n", &error), qPrintable(error));
    QVERIFY2(AtomicWrite::writeFile(link, "second\n", &error), qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(real), QByteArray("second\n"));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("linked"))).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}


void TestAtomicWrite::preparedFilesWaitForTheirCommit()
{
    // Files written whole ahead of their commit (the export's batches): the
    // targets change only on commit, and a file dropped uncommitted leaves
    // its target as it was and nothing beside it.
    const QString folder = dir.filePath(QStringLiteral("batch"));
    QVERIFY(QDir().mkpath(folder));
    const QString kept = folder + QStringLiteral("/kept.csv");
    const QString dropped = folder + QStringLiteral("/dropped.csv");
    QVERIFY(AtomicWrite::writeFile(kept, "old kept\n"));
    QVERIFY(AtomicWrite::writeFile(dropped, "old dropped\n"));

    QString error;
    std::unique_ptr<AtomicFile> first = AtomicWrite::prepare(kept, QByteArray("new kept\n"), &error);
    QVERIFY2(first, qPrintable(error));
    std::unique_ptr<AtomicFile> second = AtomicWrite::prepare(dropped, QByteArray("new dropped\n"), &error);
    QVERIFY2(second, qPrintable(error));
    QCOMPARE(readAll(kept), QByteArray("old kept\n"));
    AtomicFile::syncTogether({first.get(), second.get()});
    QCOMPARE(readAll(kept), QByteArray("old kept\n"));

    QVERIFY2(first->commit(), qPrintable(first->errorString()));
    second.reset();
    QCOMPARE(readAll(kept), QByteArray("new kept\n"));
    QCOMPARE(readAll(dropped), QByteArray("old dropped\n"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"dropped.csv", "kept.csv"}));

    // A fill that fails leaves no file to commit and says why.
    QVERIFY(!AtomicWrite::prepare(kept, [](QIODevice *) { return false; }, &error));
    QCOMPARE(error, QStringLiteral("the content could not be made"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestAtomicWrite::fullDiskIsNamed_data()
{
    QTest::addColumn<int>("size");    // bytes written, on a disk with 28 KB free
    QTest::addColumn<int>("piece");   // written in pieces of this many bytes

    QTest::newRow("one block larger than the disk") << 512 * 1024 << 512 * 1024;
    // As the picture and PDF writers write: small pieces, unchecked. The
    // disk fills while the last of them are still buffered.
    QTest::newRow("small pieces, full in the last buffer") << 30000 << 100;
    QTest::newRow("small pieces, full long before the end") << 400 * 1024 << 100;
}

void TestAtomicWrite::fullDiskIsNamed()
{
    // A real full disk: a 32 KB memory file system, mounted in a child of
    // its own mount namespace. The write fails in plain words, the older
    // file stays and nothing is left beside it.
    QFETCH(int, size);
    QFETCH(int, piece);
    const QString folder = dir.filePath(QStringLiteral("full-%1-%2").arg(size).arg(piece));
    QVERIFY(QDir().mkpath(folder));
    int pipeEnds[2];
    QVERIFY(::pipe(pipeEnds) == 0);
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        ::close(pipeEnds[0]);
        const QByteArray where = QFile::encodeName(folder);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=32k") != 0)
            _exit(77);
        const QString target = folder + QStringLiteral("/IR_0001.csv");
        if (!AtomicWrite::writeFile(target, "the older file\n"))
            _exit(3);
        QString error;
        const bool written = AtomicWrite::writeWith(target, [size, piece](QIODevice *d) {
            const QByteArray bytes(piece, 'x');
            for (int at = 0; at < size; at += piece)
                d->write(bytes);
            return true;
        }, &error);
        const bool oldKept = readAll(target) == "the older file\n";
        const bool alone = QDir(folder).entryList(QDir::Files | QDir::Hidden).size() == 1;
        const QByteArray text = error.toUtf8();
        if (::write(pipeEnds[1], text.constData(), size_t(text.size())) < 0)
            _exit(4);
        _exit((written ? 1 : 0) | (oldKept ? 0 : 2) | (alone ? 0 : 8));
    }
    ::close(pipeEnds[1]);
    QByteArray text;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, int(n));
    ::close(pipeEnds[0]);
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    QVERIFY(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        PYRELLE_SKIP_WITHOUT_PRIVILEGE("no memory file system can be mounted here");
    QVERIFY2(!(WEXITSTATUS(status) & 1), "the write to a full disk was taken for done");
    QVERIFY2(!(WEXITSTATUS(status) & 2), "the older file was lost");
    QVERIFY2(!(WEXITSTATUS(status) & 8), "a partial file was left beside the older one");
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(QString::fromUtf8(text), QStringLiteral("the disk is full"));
}

QTEST_MAIN(TestAtomicWrite)
#include "tst_atomicwrite.moc"
