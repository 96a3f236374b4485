/*
 * Tests how the program finds, reads and writes options.xml, loads its German catalogues and
 * colours the palette icon. A test builds a Sandbox as program folder, lays out files in it, then
 * runs a TestWidget through show and close and compares its fields, its recorded messages or the
 * bytes left on disk. The files must be in place before the window is shown or readLanguage() is
 * called. The program folder, XDG_CONFIG_HOME, locale and working directory belong to the whole
 * process, so guard objects or explicit code put them back for the next test.
 */
#include <QAction>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include "startup.h"
#include "testutils.h"
#include "testwidget.h"

namespace {

// Names of the start tags in document order, the root included and duplicates kept. A parse error
// also makes atEnd() true, so malformed XML ends the loop and gives the names met so far.
QStringList elementNames(const QByteArray &xml)
{
    QStringList names;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            names.append(reader.name().toString());
    }
    return names;
}

// A missing file and an empty one both give empty bytes, which lets callers compare against
// QByteArray() for "nothing was written".
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, since QFile does not. A failing QVERIFY marks the test as
// failed but returns from this helper alone, so the calling test runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The user's configuration folder of one test: $XDG_CONFIG_HOME points into
// a folder of its own while it lives.
class ConfigHome
{
public:
    // The old value is saved in the initialiser list, before the body overwrites the variable.
    ConfigHome() : old(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", dir.path().toUtf8()); }
    // Runs before dir's destructor deletes the folder, so the variable does not point at a deleted
    // folder.
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", old); }
    QString optionsPath() const { return dir.filePath(QStringLiteral("pyrelle/options.xml")); }

private:
    QTemporaryDir dir;
    QByteArray old;
};

// Takes the write permission off a folder while it lives.
class ReadOnlyFolder
{
public:
    // In the initialisers and the body, path is the parameter; the member is its copy for the
    // destructor. The permissions are read here, before the body changes them.
    explicit ReadOnlyFolder(const QString &path) : path(path), old(QFile::permissions(path))
    {
        // The execute bits stay because files inside a folder can be opened only with them;
        // without the write bit no entry can be added, replaced or removed.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    }
    // Must run before the folder's owner deletes it: a QTemporaryDir cannot remove entries from a
    // folder without write permission.
    ~ReadOnlyFolder() { QFile::setPermissions(path, old); }

private:
    QString path;
    QFile::Permissions old;
};

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data adds. The class
// has no data members, so tests share nothing through it.
class tst_Options : public QObject
{
    Q_OBJECT

private slots:
    void readLanguageTakesTheTextAsWritten_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("language");
        QTest::newRow("no file") << QByteArray() << "";
        QTest::newRow("German") << QByteArray("<options><Language>GER</Language></options>") << "GER";
        QTest::newRow("other case") << QByteArray("<options><Language>ger</Language></options>") << "ger";
        QTest::newRow("empty element") << QByteArray("<options><Language/></options>") << "";
        QTest::newRow("later wins") << QByteArray("<options><Language>EN</Language><Language>GER</Language></options>")
                                    << "GER";
        // The text breaks off inside the closing tag of PreDir. Language was complete by then, so
        // its value must survive the error.
        QTest::newRow("malformed after it")
            << QByteArray("<options><Language>GER</Language><PreDir>/x</Pre") << "GER";
    }

    void readLanguageTakesTheTextAsWritten()
    {
        QFETCH(QByteArray, xml);
        // The empty path keeps Sandbox from linking a Lib, as no window is made here. The braces
        // matter: with parentheses the line would declare a function.
        Sandbox sandbox{QString()};
        // A null array stands for "no file at all"; an empty but non-null one would still create a
        // file.
        if (!xml.isNull())
            sandbox.writeOptions(xml);
        QTEST(readLanguage(), "language");
    }

    void showReadsTheOptions_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("preDir");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("color");
        // Red is the shape colour expected whenever the options give none.
        QTest::newRow("missing file") << QByteArray() << "" << "" << "#ff0000";
        QTest::newRow("empty options") << QByteArray("<?xml version=\"1.0\"?><options/>") << "" << "" << "#ff0000";
        QTest::newRow("values")
            << QByteArray("<options><Language>GER</Language><ShapeColor>#00ff00</ShapeColor>"
                          "<PreDir>/cards/a &amp; b</PreDir></options>")
            << "/cards/a & b" << "GER" << "#00ff00";
        QTest::newRow("named colour") << QByteArray("<options><ShapeColor>blue</ShapeColor></options>") << ""
                                      << "" << "#0000ff";
        // The second <Language> opens a nested element instead of closing the first, so </options>
        // does not match and parsing fails there. PreDir and EN came before the error and must be
        // kept.
        QTest::newRow("stops at an error")
            << QByteArray("<options><PreDir>/first</PreDir><Language>EN<Language></options>")
            << "/first" << "EN" << "#ff0000";
        // PreDir follows the bad State on purpose: a window state that cannot be restored must not
        // stop the reading of later elements.
        QTest::newRow("state that does not restore")
            << QByteArray("<options><State>zz00ff</State><PreDir>/p</PreDir></options>") << "/p" << "" << "#ff0000";
    }

    void showReadsTheOptions()
    {
        QFETCH(QByteArray, xml);
        Sandbox sandbox;
        if (!xml.isNull())
            sandbox.writeOptions(xml);
        TestWidget w;
        w.show();
        QTEST(w.preDir, "preDir");
        QTEST(w.language, "language");
        QTEST(w.shapeColor.name(), "color");
    }

    void closeWritesSixElementsAndTheyRoundTrip()
    {
        Sandbox sandbox;
        // Umlauts test the UTF-8 encoding, and the ampersand and angle brackets test the escaping;
        // written raw, they would break the XML.
        const QString folder = QStringLiteral("/media/Gärten & <Öfen> \"1\"");
        {
            TestWidget w;
            w.show();
            w.preDir = folder;
            w.preExportDir = QStringLiteral("/tmp/reports");
            w.language = QStringLiteral("GER");
            w.setShapeColor(QColor(0x12, 0x34, 0x56));
            QVERIFY(w.close());
        }
        const QByteArray xml = sandbox.readOptions();
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        // Seven names: the root and its six children, in the order they must be written.
        QCOMPARE(elementNames(xml), QStringList({"options", "Geometry", "State", "Language", "ShapeColor",
                                                 "PreDir", "PreExportDir"}));
        // Checks the indent of four spaces and the colour format: 0x12, 0x34, 0x56 become #123456.
        QVERIFY(xml.contains("\n    <ShapeColor>#123456</ShapeColor>"));

        // A second window has only the file to learn from, so equal values prove both the writing
        // and the reading.
        TestWidget again;
        again.show();
        QCOMPARE(again.preDir, folder);
        QCOMPARE(again.preExportDir, QStringLiteral("/tmp/reports"));
        QCOMPARE(again.language, QStringLiteral("GER"));
        QCOMPARE(again.shapeColor, QColor(0x12, 0x34, 0x56));
    }

    void unwritableOptionsWarnAndStillClose()
    {
        Sandbox sandbox;
        // A folder in the file's place cannot be replaced by a file.
        QVERIFY(QDir().mkpath(sandbox.optionsPath()));
        TestWidget w;
        w.show();
        QVERIFY(w.close());
        // Exactly one warning is expected. TestWidget records it in messages, so no modal box
        // blocks the test.
        QCOMPARE(w.messages, QStringList({"Can not open file."}));
        QVERIFY(QFileInfo(sandbox.optionsPath()).isDir());
        QVERIFY(!w.isVisible());
    }

    void restoringTheWindowKeepsChoicesMadeSinceTheStart()
    {
        Sandbox sandbox;
        sandbox.writeOptions("<options><PreDir>/from/file</PreDir></options>");
        TestWidget w;
        w.show();
        QCOMPARE(w.preDir, QStringLiteral("/from/file"));
        w.preDir = QStringLiteral("/chosen/since");
        w.setShapeColor(Qt::blue);
        // Going back to normal can show the window again. Reading the options a second time would
        // put /from/file back over the choice made above.
        w.showMinimized();
        w.showNormal();
        QCOMPARE(w.preDir, QStringLiteral("/chosen/since"));
        QCOMPARE(w.shapeColor, QColor(Qt::blue));
    }

    // Where the options are read and written, by the kind of program folder.
    void optionsLiveWhereTheUserMayWrite_data()
    {
        // The row's folder and files decide which PreDir is read and where the close writes. Rows
        // with both files show precedence: the shipped file wins in a writable folder, the user's
        // file in the other two kinds.
        QTest::addColumn<QString>("folder");   // "writable", "installed" or "read-only"
        QTest::addColumn<bool>("shipped");     // options.xml beside the program
        QTest::addColumn<bool>("userFile");    // the user's options.xml
        QTest::addColumn<QString>("read");     // PreDir read at the start
        QTest::addColumn<bool>("writtenToUser");

        QTest::newRow("writable folder: beside the program, the user's file unused")
            << "writable" << true << true << "/shipped" << false;
        QTest::newRow("writable folder without a file") << "writable" << false << false << "" << false;
        QTest::newRow("installed tree: shipped default read, then written to the user's folder")
            << "installed" << true << false << "/shipped" << true;
        QTest::newRow("installed tree: the user's file wins") << "installed" << true << true << "/mine" << true;
        QTest::newRow("installed tree without any file") << "installed" << false << false << "" << true;
        QTest::newRow("read-only folder: shipped default") << "read-only" << true << false << "/shipped" << true;
        QTest::newRow("read-only folder: the user's file wins") << "read-only" << true << true << "/mine" << true;
    }

    void optionsLiveWhereTheUserMayWrite()
    {
        QFETCH(QString, folder);
        QFETCH(bool, shipped);
        QFETCH(bool, userFile);
        QFETCH(QString, read);
        QFETCH(bool, writtenToUser);
        // Root writes into any folder.
        if (folder == QLatin1String("read-only"))
            PYRELLE_RUN_AS_OTHER_USER_WHEN_ROOT();

        // Declared before the sandbox and the windows, so the variable stays redirected until they
        // are gone.
        ConfigHome home;
        Sandbox sandbox;
        const QByteArray shippedXml("<options><Language>EN</Language><PreDir>/shipped</PreDir></options>");
        const QByteArray userXml("<options><Language>GER</Language><PreDir>/mine</PreDir></options>");
        if (shipped)
            sandbox.writeOptions(shippedXml);
        if (userFile)
            writeFile(home.optionsPath(), userXml);
        // The marker file alone makes this an installed tree: the folder stays writable, yet
        // options must go to the user's folder.
        if (folder == QLatin1String("installed"))
            writeFile(QDir(sandbox.path()).filePath(Startup::installedMarker()), "installed\n");
        // Filled only after the files above are written, and declared after sandbox so that it is
        // destroyed first and the temporary folder can be deleted.
        QScopedPointer<ReadOnlyFolder> readOnly;
        if (folder == QLatin1String("read-only")) {
            readOnly.reset(new ReadOnlyFolder(sandbox.path()));
            // If the process could write here anyway, the read-only rows would prove nothing.
            QVERIFY(!QFileInfo(sandbox.path()).isWritable());
        }
        // Taken after the setup, so it holds the Lib link, the marker and any shipped file. Hidden
        // and system entries are included to catch stray temporary files too.
        const QStringList before = QDir(sandbox.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

        // The expected language follows from the expected PreDir: /mine goes with GER, /shipped
        // with EN and an empty one with no language. So readLanguage() must pick the same file as
        // the window does.
        QCOMPARE(readLanguage(), QString(read == QLatin1String("/mine") ? "GER" : read.isEmpty() ? "" : "EN"));
        {
            TestWidget w;
            w.show();
            QCOMPARE(w.preDir, read);
            w.preDir = QStringLiteral("/chosen");
            QVERIFY(w.close());
            // Falling back to the user's folder is normal and must not raise a warning.
            QCOMPARE(w.messages, QStringList());
        }

        const QString written = writtenToUser ? home.optionsPath() : sandbox.optionsPath();
        QVERIFY2(fileBytes(written).contains("<PreDir>/chosen</PreDir>"), qPrintable(written));
        if (writtenToUser) {
            // Nothing is written into the program folder.
            QCOMPARE(QDir(sandbox.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
            // The shipped file must keep its exact bytes; in rows without one, empty bytes mean
            // that none appeared.
            QCOMPARE(fileBytes(sandbox.optionsPath()), shipped ? shippedXml : QByteArray());
        } else {
            QCOMPARE(fileBytes(home.optionsPath()), userFile ? userXml : QByteArray());
        }

        // The next start reads what was written.
        TestWidget again;
        // In the installed row with only a shipped file, the first start read /shipped; now the
        // user's file exists and must win with /chosen.
        again.show();
        QCOMPARE(again.preDir, QStringLiteral("/chosen"));
    }

    // The user's configuration folder cannot be made: the close warns and
    // the program folder stays untouched.
    void unwritableUserFolderWarns()
    {
        ConfigHome home;
        Sandbox sandbox;
        // The marker directs the write to the user's folder, where it meets the obstacle made
        // below.
        writeFile(QDir(sandbox.path()).filePath(Startup::installedMarker()), "installed\n");
        // A file where the folder "pyrelle" would go.
        writeFile(QFileInfo(home.optionsPath()).absolutePath(), "in the way");
        TestWidget w;
        w.show();
        QVERIFY(w.close());
        QCOMPARE(w.messages, QStringList({"Can not open file."}));
        // The failed write must not fall back to the program folder.
        QVERIFY(!QFile::exists(sandbox.optionsPath()));
    }

    // German comes from the catalogues beside the program, not from the
    // working directory.
    void cataloguesAreFoundFromAnyWorkingDirectory()
    {
        Sandbox sandbox;
        const QDir bin(QStringLiteral(PYRELLE_BIN_DIR));
        QDir(sandbox.path()).mkdir(QStringLiteral("translations"));
        QVERIFY(QFile::copy(bin.filePath(QStringLiteral("GER.qm")), sandbox.path() + "/GER.qm"));
        const QStringList qtCatalogues = QDir(bin.filePath(QStringLiteral("translations"))).entryList({"*.qm"});
        QVERIFY(qtCatalogues.contains(QStringLiteral("qt_de.qm")));
        // All catalogues are copied because qt_de.qm can refer to others, which are loaded from
        // its own folder.
        for (const QString &name : qtCatalogues)
            QVERIFY(QFile::copy(bin.filePath("translations/" + name), sandbox.path() + "/translations/" + name));
        const QString oldCurrent = QDir::currentPath();
        // A default-constructed QLocale holds the current default, here saved before
        // applyLanguage() changes it.
        const QLocale oldLocale;
        // From the root folder, a lookup relative to the working directory would miss the copied
        // catalogues.
        QVERIFY(QDir::setCurrent(QDir::rootPath()));

        QTranslator own;
        QTranslator toolkit;
        Startup::applyLanguage(QStringLiteral("GER"), &own, &toolkit);
        // Results are collected first and compared only after the clean-up: a failing QCOMPARE
        // returns at once and would leave the locale and working directory changed for later
        // tests.
        const QString ownText = QCoreApplication::translate("Widget", "Can not open file.");
        const QString toolkitText = QCoreApplication::translate("QPlatformTheme", "Cancel");
        const QChar decimal = QLocale().decimalPoint();
        QCoreApplication::removeTranslator(&own);
        QCoreApplication::removeTranslator(&toolkit);
        QLocale::setDefault(oldLocale);
        QDir::setCurrent(oldCurrent);

        QCOMPARE(ownText, QStringLiteral("Die Datei kann nicht geöffnet werden."));
        QCOMPARE(toolkitText, QStringLiteral("Abbrechen"));
        QCOMPARE(decimal, QLatin1Char(','));
    }

    void paletteIconShowsTheBlackStrokesInTheShapeColour()
    {
        Sandbox sandbox;
        TestWidget w;
        // ARGB32 stores colours not multiplied by alpha, so both images can be compared by exact
        // channel values.
        const QImage base = QImage(QStringLiteral(":image/palette.png")).convertToFormat(QImage::Format_ARGB32);
        w.setShapeColor(QColor(0, 200, 0));
        // Asking for the base image's own size avoids scaling, so pixel (x, y) means the same spot
        // in both images.
        const QImage icon =
            w.actPalette->icon().pixmap(base.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.size(), base.size());
        int strokes = 0;
        for (int y = 0; y < base.height(); ++y) {
            for (int x = 0; x < base.width(); ++x) {
                const QRgb b = base.pixel(x, y);
                // Only fully opaque pure black counts as a stroke. A dark grey or half-transparent
                // pixel does not, and must be fully transparent in the icon.
                const bool black = qAlpha(b) == 255 && qRed(b) == 0 && qGreen(b) == 0 && qBlue(b) == 0;
                const QRgb p = icon.pixel(x, y);
                if (black) {
                    ++strokes;
                    QCOMPARE(QColor::fromRgba(p), QColor(0, 200, 0));
                } else {
                    QCOMPARE(qAlpha(p), 0);
                }
            }
        }
        // Without this, a base image that failed to load or held no black would pass with no
        // stroke checked.
        QVERIFY(strokes > 0);
    }
};

// The Q_OBJECT class is defined in a source file, not a header, so its moc output has to be
// included after it.
QTEST_MAIN(tst_Options)
#include "tst_options.moc"
