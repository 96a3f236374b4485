/*
 * Runs the report export of the main window from the menu action to the finished PDF, with
 * prepared answers in place of the dialogs. A photo and its shapes are handed in by calling the
 * viewer's signals, then the export is triggered and the recorded messages, opened documents and
 * offered folders are compared. Good reports are read back with the poppler tools, and the failure
 * cases check that nothing is left behind or lost. The window, the photo and the folders are made
 * afresh in each case, so the cases do not depend on their order.
 */
#include <csignal>
#include <sys/resource.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QtTest>

#include "fakeimagefile.h"
#include "testutils.h"
#include "imagefiledata.h"
#include "pdfpages.h"
#include "selparam.h"
#include "testwidget.h"

// Shapes as the viewer makes them: the class name is the kind.
class Dot : public QObject
{
    Q_OBJECT
};

namespace {

// The main window that also records the folder each save dialog starts in.
class ExportWidget : public TestWidget
{
public:
    QStringList offered;

    // Goes through the action, so the connection from the menu to the export is tested as well.
    void exportReport() { findChild<QAction *>(QStringLiteral("actionExport"))->trigger(); }

protected:
    QString chooseExportFile(const QString &start) override
    {
        offered.append(start);
        return TestWidget::chooseExportFile(start);
    }
};

// Writes beyond limit bytes into any file fail as on a full disk, until the
// object goes out of scope.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default this signal ends the process; ignored, it lets the oversized write fail with
        // an error instead.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Lowering the soft limit alone leaves the hard limit as it was, so the destructor can
        // raise it again without privileges. The limit holds for the whole process, which is why
        // the object should live briefly.
        small.rlim_cur = limit;
        active = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the old handler returns, so that no write can meet the small
        // limit while the signal is deadly.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    bool active = false;

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

// A photo with a complete record, as the reader plug-in would decode it.
struct Photo
{
    explicit Photo(const QString &folder, int unit)
        : path(TestUtils::writeSizedFile(folder))
    {
        file.reset(new FakeImageFile(QFileInfo(path)));
        TestUtils::fillRecord(file->record, 3);
        file->setUnit(unit);
    }
    // Must stay ahead of file, which is built from it: members are initialised in the order of
    // declaration.
    QString path;
    QScopedPointer<FakeImageFile> file;
};

// Opens photo in w and reports shapes with their records.
void showPhoto(ExportWidget &w, Photo &photo, QList<Dot *> shapes, QList<SelParam *> params)
{
    QObject *viewer = w.viewer->object();
    QMetaObject::invokeMethod(viewer, "fileUpdated", Q_ARG(IImageFile *, photo.file.data()));
    // Shapes and records are paired by index, so params needs at least as many items as shapes.
    // The order of the calls gives the labels: the first shape is S1 in the table.
    for (int i = 0; i < shapes.size(); ++i)
        QMetaObject::invokeMethod(viewer, "shapeParamUpdate", Q_ARG(QObject *, shapes.at(i)),
                                  Q_ARG(SelParam *, params.at(i)));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_Export : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Skipping here skips all cases, as most of them cannot be judged without reading the PDF
        // back.
        if (!PdfPages::available())
            QSKIP("poppler-utils are not installed");
        qRegisterMetaType<IImageFile *>("IImageFile*");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void exportReport_data()
    {
        QTest::addColumn<QString>("name"); // relative to the working folder
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("sign");
        QTest::newRow("Celsius photo") << "out/report.pdf" << 0 << QStringLiteral("℃");
        QTest::newRow("Fahrenheit photo") << "out/report.pdf" << 1 << QStringLiteral("℉");
        QTest::newRow("no suffix is added") << "out/report" << 0 << QStringLiteral("℃");
    }

    void exportReport()
    {
        QFETCH(QString, name);
        QFETCH(int, unit);
        QFETCH(QString, sign);
        Sandbox sandbox;
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkdir(QStringLiteral("out")));
        const QString savedCurrent = QDir::currentPath();
        // The name in the row is relative, so it has to resolve against the temporary folder. No
        // check stands between this line and the one that restores the old folder, as a failing
        // check would return and leave the process in a deleted folder.
        QVERIFY(QDir::setCurrent(work.path()));
        // The photo, shapes and records are declared before the window, so they are destroyed
        // after it; the window receives plain pointers to them.
        Photo photo(work.path(), unit);
        Dot first, second, none;
        SelParam p1{20.0, 30.0, 25.0, 1};
        SelParam p2{21.0, 41.0, 31.0, 9};
        SelParam p3{0.0, 0.0, 0.0, 0};   // covers no pixel
        ExportWidget w;
        showPhoto(w, photo, {&first, &second, &none}, {&p1, &p2, &p3});
        w.findChild<QPlainTextEdit *>(QStringLiteral("editRemarks"))->setPlainText(QStringLiteral("Hot joint"));
        w.preExportDir = QStringLiteral("/start");
        w.exportAnswer = name;
        w.exportReport();
        QDir::setCurrent(savedCurrent);

        const QString pdf = work.filePath(name);
        QCOMPARE(w.offered, QStringList({"/start"}));
        QCOMPARE(w.messages, QStringList({"Data export successful."}));
        // The answer was "out/report.pdf", but the document is opened by its absolute path.
        QCOMPARE(w.documents, QStringList({pdf}));
        QCOMPARE(w.preExportDir, work.filePath(QStringLiteral("out")));
        QVERIFY(TestWidget::log(w.viewer)->calls.contains(QStringLiteral("snapshot()")));
        // The folder holds the report under exactly the chosen name, with no suffix added and no
        // temporary file beside it.
        QCOMPARE(QDir(work.filePath(QStringLiteral("out"))).entryList(QDir::Files), QStringList({QFileInfo(name).fileName()}));

        QCOMPARE(PdfPages::count(pdf), 2);
        const QString page1 = PdfPages::text(pdf, 1).simplified();
        for (const char *text : {"Model: ZR-33", "File name: IR_0042.bmp", "Hot joint", "1/2"})
            QVERIFY2(page1.contains(QString::fromUtf8(text)), text);
        const QStringList table = PdfPages::lines(pdf, 2);
        // value() gives an empty string when the page has too few lines, so a short page fails the
        // comparison instead of crashing.
        QCOMPARE(table.value(1).simplified(), QStringLiteral("Unit: %1").arg(sign));
        QCOMPARE(table.filter(QRegularExpression(QStringLiteral("^S\\d+\\s+Dot\\s"))).size(), 3);
        // A shape without pixels has no temperatures to print, not 0.0.
        QCOMPARE(table.filter(QRegularExpression(QStringLiteral("^S3\\s+Dot\\s+-\\s+-\\s+-$"))).size(), 1);
    }

    void folderOfferedNextTimeAndAfterRestart()
    {
        Sandbox sandbox;
        QTemporaryDir work;
        const QString folder = work.filePath(QStringLiteral("reports"));
        QVERIFY(QDir().mkpath(folder));
        {
            ExportWidget w;
            w.show();
            w.exportAnswer = folder + QStringLiteral("/a.pdf");
            w.exportReport();
            QCOMPARE(w.messages, QStringList({"Data export successful."}));
            // An empty answer stands for a cancelled dialog: this export serves just to see which
            // folder is offered.
            w.exportAnswer.clear();
            w.exportReport();
            QCOMPARE(w.offered.value(1), folder);
            w.close();
        }
        // The first window is gone by now, so the folder cannot come from a window that is still
        // alive.
        ExportWidget again;
        again.show();
        again.exportReport();
        QCOMPARE(again.offered, QStringList({folder}));
        QVERIFY(again.messages.isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("target"); // in a fresh folder; empty for a cancelled dialog
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << QString() << QString();
        QTest::newRow("folder does not exist") << "missing/report.pdf" << "Data export failed.";
        QTest::newRow("a folder in the file's place") << "taken.pdf" << "Data export failed.";
        // No file of this name exists in the folder, so the refusal has to come from the name
        // alone.
        QTest::newRow("a photo's name") << "IR_0001.bmp"
                                        << "%1 is a photo, or a link to one. Photos are never written over: "
                                           "choose another name.";
    }

    void failures()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        Sandbox sandbox;
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkdir(QStringLiteral("taken.pdf")));
        ExportWidget w;
        w.preExportDir = QStringLiteral("/start");
        w.exportAnswer = target.isEmpty() ? QString() : work.filePath(target);
        w.exportReport();

        // The full path is known only now, so the placeholder from the row is filled in here.
        if (message.contains(QLatin1String("%1")))
            message = message.arg(QDir::toNativeSeparators(w.exportAnswer));
        QCOMPARE(w.messages, message.isEmpty() ? QStringList() : QStringList({message}));
        QVERIFY(w.documents.isEmpty());
        QCOMPARE(w.preExportDir, QStringLiteral("/start"));
        // Nothing written anywhere in the folder, not even a leftover.
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({"taken.pdf"}));
        QVERIFY(QDir(work.filePath(QStringLiteral("taken.pdf"))).isEmpty());
    }

    void failureWhileWritingKeepsTheOldReport()
    {
        Sandbox sandbox;
        QTemporaryDir work;
        const QString pdf = work.filePath(QStringLiteral("report.pdf"));
        const QByteArray old = "%PDF- the report of yesterday";
        {
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        ExportWidget w;
        w.preExportDir = QStringLiteral("/start");
        w.exportAnswer = pdf;
        {
            // The old report, 29 bytes, fits well within 512; the new one does not. The block ends
            // before the checks, so the second export runs without the limit.
            FileSizeLimit full(512);
            QVERIFY(full.active);
            w.exportReport();
        }

        QCOMPARE(w.messages, QStringList({"Data export failed."}));
        QVERIFY(w.documents.isEmpty());
        QCOMPARE(contents(pdf), old);
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({"report.pdf"}));
        // The file could be opened, so its folder is offered next time.
        QCOMPARE(w.preExportDir, work.path());

        // With room again, the same export replaces it.
        w.messages.clear();
        w.exportReport();
        QCOMPARE(w.messages, QStringList({"Data export successful."}));
        // No photo or shape was reported in this case, so there is one page, against two in
        // exportReport().
        QCOMPARE(PdfPages::count(pdf), 1);
    }
};

// Widgets need a QApplication, so the main without a GUI would not do here.
QTEST_MAIN(tst_Export)
#include "tst_export.moc"
