/*
 * Checks how the main window finds and binds its plug-in libraries, and what it does when one is
 * odd, duplicated, absent or brings the wrong kind of widget. The in-process tests get their
 * library folder ready first and construct TestWidget afterwards, then read the bound interfaces
 * and widgets from its members. The last test copies the real program beside its own Lib folder
 * and runs it as a child process, because there the exit itself is what counts.
 */
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTableWidgetItem>
#include <QProcess>
#include <QtTest>

#include "diplaythumbnailthread.h"
#include "itemroles.h"
#include "photogen.h"
#include "testwidget.h"

namespace {

// The set fillFolder links by default. A key in renames must match one of these spellings exactly,
// or it has no effect.
const QStringList testLibraries = {"libPictora.so", "libGradix.so", "libIconara.so", "libIconara2.so",
                                   "libFoldra.so", "libRecViewer.so", "libRecDmm.so", "libRecSerial.so",
                                   "libRecUDisk.so"};

QString testLib(const QString &name)
{
    return QDir(QStringLiteral(PYRELLE_TEST_LIB_DIR)).absoluteFilePath(name);
}

// Resolves the special libraries that single tests link in place of, or beside, the regular ones.
QString hostCase(const QString &name)
{
    return QDir(QStringLiteral(PYRELLE_HOSTCASE_DIR)).absoluteFilePath(name);
}

// Fills folder with links to the test libraries; renames maps a library
// to the name it gets there (an empty name leaves it out).
void fillFolder(const QString &folder, const QMap<QString, QString> &renames = {},
                const QMap<QString, QString> &extra = {})
{
    QDir().mkpath(folder);
    for (const QString &lib : testLibraries) {
        // A library without an entry falls back to its own name, while an entry with an empty
        // value yields an empty name and is skipped. So {"libRecViewer.so", ""} drops the viewer
        // and leaves the other eight as they are.
        const QString name = renames.value(lib, lib);
        if (!name.isEmpty())
            QFile::link(testLib(lib), QDir(folder).absoluteFilePath(name));
    }
    // This map runs the other way from renames: the key is the name in the folder, the value the
    // file it points to. The key must differ from the names linked above, since a link does not
    // replace an existing entry.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        QFile::link(it.value(), QDir(folder).absoluteFilePath(it.key()));
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which supply the rows
// for the slot of the same name.
class tst_PluginHost : public QObject
{
    Q_OBJECT

private slots:
    void bindsEveryInterface()
    {
        Sandbox sandbox;
        TestWidget w;
        QVERIFY(w.pictora && w.viewer && w.dmm && w.uDisk && w.serialDevice && w.gradix && w.foldra);
        QVERIFY(w.iconaraWidget && w.iconara2Widget && w.gradixWidget && w.viewerWidget);
        QVERIFY(w.allConnected);
        QCOMPARE(w.windowTitle(), QStringLiteral("Pyrelle v1.06"));
        // The comparison covers the whole log, so a second start() or any other recorded call
        // fails as well.
        QCOMPARE(TestWidget::log(w.uDisk)->calls, QStringList({"start()"}));
    }

    void oddFoldersAndFiles_data()
    {
        QTest::addColumn<bool>("inLib");
        QTest::addColumn<QString>("capitalised");
        QTest::newRow("no Lib: the program folder is scanned") << false << QString();
        QTest::newRow("suffix in capitals") << true << QStringLiteral("libPictora.SO");
    }

    void oddFoldersAndFiles()
    {
        QFETCH(bool, inLib);
        QFETCH(QString, capitalised);
        Sandbox sandbox{QString()};
        // In the first row the libraries lie directly in the sandbox folder and no Lib exists, so
        // binding succeeds only if that folder is scanned instead.
        const QString folder = inLib ? sandbox.path() + "/Lib" : sandbox.path();
        QMap<QString, QString> renames;
        if (!capitalised.isEmpty())
            renames.insert(QStringLiteral("libPictora.so"), capitalised);
        fillFolder(folder, renames);
        // Neither a folder named like a library nor a file that is no plug-in stops the scan.
        QDir(folder).mkdir(QStringLiteral("x.so"));
        QFile junk(folder + "/libjunk.so");
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a library");
        // Closing flushes the text, so the scan meets a file with content rather than an empty
        // one.
        junk.close();

        TestWidget w;
        QVERIFY(w.pictora);
        QVERIFY(w.iconaraWidget);
        QVERIFY(w.allConnected);
    }

    void theLaterNameWins_data()
    {
        QTest::addColumn<QString>("oddName");
        QTest::addColumn<QString>("boundClass");
        QTest::newRow("odd one sorts later") << "libZgradix.so" << "OddGradix";
        QTest::newRow("odd one sorts earlier") << "libAgradix.so" << "Gradix";
        // By character code a lower-case a comes after G, which would put this library last and
        // bind OddGradix. With case ignored, a sorts before g and Gradix stays the later one.
        QTest::newRow("case is ignored") << "libaGradix.so" << "Gradix";
    }

    void theLaterNameWins()
    {
        QFETCH(QString, oddName);
        Sandbox sandbox{QString()};
        // The regular libGradix.so is linked too, so both compete and the class of the bound
        // widget tells which one won.
        fillFolder(sandbox.path() + "/Lib", {}, {{oddName, hostCase("libOddGradix.so")}});
        TestWidget w;
        QTEST(QString::fromLatin1(w.gradixWidget->metaObject()->className()), "boundClass");
    }

    void viewerThatIsNoFrameStillStarts()
    {
        Sandbox sandbox{QString()};
        // The regular viewer is left out so that the frameless one is the only candidate.
        fillFolder(sandbox.path() + "/Lib", {{"libRecViewer.so", ""}},
                   {{"libFramelessViewer.so", hostCase("libFramelessViewer.so")}});
        TestWidget w;
        QVERIFY(w.viewer);
        QVERIFY(!w.viewerWidget);
        w.show();
        QVERIFY(w.isVisible());
    }

    // The table lister is optional in the window: one whose widget is no table
    // leaves the program working with the icon list alone.
    void tableListerThatIsNoTableIsLeftAlone()
    {
        Sandbox sandbox{QString()};
        fillFolder(sandbox.path() + "/Lib", {{"libIconara2.so", ""}},
                   {{"libTablelessIconara2.so", hostCase("libTablelessIconara2.so")}});
        QTemporaryDir photos;
        QCOMPARE(PhotoGen::writeSeries(photos.path(), PhotoGen::PhotoSpec(), 12, 1,
                                       QDateTime::currentDateTime().addDays(-1), 60, false).size(), 12);
        TestWidget w;
        QVERIFY(!w.iconara2Widget);
        w.show();

        // The Directory action, with the thumbnail loader running to its end.
        w.folderAnswer = photos.path();
        w.actDirectory->trigger();
        QVERIFY(w.waitForListing());
        QCOMPARE(w.iconaraWidget->count(), 12);
        QVERIFY(w.thumbnailThread);
        QVERIFY(w.thumbnailThread->wait(20000));
        // Row 11 lies beyond the ten rows that get their pictures when the list is filled, so its
        // flag has to come from the loader. The loader's signals are queued while wait() blocks
        // this thread, and QTRY_VERIFY runs the event loop that delivers them.
        QTRY_VERIFY(w.iconaraWidget->item(11)->data(ThumbnailLoadedRole).toBool());

        // A drive click.
        QObject *disks = w.uDisk->object();
        // The drive watcher is known here only as a QObject, so its methods are called by name.
        QMetaObject::invokeMethod(disks, "setDrives", Q_ARG(QStringList, QStringList({photos.path()})));
        QMetaObject::invokeMethod(disks, "disksFresh", Q_ARG(int, 1));
        QVERIFY(w.waitForListing());
        emit w.driveList->itemClicked(w.driveList->item(0));
        QVERIFY(w.waitForListing());
        QCOMPARE(w.iconaraWidget->count(), 12);

        // Selection, the View actions and the show modes.
        w.iconaraWidget->setCurrentRow(11);
        w.findChild<QAction *>("actView2")->trigger();
        QCOMPARE(w.findChild<QTabWidget *>("tabWidget")->currentIndex(), 0);
        w.findChild<QAction *>("actImageShowList")->trigger();
        w.findChild<QAction *>("actImageShowIcon")->trigger();
        QCOMPARE(w.listerStack->currentIndex(), 0);

        // The table's slots, reached however they are called, touch nothing.
        QTableWidgetItem stray(QStringLiteral("x"));
        QStandardItemModel model(3, 3);
        // invokeMethod returns false when no slot fits the name and argument types, so these
        // checks also catch a renamed slot.
        QVERIFY(QMetaObject::invokeMethod(&w, "slotIconara2ItemDoubleClicked", Q_ARG(QTableWidgetItem *, &stray)));
        QVERIFY(QMetaObject::invokeMethod(&w, "slotIconara2CurrentRowChanged", Q_ARG(QModelIndex, model.index(1, 1)),
                                          Q_ARG(QModelIndex, QModelIndex())));
        QVERIFY(QMetaObject::invokeMethod(&w, "slotLister2AddLabel", Q_ARG(int, 1)));
        QVERIFY(QMetaObject::invokeMethod(&w, "slotPictureReady", Q_ARG(int, 1), Q_ARG(int, 1),
                                          Q_ARG(IImageFile *, nullptr), Q_ARG(QImage, QImage())));

        // The icon list still opens photos.
        QMetaObject::invokeMethod(w.iconaraWidget, "itemDoubleClicked",
                                  Q_ARG(QListWidgetItem *, w.iconaraWidget->item(2)));
        QCOMPARE(w.findChild<QTabWidget *>("tabWidget")->currentIndex(), 1);
        w.stopThumbnailThread();
    }

    void missingInterfaceEndsTheProgramAtOnce_data()
    {
        // The column left names the regular library to omit, and added the one to link in its
        // stead, or nothing when empty.
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("added");
        QTest::newRow("no folder tree") << "libFoldra.so" << QString();
        QTest::newRow("icon lister is no list") << "libIconara.so" << "libListlessIconara.so";
        QTest::newRow("no drive watcher") << "libRecUDisk.so" << QString();
    }

    void missingInterfaceEndsTheProgramAtOnce()
    {
        QFETCH(QString, left);
        QFETCH(QString, added);
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("Pyrelle"));
        QVERIFY(QFile::copy(QStringLiteral(PYRELLE_PROGRAM), program));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QMap<QString, QString> extra;
        if (!added.isEmpty())
            extra.insert(added, hostCase(added));
        fillFolder(folder.filePath(QStringLiteral("Lib")), {{left, ""}}, extra);

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A leak report at exit would turn the exit code nonzero and hide the result checked
        // below.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder.path());
        process.start(program, QStringList());
        // A program that goes on into its event loop instead of ending runs into this limit and
        // fails here.
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // The folder is both the program's place and its working directory, so an options file
        // written relative to either would be found.
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("options.xml"))));
    }
};

QTEST_MAIN(tst_PluginHost)
#include "tst_pluginhost.moc"
