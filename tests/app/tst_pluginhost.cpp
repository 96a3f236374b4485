#include <QFrame>
#include <QListWidget>
#include <QProcess>
#include <QtTest>

#include "testwidget.h"

namespace {

const QStringList testLibraries = {"libPictora.so", "libGradix.so", "libIconara.so", "libIconara2.so",
                                   "libFoldra.so", "libRecViewer.so", "libRecDmm.so", "libRecSerial.so",
                                   "libRecUDisk.so"};

QString testLib(const QString &name)
{
    return QDir(QStringLiteral(PYRELLE_TEST_LIB_DIR)).absoluteFilePath(name);
}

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
        const QString name = renames.value(lib, lib);
        if (!name.isEmpty())
            QFile::link(testLib(lib), QDir(folder).absoluteFilePath(name));
    }
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        QFile::link(it.value(), QDir(folder).absoluteFilePath(it.key()));
}

} // namespace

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
        QTest::newRow("case is ignored") << "libaGradix.so" << "Gradix";
    }

    void theLaterNameWins()
    {
        QFETCH(QString, oddName);
        Sandbox sandbox{QString()};
        fillFolder(sandbox.path() + "/Lib", {}, {{oddName, hostCase("libOddGradix.so")}});
        TestWidget w;
        QTEST(QString::fromLatin1(w.gradixWidget->metaObject()->className()), "boundClass");
    }

    void viewerThatIsNoFrameStillStarts()
    {
        Sandbox sandbox{QString()};
        fillFolder(sandbox.path() + "/Lib", {{"libRecViewer.so", ""}},
                   {{"libFramelessViewer.so", hostCase("libFramelessViewer.so")}});
        TestWidget w;
        QVERIFY(w.viewer);
        QVERIFY(!w.viewerWidget);
        w.show();
        QVERIFY(w.isVisible());
    }

    void missingInterfaceEndsTheProgramAtOnce_data()
    {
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
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder.path());
        process.start(program, QStringList());
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("options.xml"))));
    }
};

QTEST_MAIN(tst_PluginHost)
#include "tst_pluginhost.moc"
