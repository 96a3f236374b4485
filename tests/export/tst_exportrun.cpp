/*
 * Runs the installed export command as a child process on generated photos and checks exit status,
 * messages and every kind of output file. A sandbox folder is filled once with photos, kept
 * shapes, broken files and links, and the child's data and configuration folders are pointed into
 * it. Tests pass arguments to a shared runner, then compare the files written with what the
 * program's own classes compute from the same photo or recipe. Tests share the sandbox, so each
 * writes under names of its own. Those that need outside tools skip themselves when these are not
 * installed.
 */
#include <QtTest>

#include "colourpalette.h"
#include "buildingphysics.h"
#include "germanlocale.h"
#include "imagefile.h"
#include "matrixcheck.h"
#include "findingcriteria.h"
#include "measurementcsv.h"
#include "objectcorrection.h"
#include "photogen.h"
#include "planckcalibration.h"
#include "picturepainter.h"
#include "radiometricfile.h"
#include "radiometricjpeg.h"
#include "visualalignment.h"
#include "visualcomposer.h"
#include "testutils.h"
#include "picturespan.h"
#include "thermalpicture.h"
#include "shapestore.h"
#include "temperaturecsv.h"

#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The installed command as users run it: the real binary in a sandbox of
// photos, with its own data folder for kept shapes.
class TestExportRun : public QObject
{
    Q_OBJECT

private slots:
    // Fills the sandbox that the other slots read. Qt Test calls it once before them and skips
    // them if it fails.
    void initTestCase();
    void exitStatus_data();
    void exitStatus();
    void matricesMatchTheSamples_data();
    void matricesMatchTheSamples();
    void folderOrderAndSubFolders();
    void sameNamesInDifferentFolders_data();
    void sameNamesInDifferentFolders();
    void badFileAmongGoodOnes();
    void unreadableFolderIsNamed_data();
    void unreadableFolderIsNamed();
    void progressOnlyOnATerminal();
    void fullDiskLeavesNoPartialFile_data();
    void fullDiskLeavesNoPartialFile();
    void failedRunKeepsOldMeasurements();
    void gapsAreNamed_data();
    void gapsAreNamed();
    void namesAfterMappingFollowTheOrderGiven();
    void jobsWriteTheSameFiles();
    void interruptDuringReportWrite();
    void interruptedRunLeavesWholeFiles();
    void terminatedWhileLookingForPhotos();
    void reportReadsBack_data();
    void reportReadsBack();
    void reportKeepsFileNamesOfLongPaths();
    void pictureShowsPhotoAndScale();
    void pictureScaleUnderTheRunParameters();
    void closedThermalPhotosAreNamed_data();
    void closedThermalPhotosAreNamed();
    void picturesInThePaletteAsked_data();
    void picturesInThePaletteAsked();
    void languageFromTheOptionsFile();
    void parametersReachEveryOutput();
    void cameraToolsInTheMeasurements();
    void picturesAtOneSpan_data();
    void picturesAtOneSpan();
    void conditionsReachTheMeasurements_data();
    void conditionsReachTheMeasurements();
    void notesInThePictureAndTheReport();
    void surveyBlocksOnTheReport_data();
    void surveyBlocksOnTheReport();
    void windowReachesTheFigures_data();
    void windowReachesTheFigures();
    void picturesInAView_data();
    void picturesInAView();
    void alarmsInThePictures_data();
    void alarmsInThePictures();
    void alarmsInTheReport();

private:
    // What one run left behind. The status is the exit code, or -1 when the program crashed, was
    // killed by a signal or did not finish in time, so -1 cannot be mistaken for one of the
    // program's own codes 0, 1 and 2.
    struct Result
    {
        int status = -1;
        QString err;
        QString out;
    };
    // Starts the program with the sandbox's environment and waits for it. Variables in extra are
    // added to it or replace those of the same name, for this run alone.
    Result run(const QStringList &args, const QProcessEnvironment &extra = QProcessEnvironment());
    // Runs the program in a child whose files may not grow past limit bytes.
    Result runLimited(const QStringList &args, qint64 limit);
    // Turns a name relative to the sandbox into a full path; it does not create anything.
    QString path(const QString &name) const { return dir.filePath(name); }
    static QByteArray readAll(const QString &file);

    // The sandbox, deleted with everything in it when the test object goes.
    QTemporaryDir dir;
    QString program;
    // The environment common to the runs, prepared once in initTestCase() and only copied
    // afterwards.
    QProcessEnvironment env;
    // The photos of the folder "card", one per layout and unit, oldest first.
    QVector<PhotoGen::PhotoSpec> recipes;
    // Runs parallel to the recipes: the photo at index i was written from the recipe at index i,
    // as matricesMatchTheSamples() relies on.
    QStringList cardPhotos;
    // The four shapes first stored for each photo of the card; expected rows are computed from
    // this same list.
    QVector<KeptShape> shapes;
};

// A file that cannot be opened gives the same empty array as an empty file, so tests that care
// about the difference check for existence as well.
QByteArray TestExportRun::readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the program to its end and collects status and both output streams. The arguments go to the
// program one by one without a shell, so spaces, quotes and asterisks in them need no escaping.
TestExportRun::Result TestExportRun::run(const QStringList &args, const QProcessEnvironment &extra)
{
    QProcess process;
    // A copy, so that what one test adds does not reach the next run.
    QProcessEnvironment e = env;
    for (const QString &key : extra.keys())
        e.insert(key, extra.value(key));
    process.setProcessEnvironment(e);
    process.start(program, args);
    Result r;
    // After two minutes the result is returned with status -1 and empty texts; the destructor of
    // QProcess then kills the child, so it does not go on writing into the sandbox.
    if (!process.waitForFinished(120000))
        return r;
    // After a crash exitCode() has no meaning, hence the check of the exit status before it is
    // used.
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.err = QString::fromUtf8(process.readAllStandardError());
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    return r;
}

// Builds everything the tests read: the card of four photos with kept shapes, a sub-folder, a
// folder tree of equal file names, files that are no photos, and links that lead from output names
// onto photos.
void TestExportRun::initTestCase()
{
    QVERIFY(dir.isValid());
    // The path of the binary is a string literal that the build passes in as a macro.
    program = QStringLiteral(PYRELLE_EXPORT);
    QVERIFY(QFileInfo(program).isExecutable());
    env = QProcessEnvironment::systemEnvironment();
    // Kept shapes and options are looked up below these two folders. Without the redirection the
    // runs would read the records and settings of whoever starts the tests.
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    // Both display variables go, so a run that needed a window system would fail here as it would
    // on a machine without a screen.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));   // the program must find offscreen itself

    // All four layouts, both units and both sizes, an hour apart.
    const struct { int model; bool longSize; quint8 unit; qint16 high; qint16 low; } kinds[] = {
        {1, false, 0, 500, 200}, {6, true, 1, 812, -35}, {5, false, 0, 1500, 220}, {9, true, 1, -20, -300},
    };
    // Starting a day back keeps all four photos in the past, the last one being three hours
    // younger than the first.
    const QDateTime first = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < 4; ++i) {
        PhotoGen::PhotoSpec recipe;
        recipe.modelCode = kinds[i].model;
        recipe.longSize = kinds[i].longSize;
        recipe.unitFlag = kinds[i].unit;
        recipe.highTemp = kinds[i].high;
        recipe.lowTemp = kinds[i].low;
        // Seeds 11 to 14 give each photo its own samples, so a matrix written for the wrong photo
        // does not match.
        recipe.seed = quint32(11 + i);
        // The number is padded with zeros to four digits: i = 0 gives IR_0001.bmp and i = 3 gives
        // IR_0004.bmp.
        const QString file = path(QStringLiteral("card/IR_%1.bmp").arg(i + 1, 4, 10, QLatin1Char('0')));
        QVERIFY(PhotoGen::writePhoto(file, recipe, first.addSecs(3600 * i)));
        // The folder's order is by creation time: no two photos may tie.
        QVERIFY(TestUtils::waitForLaterCreationTime(file));
        recipes.append(recipe);
        cardPhotos.append(file);
    }
    PhotoGen::PhotoSpec nested;
    nested.seed = 99;
    // Lies one folder deeper and an hour before the first photo. Only runs with --recursive may
    // pick it up, and no shapes are kept for it, so it adds files but no rows of measurements.
    QVERIFY(PhotoGen::writePhoto(path(QStringLiteral("card/sub/IR_0100.bmp")), nested, first.addSecs(-3600)));

    // Shapes kept for every photo of the card, one of them with a name a CSV must quote.
    shapes = {{ShapeKind::Dot, QPoint(160, 120), QPoint(160, 120), QStringLiteral("S1")},
              {ShapeKind::Rectangle, QPoint(20, 30), QPoint(90, 100), QStringLiteral("roof, \"north\"")},
              {ShapeKind::Line, QPoint(0, 239), QPoint(319, 0), QStringLiteral("S3")},
              {ShapeKind::Circle, QPoint(250, 60), QPoint(270, 75), QStringLiteral("S4")}};
    // The same folder the program derives from XDG_DATA_HOME, so what is stored here is what the
    // runs read.
    ShapeStore store(path(QStringLiteral("data/pyrelle/measurements")));
    for (const QString &file : qAsConst(cardPhotos))
        QVERIFY(store.setShapes(ShapeStore::keyOfFile(file), shapes));

    // A card whose camera started its numbers again in each folder.
    quint32 seed = 200;
    // Four photos of one file name at three depths. Each gets the next seed, from 200 on, so their
    // contents tell which photo an output was made from.
    for (const char *name : {"same/IR_0001.bmp", "same/100/IR_0001.bmp", "same/101/IR_0001.bmp",
                             "same/101/A/IR_0001.bmp"}) {
        PhotoGen::PhotoSpec recipe;
        recipe.seed = seed++;
        const QString file = path(QString::fromLatin1(name));
        QVERIFY(PhotoGen::writePhoto(file, recipe, first));
        // One shape per photo, so the measurements have exactly one row for each of them.
        QVERIFY(store.setShapes(ShapeStore::keyOfFile(file), {shapes.at(1)}));
    }

    // Has the extension of a photo but not the contents, for the runs that must name a file they
    // cannot read.
    QFile broken(path(QStringLiteral("broken.bmp")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a photo");
    broken.close();
    // Outputs that links lead onto photos.
    QVERIFY(QDir().mkpath(path(QStringLiteral("links"))));
    // The three links cover the kinds of output that could be written through one. The first
    // target is absolute and the other two are relative to the folder of the link, so both ways of
    // resolving a link are needed. The last one bears the name that the matrix of IR_0001.bmp
    // would get in that folder.
    QVERIFY(QFile::link(path(QStringLiteral("card/IR_0002.bmp")), path(QStringLiteral("links/m.csv"))));
    QVERIFY(QFile::link(QStringLiteral("../card/IR_0003.bmp"), path(QStringLiteral("links/r.pdf"))));
    QVERIFY(QFile::link(QStringLiteral("../card/IR_0004.bmp"), path(QStringLiteral("links/IR_0001.csv"))));

    QFile dry(path(QStringLiteral("dry-details.json")));
    QVERIFY(dry.open(QIODevice::WriteOnly));
    // Well-formed JSON whose only fault is the humidity of 0, so a refusal comes from checking the
    // value and not from parsing.
    dry.write(R"({"site": "Keller", "indoorHumidity": 0})");
    dry.close();

    // An empty ordinary file with two uses: as a parent under which no folder can be made, and as
    // a criteria file without any content.
    QFile plain(path(QStringLiteral("plainfile")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
}

// One command line per row with its exit status: 0 when all went well, 1 when a photo could not be
// done, 2 when the command line itself was refused. The last column says whether the usage text
// has to appear, which in these rows goes together with status 2.
void TestExportRun::exitStatus_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("usage");

    // Outputs go into a folder of the row's own (an argument "@name" is
    // "name" in it), so no row finds what another left.
    const QString photo = path(QStringLiteral("card/IR_0001.bmp"));
    const QString out = QStringLiteral("@out");
    // A folder two levels deep that does not exist. A run that makes its output folders before it
    // has checked all its options would leave it behind.
    const QString fresh = QStringLiteral("@fresh/sub");
    QTest::newRow("help") << QStringList{"--help"} << 0 << false;
    QTest::newRow("folder") << QStringList{"--csv", out, path(QStringLiteral("card"))} << 0 << false;
    QTest::newRow("single file") << QStringList{"--png", out, photo} << 0 << false;
    QTest::newRow("missing photo") << QStringList{"--csv", out, path(QStringLiteral("gone.bmp"))} << 1 << false;
    QTest::newRow("unreadable photo") << QStringList{"--csv", out, path(QStringLiteral("broken.bmp"))} << 1 << false;
    // The data folder holds only the records of the kept shapes, so it exists and can be read but
    // has no photo in it.
    QTest::newRow("empty folder") << QStringList{"--csv", out, path(QStringLiteral("data"))} << 1 << false;
    QTest::newRow("no arguments") << QStringList{} << 2 << true;
    QTest::newRow("unknown option") << QStringList{"--pdf", out, photo} << 2 << true;
    // A photo is named but no output is asked for, the opposite case of the next row, where the
    // output is given and the photo is not.
    QTest::newRow("nothing to do") << QStringList{photo} << 2 << true;
    QTest::newRow("no photo") << QStringList{"--csv", out} << 2 << true;
    QTest::newRow("option without value") << QStringList{photo, "--csv"} << 2 << true;
    QTest::newRow("bad unit") << QStringList{"--unit", "k", "--csv", fresh, photo} << 2 << true;
    QTest::newRow("bad language") << QStringList{"--language", "fr", "--csv", fresh, photo} << 2 << true;
    QTest::newRow("bad jobs") << QStringList{"--jobs", "0", "--csv", fresh, photo} << 2 << true;
    QTest::newRow("output folder under a file")
        << QStringList{"--csv", path(QStringLiteral("plainfile/csv")), photo} << 2 << true;
    QTest::newRow("report is a folder") << QStringList{"--report", path(QStringLiteral("card")), photo} << 2 << true;
    // "--measurements *.bmp": the shell's first photo would become the table.
    QTest::newRow("measurements over a photo")
        << QStringList{"--measurements", photo, path(QStringLiteral("card/IR_0002.bmp"))} << 2 << true;
    QTest::newRow("report over a photo, by a roundabout path")
        << QStringList{"--report", path(QStringLiteral("card/sub/../IR_0003.bmp")), photo} << 2 << true;
    QTest::newRow("emissivity 0") << QStringList{"--emissivity", "0", "--csv", out, photo} << 2 << true;
    QTest::newRow("emissivity a word") << QStringList{"--emissivity", "shiny", "--csv", out, photo} << 2 << true;
    QTest::newRow("reflected too hot") << QStringList{"--reflected", "1001", "--csv", out, photo} << 2 << true;
    // 1900 °F is about 1038 °C, beyond the 1001 °C refused in the row above. Taken without
    // conversion or converted, the value has to be judged in the unit of the run.
    QTest::newRow("reflected too hot in F")
        << QStringList{"--unit", "f", "--reflected", "1900", "--csv", out, photo} << 2 << true;
    QTest::newRow("ambient not a number") << QStringList{"--ambient", "warm", "--csv", out, photo} << 2 << true;
    QTest::newRow("criteria file missing")
        << QStringList{"--criteria", path(QStringLiteral("gone.json")), "--csv", out, photo} << 2 << true;
    QTest::newRow("criteria file bad")
        << QStringList{"--criteria", path(QStringLiteral("plainfile")), "--csv", out, photo} << 2 << true;
    QTest::newRow("logo not a picture")
        << QStringList{"--logo", path(QStringLiteral("broken.bmp")), "--report", "@l.pdf", photo} << 2 << true;
    QTest::newRow("logo missing")
        << QStringList{"--logo", path(QStringLiteral("gone.png")), "--report", "@l.pdf", photo} << 2 << true;
    QTest::newRow("details not JSON")
        << QStringList{"--details", path(QStringLiteral("broken.bmp")), "--report", "@l.pdf", photo} << 2 << true;
    QTest::newRow("span a word") << QStringList{"--span", "wide", "--png", out, photo} << 2 << true;
    QTest::newRow("span upside down") << QStringList{"--span", "40:10", "--png", out, photo} << 2 << true;
    QTest::newRow("span half given") << QStringList{"--span", "10:", "--png", out, photo} << 2 << true;
    // With a single photo the common range is simply that photo's own, which must still be
    // accepted.
    QTest::newRow("span common") << QStringList{"--span", "common", "--png", out, photo} << 0 << false;
    QTest::newRow("view unknown") << QStringList{"--view", "infrared", "--png", out, photo} << 2 << true;
    QTest::newRow("view empty") << QStringList{"--view=", "--png", out, photo} << 2 << true;
    QTest::newRow("span given below zero") << QStringList{"--span=-20:40.5", "--png", out, photo} << 0 << false;
    QTest::newRow("palette unknown") << QStringList{"--palette", "lava", "--png", fresh, photo} << 2 << true;
    QTest::newRow("palette empty") << QStringList{"--palette=", "--png", fresh, photo} << 2 << true;
    QTest::newRow("palette grey") << QStringList{"--palette", "grey", "--report", "@g.pdf", photo} << 0 << false;
    // 77 °F is 25 °C and 68 °F is 20 °C. The unit comes after one of the temperatures and before
    // the other, so the values can only be converted once all options have been read.
    QTest::newRow("good parameters")
        << QStringList{"--emissivity", "0.8", "--reflected", "77", "--unit", "f", "--ambient", "68", "--csv", out, photo}
        << 0 << false;
    QTest::newRow("indoor humidity 0") << QStringList{"--indoor-humidity", "0", "--csv", fresh, photo} << 2 << true;
    QTest::newRow("indoor humidity over 100")
        << QStringList{"--indoor-humidity", "100.5", "--csv", fresh, photo} << 2 << true;
    QTest::newRow("indoor humidity a word")
        << QStringList{"--indoor-humidity", "damp", "--csv", fresh, photo} << 2 << true;
    QTest::newRow("indoor too hot") << QStringList{"--indoor", "61", "--csv", fresh, photo} << 2 << true;
    // 140 °F is 60 °C, 141 °F beyond it.
    QTest::newRow("indoor too hot in F")
        << QStringList{"--unit", "f", "--indoor", "141", "--csv", fresh, photo} << 2 << true;
    QTest::newRow("outdoor too cold") << QStringList{"--outdoor", "-61", "--csv", fresh, photo} << 2 << true;
    QTest::newRow("outdoor not a number") << QStringList{"--outdoor", "", "--csv", fresh, photo} << 2 << true;
    QTest::newRow("details with a humidity of 0")
        << QStringList{"--details", path(QStringLiteral("dry-details.json")), "--csv", fresh, photo} << 2 << true;
    // 104 °F is 40 °C and -4 °F is -20 °C, both inside the ranges whose outer sides the rows above
    // test.
    QTest::newRow("good conditions in F")
        << QStringList{"--unit", "f", "--indoor", "104", "--indoor-humidity", "45.5", "--outdoor", "-4", "--csv", out, photo}
        << 0 << false;
    // The two names differ as text and mean one file, so comparing the strings alone would not
    // notice that the second output replaces the first.
    QTest::newRow("measurements and report the same file")
        << QStringList{"--measurements", "@both.out", "--report", "@./both.out", photo} << 2 << true;
    // Links lead outputs onto photos; names of photos are never outputs.
    QTest::newRow("measurements through a link onto a photo")
        << QStringList{"--measurements", path(QStringLiteral("links/m.csv")), photo} << 2 << true;
    QTest::newRow("report through a link onto a photo")
        << QStringList{"--report", path(QStringLiteral("links/r.pdf")), "--csv", fresh, photo} << 2 << true;
    // Nothing exists under this name yet; the extension of a photo is enough for the refusal.
    QTest::newRow("report named like a photo")
        << QStringList{"--report", "@new.bmp", photo} << 2 << true;
    // The folder is harmless as such. It is the file IR_0001.csv in it, a link to a photo, that
    // the matrix of the given photo would be written through.
    QTest::newRow("link in the matrix folder onto a photo")
        << QStringList{"--csv", path(QStringLiteral("links")), photo} << 2 << true;
    QTest::newRow("alarm a word it does not know") << QStringList{"--alarm", "frost", "--png", fresh, photo} << 2 << true;
    QTest::newRow("alarm list with an empty item")
        << QStringList{"--alarm", "dewpoint,", "--png", fresh, photo} << 2 << true;
    QTest::newRow("alarm without a picture") << QStringList{"--alarm", "mould", "--csv", fresh, photo} << 2 << true;
    // The option may be repeated and may carry a list; the three alarms arrive by both ways in one
    // command line, with all the conditions they need.
    QTest::newRow("alarms listed and repeated")
        << QStringList{"--alarm", "dewpoint,mould", "--alarm", "insulation", "--indoor", "20", "--indoor-humidity", "60",
                       "--outdoor", "-5", "--png", out, photo} << 0 << false;
    // Outputs that would be one file.
    QTest::newRow("matrix and measurements collide")
        << QStringList{"--csv", fresh, "--measurements", fresh + QStringLiteral("/IR_0001.csv"), photo} << 2 << true;
}

// Runs one command line and checks its status, its messages and that no photo of the card was
// changed by it.
void TestExportRun::exitStatus()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(bool, usage);
    // The folder takes the name of the row, which keeps the rows apart. It is not created here, so
    // its existence afterwards is the program's doing.
    const QString own = path(QStringLiteral("status/") + QString::fromLatin1(QTest::currentDataTag()));
    for (QString &arg : args) {
        // "@out" becomes "out" in the row's folder; arguments without the sign, such as the photos
        // of the card, stay as they are.
        if (arg.startsWith(QLatin1Char('@')))
            arg = own + QLatin1Char('/') + arg.mid(1);
    }
    // The contents are taken before the run and compared after it for every row, as several rows
    // aim an output at a photo on purpose.
    QVector<QByteArray> photos;
    for (const QString &file : qAsConst(cardPhotos))
        photos.append(readAll(file));
    const Result r = run(args);
    for (int i = 0; i < cardPhotos.size(); ++i)
        QVERIFY2(readAll(cardPhotos.at(i)) == photos.at(i), qPrintable(cardPhotos.at(i) + QStringLiteral(" was written to")));
    // A refused command line makes nothing at all.
    if (status == 2)
        QVERIFY2(!QFileInfo::exists(own),
                 qPrintable(QDir(own).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ')));
    // Comes after the two checks on files, so a run that did damage is reported as such even when
    // its status is wrong too.
    QVERIFY2(r.status == status, qPrintable(QStringLiteral("status %1: %2").arg(r.status).arg(r.err)));
    QCOMPARE(r.err.contains(QLatin1String("Usage: pyrelle-export")), usage);
    // Status 1 must come with a reason: a line that starts with the program's name.
    if (status == 1)
        QVERIFY(r.err.contains(QLatin1String("pyrelle-export: ")));
    if (status == 0 && !args.contains(QLatin1String("--help")))
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));   // no progress noise without a terminal
}

// An empty unit stands for a run without --unit. The capital F in one row checks that the unit is
// taken in either case.
void TestExportRun::matricesMatchTheSamples_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("german");
    QTest::addColumn<bool>("files");   // the photos named one by one instead of their folder
    QTest::newRow("own units") << QString() << false << false;
    QTest::newRow("Celsius") << QStringLiteral("c") << false << false;
    QTest::newRow("Fahrenheit, German locale") << QStringLiteral("f") << true << false;
    QTest::newRow("single files, Fahrenheit") << QStringLiteral("F") << false << true;
    QTest::newRow("single files, own units") << QString() << false << true;
}

// Exports the card as matrices and compares every file with the recipe its photo was generated
// from, so the expected values do not pass through the program's reader.
void TestExportRun::matricesMatchTheSamples()
{
    QFETCH(QString, unit);
    QFETCH(bool, german);
    QFETCH(bool, files);
    QProcessEnvironment extra;
    if (german) {
        const QString locales = path(QStringLiteral("locale"));
        // Also changes the locale of this process, which is why it is set back below.
        if (!useGermanLocale(locales))
            QSKIP("no German locale on this machine");
        extra.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        // The runs' environment was copied before useGermanLocale() was called, so the child
        // learns the folder of the locale only through this entry.
        extra.insert(QStringLiteral("LOCPATH"), QString::fromLocal8Bit(qgetenv("LOCPATH")));
        extra.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        // Back to the neutral locale here, so that the comparison below is not affected by a
        // decimal comma. The child still gets the German one through its variables.
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
    }
    // A folder for each row, since all rows write the same four file names.
    const QString out = path(QStringLiteral("matrices-%1").arg(QTest::currentDataTag()));
    QStringList args{"--csv", out};
    args << (files ? cardPhotos : QStringList{path(QStringLiteral("card"))});
    if (!unit.isEmpty())
        args << "--unit" << unit;
    const Result r = run(args, extra);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    for (int i = 0; i < cardPhotos.size(); ++i) {
        const QString csv = QDir(out).filePath(QFileInfo(cardPhotos.at(i)).completeBaseName() + QStringLiteral(".csv"));
        // Without --unit the flag stored in the photo decides. The second and fourth photo carry
        // the flag for Fahrenheit, so this case mixes both units in one run.
        const bool fahrenheit = unit.isEmpty() ? recipes.at(i).unitFlag != 0 : unit.toLower() == QLatin1String("f");
        // An empty text means that the matrix matches; otherwise it describes the first thing
        // found wrong.
        const QString mismatch = compareMatrix(readAll(csv), recipes.at(i), fahrenheit);
        QVERIFY2(mismatch.isEmpty(), qPrintable(cardPhotos.at(i) + QStringLiteral(": ") + mismatch));
    }
    // Sub-folders only on request.
    QVERIFY(!QFileInfo::exists(QDir(out).filePath(QStringLiteral("IR_0100.csv"))));
}

// Writes the card's measurements without and with the sub-folder and checks the order of the
// photos, the number of rows and the exact bytes of the table.
void TestExportRun::folderOrderAndSubFolders()
{
    const QString flat = path(QStringLiteral("order-flat.csv"));
    const QString deep = path(QStringLiteral("order-deep.csv"));
    QCOMPARE(run({"--measurements", flat, path(QStringLiteral("card"))}).status, 0);
    QCOMPARE(run({"--recursive", "--measurements", deep, "--unit", "c", path(QStringLiteral("card"))}).status, 0);

    // Newest first: the photos were written an hour apart, IR_0001 first.
    QStringList files;
    // The text ends with a newline, so the last piece of the split is empty.
    const QList<QByteArray> lines = readAll(flat).split('\n');
    QCOMPARE(lines.first(), QByteArray("file,name,type,high,low,avg,pixels,unit,emissivity,reflected,delta,class,comment,frsi,risk"));
    for (const QByteArray &line : lines.mid(1)) {
        // Each photo has several rows. Taking a name only when it is new leaves one entry per
        // photo in the order of first appearance.
        if (!line.isEmpty() && !files.contains(QString::fromLatin1(line.split(',').first())))
            files.append(QString::fromLatin1(line.split(',').first()));
    }
    QCOMPARE(files, QStringList({"IR_0004.bmp", "IR_0003.bmp", "IR_0002.bmp", "IR_0001.bmp"}));
    // One header, four photos with four shapes each and the empty piece after the last newline: 1
    // + 16 + 1 = 18.
    QCOMPARE(lines.size(), 1 + 4 * shapes.size() + 1);

    // Each line as the writer makes it from the photo itself; the sub-folder's
    // photo has no kept shapes and adds no line.
    QVector<MeasurementCsv::Photo> expected;
    // Keeps the loaded photos alive: the expected rows only hold the pointers that data() returns.
    QVector<QSharedPointer<ImageFile>> loaded;
    // Backwards, because the card was written oldest first and the table lists the newest first.
    for (int i = cardPhotos.size() - 1; i >= 0; --i) {
        auto photo = QSharedPointer<ImageFile>::create(QFileInfo(cardPhotos.at(i)));
        // Set before loading and to match the "--unit c" of the run; 0 is Celsius, while two of
        // the photos would otherwise come in Fahrenheit.
        photo->setUnit(0);
        QVERIFY(photo->load());
        loaded.append(photo);
        expected.append({QFileInfo(cardPhotos.at(i)).fileName(), photo->data(), 0, shapes});
    }
    QCOMPARE(readAll(deep), MeasurementCsv::table(expected));
    // The kept name contains a comma and quotes, so the field is quoted and each quote in it
    // doubled.
    QVERIFY(readAll(deep).contains("IR_0001.bmp,\"roof, \"\"north\"\"\",Rectangle,"));
}

// Each row gives the arguments, which output must hold which photo, and how the measurements name
// the photos.
void TestExportRun::sameNamesInDifferentFolders_data()
{
    QTest::addColumn<QStringList>("args");      // under the folder "same"
    QTest::addColumn<QStringList>("outputs");   // "name of the output=photo it holds"
    QTest::addColumn<QStringList>("rows");      // the file column of the measurements

    // One folder is given, so its sub-folders can tell the photos apart: 101/A/IR_0001.bmp becomes
    // 101_A_IR_0001, with an underscore for each separator. The measurements keep the path itself.
    QTest::newRow("sub-folders named in the outputs")
        << QStringList{"--recursive", "."}
        << QStringList{"IR_0001=IR_0001.bmp", "100_IR_0001=100/IR_0001.bmp", "101_IR_0001=101/IR_0001.bmp",
                       "101_A_IR_0001=101/A/IR_0001.bmp"}
        << QStringList{"IR_0001.bmp", "100/IR_0001.bmp", "101/IR_0001.bmp", "101/A/IR_0001.bmp"};
    // Photos of several arguments are named by their paths as given ("@"
    // stands for the folder "same" as the test gives it).
    QTest::newRow("photos given apart, numbered in their order")
        << QStringList{"101/IR_0001.bmp", "100/IR_0001.bmp"}
        << QStringList{"IR_0001=101/IR_0001.bmp", "IR_0001-2=100/IR_0001.bmp"}
        << QStringList{"@/101/IR_0001.bmp", "@/100/IR_0001.bmp"};
    QTest::newRow("folders given apart")
        << QStringList{"100", "101"}
        << QStringList{"IR_0001=100/IR_0001.bmp", "IR_0001-2=101/IR_0001.bmp"}
        << QStringList{"@/100/IR_0001.bmp", "@/101/IR_0001.bmp"};
}

// Exports photos that share a file name into one folder and checks that no output replaces another
// and that each holds the right photo.
void TestExportRun::sameNamesInDifferentFolders()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, outputs);
    QFETCH(QStringList, rows);
    const QDir same(path(QStringLiteral("same")));
    const QString out = path(QStringLiteral("same-out-%1").arg(QTest::currentDataTag()));
    // Put beside the other outputs on purpose, so that the listing of the folder below accounts
    // for it as well.
    const QString table = QDir(out).filePath(QStringLiteral("measurements.csv"));
    for (QString &arg : args) {
        // Options stay as they are and everything else is taken as a path below "same"; "."
        // becomes that folder itself.
        if (!arg.startsWith(QLatin1String("--")))
            arg = same.filePath(arg);
    }
    const Result r = run(QStringList{"--csv", out, "--png", out, "--measurements", table} + args);
    QVERIFY2(r.status == 0, qPrintable(r.err));

    // Every photo has files of its own, named after where it lies, and
    // nothing else was written.
    QStringList expected{QStringLiteral("measurements.csv")};
    for (const QString &output : qAsConst(outputs)) {
        const QString name = output.section(QLatin1Char('='), 0, 0);
        ImageFile photo{QFileInfo(same.filePath(output.section(QLatin1Char('='), 1)))};
        QVERIFY(photo.load());
        // The matrices prove which photo went into which file, as the four photos differ only in
        // their seeds. The pictures are only checked for being there.
        QCOMPARE(readAll(QDir(out).filePath(name + QStringLiteral(".csv"))), TemperatureCsv::matrix(photo.data(), 0));
        QVERIFY(QFileInfo::exists(QDir(out).filePath(name + QStringLiteral(".png"))));
        expected << name + QStringLiteral(".csv") << name + QStringLiteral(".png");
    }
    expected.sort();
    // Hidden files are listed too, so a temporary file left behind would show up as one too many.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);

    // The measurements name each photo as the outputs do.
    QStringList files;
    const QList<QByteArray> lines = readAll(table).split('\n');
    // Leaves out the header and the empty piece after the last newline. One row per photo remains,
    // because each has a single kept shape.
    for (const QByteArray &line : lines.mid(1, lines.size() - 2))
        files.append(QString::fromUtf8(line.split(',').first()));
    files.sort();
    // The placeholder becomes the folder's path as this test passes it, since photos given apart
    // are named by the path on the command line.
    rows.replaceInStrings(QStringLiteral("@"), same.path());
    rows.sort();
    QCOMPARE(files, rows);
}

// Puts a file that is no photo between two good ones. The run has to go on after it, write the
// outputs of both good photos, and still end with status 1.
void TestExportRun::badFileAmongGoodOnes()
{
    const QString out = path(QStringLiteral("mixed"));
    const Result r = run({"--csv", out, "--png", out, cardPhotos.at(0), path(QStringLiteral("broken.bmp")),
                          cardPhotos.at(1)});
    QCOMPARE(r.status, 1);
    // The message starts with the path as it was given, so the user can find the file.
    QVERIFY2(r.err.contains(path(QStringLiteral("broken.bmp")) + QStringLiteral(": not a thermal photo")), qPrintable(r.err));
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);   // named once, nothing else said
    QVERIFY(QFileInfo::exists(QDir(out).filePath(QStringLiteral("IR_0001.csv"))));
    QVERIFY(QFileInfo::exists(QDir(out).filePath(QStringLiteral("IR_0002.png"))));
    QVERIFY(!QFileInfo::exists(QDir(out).filePath(QStringLiteral("broken.csv"))));
    QVERIFY(!QFileInfo::exists(QDir(out).filePath(QStringLiteral("broken.png"))));
}

// In the first row the locked folder is met on the way through the tree, and the photo beside it
// is still exported. In the second it is the argument itself, and nothing is written.
void TestExportRun::unreadableFolderIsNamed_data()
{
    QTest::addColumn<QStringList>("args");      // under the sandbox
    QTest::addColumn<QStringList>("written");
    QTest::newRow("sub-folder of the folder given") << QStringList{"--recursive", "tree"} << QStringList{"open_IR_0001.csv"};
    QTest::newRow("folder given") << QStringList{"tree/locked"} << QStringList();
}

// Takes all permissions from a folder and expects the run to name it and end with status 1, rather
// than pass over it as if it were empty.
void TestExportRun::unreadableFolderIsNamed()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, written);
    // Root reads every folder: then the program runs as the user nobody, in
    // a sandbox open to all.
    QStringList command{program};
    if (geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("running as root without setpriv(1)");
        // The supplementary groups are dropped along with the user and group, as one of root's
        // groups could still grant access.
        command = QStringList{setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "--", program};
        // Not every build tree is open to other users.
        QProcess probe;
        // A harmless call that shows whether the other user can start the program at all;
        // otherwise a build folder closed to others would look like a failure of the export.
        probe.start(command.first(), command.mid(1) + QStringList{"--help"});
        if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            QSKIP("the user nobody cannot run the program of this build tree");
    }
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // QTemporaryDir creates its folder for the owner alone, and the program may run as another
    // user here.
    QVERIFY(QFile::setPermissions(sandbox.path(), all));
    const QDir box(sandbox.path());
    for (const char *folder : {"tree/open", "tree/locked"})
        QVERIFY(box.mkpath(QLatin1String(folder)));
    QVERIFY(QFile::copy(cardPhotos.at(0), box.filePath(QStringLiteral("tree/open/IR_0001.bmp"))));
    QVERIFY(QFile::copy(cardPhotos.at(1), box.filePath(QStringLiteral("tree/locked/IR_0002.bmp"))));
    // No permission is left, not even for the owner, so the entry is seen in its parent but cannot
    // be listed.
    QVERIFY(QFile::setPermissions(box.filePath(QStringLiteral("tree/locked")), QFile::Permissions()));

    QProcess process;
    QProcessEnvironment e = env;
    // Data and configuration move into this sandbox, because the usual ones belong to the user
    // running the tests and may be closed to the other one.
    e.insert(QStringLiteral("XDG_DATA_HOME"), box.filePath(QStringLiteral("data")));
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), box.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(e);
    // The rows give paths such as "tree" relative to this folder, and the output folder "out" is
    // relative too.
    process.setWorkingDirectory(box.path());
    process.start(command.first(), command.mid(1) + QStringList{"--csv", "out"} + args);
    QVERIFY(process.waitForFinished(60000));
    // Done before the first check that could return early, as QTemporaryDir could not empty a
    // locked folder.
    QVERIFY(QFile::setPermissions(box.filePath(QStringLiteral("tree/locked")), all));   // for the clean-up
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == 1, qPrintable(err));
    QVERIFY2(err.contains(box.filePath(QStringLiteral("tree/locked: the folder cannot be read"))), qPrintable(err));
    // For the folder given itself the expected list is empty, which also holds if no output folder
    // exists.
    QCOMPARE(QDir(box.filePath(QStringLiteral("out"))).entryList(QDir::Files), written);
}

// Runs the command under script(1) and looks at what a user would see: a progress line that is
// redrawn in place, and messages that do not run into it.
void TestExportRun::progressOnlyOnATerminal()
{
    // script(1) gives the program a terminal; without one (every other test) it says nothing.
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        QSKIP("script(1) is not installed");
    // Besides the card, a photo of an unknown camera (no matrix) and one whose
    // kept shapes cannot be read (for its picture): both are said in the
    // middle of the run, and make the status 1.
    PhotoGen::PhotoSpec unknown;
    unknown.modelCode = 4;
    QVERIFY(PhotoGen::writePhoto(path(QStringLiteral("noisy/unknown.bmp")), unknown));
    PhotoGen::PhotoSpec good;
    good.seed = 300;
    const QString spoilt = path(QStringLiteral("noisy/spoilt.bmp"));
    QVERIFY(PhotoGen::writePhoto(spoilt, good));
    QFile store(path(QStringLiteral("data/pyrelle/measurements/%1.json")
                         .arg(QString::fromLatin1(ShapeStore::keyOfFile(spoilt)))));
    QVERIFY(store.open(QIODevice::WriteOnly));
    // JSON that breaks off in the middle, written where the store keeps the record of this photo.
    store.write("{\"version\": 1, \"photo\": ");
    store.close();

    const QString out = path(QStringLiteral("progress"));
    // The command passes through a shell here, hence the single quotes around each path. The
    // output folder is used twice, so its placeholder appears twice.
    const QString command = QStringLiteral("'%1' --csv '%2' --png '%2' '%3' '%4'")
                                .arg(program, out, path(QStringLiteral("card")), path(QStringLiteral("noisy")));
    QProcess process;
    process.setProcessEnvironment(env);
    // -q leaves out the tool's own start and end lines, -e hands on the exit status of the
    // command, and the typescript goes to /dev/null. What the program writes to its terminal
    // arrives on the standard output of script.
    process.start(script, {"-q", "-e", "-c", command, "/dev/null"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    const QString shown = QString::fromUtf8(process.readAllStandardOutput());
    // Four photos of the card and two of the noisy folder make six; the two with problems are
    // counted as done as well.
    QVERIFY2(shown.contains(QRegularExpression(QStringLiteral("6/6 photos, \\d+\\.\\d s"))), qPrintable(shown));
    // Each message stands on a line of its own, not after a progress line.
    QCOMPARE(shown.count(QLatin1String("pyrelle-export: ")), 2);
    // The carriage return and the escape sequence clear the current line before the message is
    // written. The count equals that of the messages above, so every one of them does this.
    QCOMPARE(shown.count(QLatin1String("\r\033[Kpyrelle-export: ")), 2);
}

// Forks by hand, because the size limit has to be set in the child, after the fork and before the
// program replaces it. Returns the exit code and stderr; the standard output is not collected.
TestExportRun::Result TestExportRun::runLimited(const QStringList &args, qint64 limit)
{
    // Owns the bytes that argv points to, so it has to be complete before the first pointer is
    // taken and must live until the call of execve().
    QVector<QByteArray> encoded{QFile::encodeName(program)};
    for (const QString &arg : args)
        encoded.append(QFile::encodeName(arg));
    std::vector<char *> argv;
    for (QByteArray &a : encoded)
        argv.push_back(a.data());
    // execve() finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    QByteArray data = "XDG_DATA_HOME=" + QFile::encodeName(path(QStringLiteral("data")));
    // The child gets just these two variables. The platform has to be given here, since nothing
    // else of the prepared environment is passed on.
    char *envp[] = {data.data(), const_cast<char *>("QT_QPA_PLATFORM=offscreen"), nullptr};
    int errPipe[2];
    Result r;
    if (pipe(errPipe) != 0)
        return r;
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(errPipe[0]);
        // The child's error stream goes into the pipe, so that its messages can be read below.
        dup2(errPipe[1], 2);
        struct rlimit rl = {rlim_t(limit), rlim_t(limit)};
        // A write that would go past the limit raises SIGXFSZ, which ends a process that neither
        // handles nor ignores it; otherwise the write fails with EFBIG. The tests expect a proper
        // exit code, so the program has to survive the signal.
        setrlimit(RLIMIT_FSIZE, &rl);
        execve(argv[0], argv.data(), envp);
        // Reached only if the program could not be started. _exit() leaves without running the
        // exit handlers and flushing the buffers copied from the test process.
        _exit(127);
    }
    ::close(errPipe[1]);
    // Reading goes on until the pipe is closed and only then is the child waited for; the other
    // way round, a child with much to say could block on a full pipe. The end is seen only because
    // the parent has closed its own writing end.
    QByteArray err;
    char buffer[4096];
    for (ssize_t n; (n = ::read(errPipe[0], buffer, sizeof buffer)) > 0;)
        err.append(buffer, int(n));
    ::close(errPipe[0]);
    int status = 0;
    // A child ended by a signal does not count as exited, so its status stays -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    r.err = QString::fromUtf8(err);
    return r;
}

// One row for each of four kinds of output. The last column says whether the option takes a
// folder, in which the program picks the file name, or the path of the file.
void TestExportRun::fullDiskLeavesNoPartialFile_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("output");   // the file written, under the option's folder or itself
    QTest::addColumn<bool>("folder");
    QTest::newRow("matrix") << "--csv" << "IR_0001.csv" << true;
    QTest::newRow("picture") << "--png" << "IR_0001.png" << true;
    QTest::newRow("measurements") << "--measurements" << "m.csv" << false;
    QTest::newRow("report") << "--report" << "r.pdf" << false;
}

// Runs each export twice: once freely, to learn how many bytes the output has, and once with a
// limit one byte below that.
void TestExportRun::fullDiskLeavesNoPartialFile()
{
    // A file size limit stands in for a full disk: writes beyond it fail.
    // It cuts the output's very last byte, which a writer that buffers its
    // end and does not look at the last write's outcome misses.
    QFETCH(QString, option);
    QFETCH(QString, output);
    QFETCH(bool, folder);
    const QString out = path(QStringLiteral("full-%1").arg(QTest::currentDataTag()));
    const QString whole = out + QStringLiteral("/whole");
    QVERIFY(QDir().mkpath(whole));
    // The same photo and options for both runs, differing only in the folder, so that the size
    // measured in the first applies to the second.
    const auto argsFor = [&](const QString &dir) {
        return QStringList{option, folder ? dir : dir + QLatin1Char('/') + output, "--jobs", "1", cardPhotos.at(0)};
    };
    const Result first = run(argsFor(whole));
    QVERIFY2(first.status == 0, qPrintable(first.err));
    const qint64 size = QFileInfo(whole + QLatin1Char('/') + output).size();
    // Guards the measurement: from a nearly empty output the limit below would prove nothing.
    QVERIFY(size > 100);

    const QString target = out + QLatin1Char('/') + output;
    // The target already exists with other contents, which must survive the failed write. A writer
    // that opens the target itself would have emptied it by then.
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the earlier file\n");
    old.close();
    const Result r = runLimited(argsFor(out), size - 1);
    QVERIFY2(r.status == 1, qPrintable(QStringLiteral("status %1, %2 of %3 bytes: %4")
                                           .arg(r.status).arg(QFileInfo(target).size()).arg(size).arg(r.err)));
    QVERIFY2(r.err.contains(target + QStringLiteral(": the file is larger than the size limit")), qPrintable(r.err));
    QCOMPARE(readAll(target), QByteArray("the earlier file\n"));
    // Only the earlier file remains: no temporary file, hidden or not. The folder "whole" is not
    // listed, as only files are asked for.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{output});
}

// The table is written anew by every run, so a run without a single usable photo is the case in
// which older results could be lost.
void TestExportRun::failedRunKeepsOldMeasurements()
{
    // Every photo failed: the older table stays rather than a header alone.
    const QString table = path(QStringLiteral("kept/m.csv"));
    QVERIFY(QDir().mkpath(path(QStringLiteral("kept"))));
    QFile old(table);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the earlier table\n");
    old.close();
    const Result r = run({"--measurements", table, path(QStringLiteral("broken.bmp"))});
    QCOMPARE(r.status, 1);
    // The message has to name the table that was not written, not only the photo that failed.
    QVERIFY2(r.err.contains(table), qPrintable(r.err));
    QCOMPARE(readAll(table), QByteArray("the earlier table\n"));
}

// Two reasons why a photo that loads has nothing to measure, with the words that have to appear
// for each.
void TestExportRun::gapsAreNamed_data()
{
    QTest::addColumn<QString>("gap");
    QTest::addColumn<QString>("said");
    QTest::newRow("damaged kept shapes") << "store" << "its kept shapes cannot be read";
    QTest::newRow("unknown camera model") << "model" << "has no temperatures";
}

// Gives one photo with a gap and one good one. The figures of the good one are still written, and
// the other has to be named so that its absence is not taken for a result.
void TestExportRun::gapsAreNamed()
{
    // A photo left out of the figures is named and makes the status 1.
    QFETCH(QString, gap);
    QFETCH(QString, said);
    const QString photo = path(QStringLiteral("gap-%1/IR_0001.bmp").arg(gap));
    PhotoGen::PhotoSpec recipe;
    recipe.seed = 500;
    // Code 3 is the unknown camera here; the other row uses the known code 1 and spoils the record
    // of the shapes instead.
    recipe.modelCode = gap == QLatin1String("model") ? 3 : 1;
    QVERIFY(PhotoGen::writePhoto(photo, recipe));
    const QString storeFile = path(QStringLiteral("data/pyrelle/measurements/%1.json")
                                       .arg(QString::fromLatin1(ShapeStore::keyOfFile(photo))));
    // Cut off in the middle of a key, so no part of the record can be read.
    const QByteArray damaged("{\"version\": 1, \"sha");
    if (gap == QLatin1String("store")) {
        QFile store(storeFile);
        QVERIFY(store.open(QIODevice::WriteOnly));
        store.write(damaged);
    }
    const QString table = path(QStringLiteral("gap-%1.csv").arg(gap));
    const Result r = run({"--measurements", table, "--report", table + QStringLiteral(".pdf"), photo, cardPhotos.at(0)});
    QVERIFY2(r.status == 1, qPrintable(r.err));
    // The path, followed by a colon, and the reason both have to be in the output.
    QVERIFY2(r.err.contains(photo + QStringLiteral(": ")) && r.err.contains(said), qPrintable(r.err));
    QVERIFY(QFileInfo::exists(table));   // the other photo is still done
    if (gap == QLatin1String("store")) {
        // The export only reads: the damaged file is named and left as it is.
        QVERIFY2(r.err.contains(storeFile), qPrintable(r.err));
        QCOMPARE(readAll(storeFile), damaged);
        // The pattern also matches names that begin with the record's own, so a backup or
        // temporary copy made beside it would be found.
        QCOMPARE(QDir(QFileInfo(storeFile).path()).entryList({QFileInfo(storeFile).fileName() + QStringLiteral("*")},
                                                           QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(storeFile).fileName()});
    }
}

// Checks that the choice of names does not depend on the times of the photos, since a second
// export would otherwise swap the files of two photos.
void TestExportRun::namesAfterMappingFollowTheOrderGiven()
{
    // "100_IR_0001.bmp" and "100/IR_0001.bmp" both map to 100_IR_0001: which
    // one is told apart follows their paths, whichever is newer.
    const QString folder = path(QStringLiteral("mapped"));
    const QDateTime time = QDateTime::currentDateTime().addDays(-1);
    PhotoGen::PhotoSpec a;
    a.seed = 700;
    PhotoGen::PhotoSpec b;
    b.seed = 701;
    // The photo in the folder itself is a minute older than the other in the first turn and a
    // minute newer in the second. Everything else stays the same.
    for (int turn = 0; turn < 2; ++turn) {
        QVERIFY(PhotoGen::writePhoto(folder + QStringLiteral("/100_IR_0001.bmp"), a, time.addSecs(turn ? 60 : -60)));
        QVERIFY(PhotoGen::writePhoto(folder + QStringLiteral("/100/IR_0001.bmp"), b, time));
        const QString out = path(QStringLiteral("mapped-out-%1").arg(turn));
        const Result r = run({"--recursive", "--csv", out, folder});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        ImageFile inSub{QFileInfo(folder + QStringLiteral("/100/IR_0001.bmp"))};
        QVERIFY(inSub.load());
        // The photo from the sub-folder gets the plain name in both turns. In plain character
        // order "/" comes before "_", so its path is the first of the two.
        QCOMPARE(readAll(out + QStringLiteral("/100_IR_0001.csv")), TemperatureCsv::matrix(inSub.data(), 0));
        QVERIFY(QFileInfo::exists(out + QStringLiteral("/100_IR_0001-2.csv")));
    }
}

// Exports the same photos with one job and with three and compares all files. Outputs that
// depended on which job finished first would differ in order or content.
void TestExportRun::jobsWriteTheSameFiles()
{
    // Several jobs write byte for byte what one job writes.
    const QStringList what{"--recursive", "--unit", "c", path(QStringLiteral("card")), path(QStringLiteral("same"))};
    // Qt's PDF writer lists the fonts in the order of a hash seeded anew in
    // every process: a fixed seed makes two processes' reports comparable.
    QProcessEnvironment seed;
    seed.insert(QStringLiteral("QT_HASH_SEED"), QStringLiteral("0"));
    // File name to contents for each run; the map sorts its keys, so the two lists of names can be
    // compared directly.
    QMap<QString, QByteArray> files[2];
    for (int i = 0; i < 2; ++i) {
        const QString out = path(QStringLiteral("jobs-%1").arg(i));
        // The TIFFs' metadata goes through Exiv2 on every job at once.
        const Result r = run(QStringList{"--jobs", i == 0 ? "1" : "3", "--csv", out, "--png", out, "--tiff", out,
                                         "--measurements", out + QStringLiteral("/m.csv"), "--report",
                                         out + QStringLiteral("/r.pdf")} + what,
                             seed);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        for (const QString &name : QDir(out).entryList(QDir::Files | QDir::Hidden)) {
            QByteArray bytes = readAll(out + QLatin1Char('/') + name);
            // The report's time of making is its only difference.
            if (name.endsWith(QLatin1String(".pdf"))) {
                // Cuts from the start of the entry to the closing bracket, both included. If the
                // entry is not there, the bytes stay as they are.
                const int at = bytes.indexOf("/CreationDate (");
                if (at >= 0)
                    bytes.remove(at, bytes.indexOf(')', at) - at + 1);
            }
            files[i].insert(name, bytes);
        }
    }
    // The card has four photos and its sub-folder one, the folder "same" has four: 9 x 3 + 2 = 29.
    // The number also catches outputs lost in both runs alike.
    QCOMPARE(files[0].size(), 29);   // nine photos in three files each, two summaries
    QCOMPARE(files[1].keys(), files[0].keys());
    for (const QString &name : files[0].keys())
        QVERIFY2(files[1].value(name) == files[0].value(name), qPrintable(name));
}

// Interrupts the run at the moment the report exists only under its temporary name, when neither
// the old state nor the finished file is there.
void TestExportRun::interruptDuringReportWrite()
{
    // Ctrl+C once the report is being written drops it: status 1, no file.
    const QString photos = path(QStringLiteral("many-report"));
    // Three hundred photos make the writing last long enough to be caught in the act.
    QVERIFY(!PhotoGen::writeSeries(photos, PhotoGen::PhotoSpec(), 300, 1, QDateTime::currentDateTime().addDays(-2),
                                   60, false).isEmpty());
    const QString out = path(QStringLiteral("interrupted-report"));
    QVERIFY(QDir().mkpath(out));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, {"--report", out + QStringLiteral("/r.pdf"), photos});
    QVERIFY(process.waitForStarted());
    // The report's new file appears when its pages begin; a run that ended
    // before it was seen says nothing either way.
    const auto writing = [&] { return !QDir(out).entryList({QStringLiteral("r.pdf.tmp-*")}, QDir::Files).isEmpty(); };
    // Also ends the wait when the program has finished, as the temporary file may come and go
    // between two looks.
    QTRY_VERIFY_WITH_TIMEOUT(writing() || process.state() == QProcess::NotRunning, 120000);
    if (!writing())
        QSKIP("the run ended before its report was seen being written");
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(60000));
    // A normal exit shows that the program caught the signal and ended by itself; the default
    // action of SIGINT would count as a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(QString::fromUtf8(process.readAllStandardError()).contains(QLatin1String("the writing was stopped")),
             "the report was not named as stopped");
    // Neither the report nor its temporary file may be left, and the folder was empty before.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList());
    // The generated photos are no longer needed and would take up space until the sandbox is
    // deleted.
    QDir(photos).removeRecursively();
}

// Ends a long export in the middle and checks that each matrix that exists is complete.
void TestExportRun::interruptedRunLeavesWholeFiles()
{
    const QString photos = path(QStringLiteral("many"));
    QVERIFY(!PhotoGen::writeSeries(photos, PhotoGen::PhotoSpec(), 400, 1, QDateTime::currentDateTime().addDays(-2),
                                   60, false).isEmpty());
    const QString out = path(QStringLiteral("interrupted"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, {"--csv", out, photos});
    QVERIFY(process.waitForStarted());
    // Three files show that the run is well under way, with most of the 400 photos still to come.
    QTRY_VERIFY_WITH_TIMEOUT(QDir(out).entryList({QStringLiteral("*.csv")}, QDir::Files).size() >= 3, 60000);
    // Sends SIGTERM on Unix, a request the program can handle, unlike kill().
    process.terminate();
    QVERIFY(process.waitForFinished(60000));
    const QStringList written = QDir(out).entryList(QDir::Files | QDir::Hidden);
    // The signal came too late if everything was written with status 0; that is no failure, but it
    // proves nothing either.
    if (process.exitCode() == 0 && written.size() == 400)
        QSKIP("the run ended before it could be interrupted");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(QLatin1String("interrupted")));
    QVERIFY(written.size() < 400);
    for (const QString &name : written) {
        QVERIFY2(name.endsWith(QLatin1String(".csv")), qPrintable(name));   // no temporary file left
        const QByteArray csv = readAll(QDir(out).filePath(name));
        // A photo has 240 rows of samples, each ending in a newline. A file cut short would have
        // fewer, or no newline at its end.
        QCOMPARE(csv.count('\n'), 240);
        QVERIFY(csv.endsWith('\n'));
    }
    QDir(photos).removeRecursively();
}

// Sends the signal while the folders are still being searched, a phase before any photo is read
// and so before the checks between photos can notice it.
void TestExportRun::terminatedWhileLookingForPhotos()
{
    // A folder chain 2,000 deep once kept the walk busy for many minutes,
    // deaf to the signal to end.
    const QString root = path(QStringLiteral("deep"));
    QVERIFY(QDir().mkpath(root));
    // The deep chain keeps the search busy; the 50 photos in the top folder give the run something
    // to export if it gets that far.
    QVERIFY(!TestUtils::makeFolderChain(root, 2000).isEmpty());
    QVERIFY(!PhotoGen::writeSeries(root, PhotoGen::PhotoSpec(), 50, 1, QDateTime::currentDateTime().addDays(-2), 60,
                                   false).isEmpty());
    const QString out = path(QStringLiteral("deep-out"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, {"--csv", out, "--recursive", root});
    QVERIFY(process.waitForStarted());
    // The output folder is made just before the photos are looked for.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(out).isDir(), 60000);
    process.terminate();
    // Kept in a variable so that a program that hangs is killed before the check below leaves the
    // function.
    const bool ended = process.waitForFinished(60000);
    if (!ended)
        process.kill();
    QVERIFY2(ended, "the run did not end on the signal");
    const QStringList written = QDir(out).entryList(QDir::Files);
    if (process.exitCode() == 0 && written.size() == 50)
        QSKIP("the run ended before it could be interrupted");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(QLatin1String("interrupted")));
    QVERIFY(written.size() < 50);
}

// The same report in both languages, with a word each for the title and for the kind of a shape.
// The month and the weekday in the expected date come from Qt's own locale data.
void TestExportRun::reportReadsBack_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("dot");
    QTest::addColumn<QString>("date");   // today in the language's long form, as the window's report prints it
    QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("Thermal inspection report") << QStringLiteral("Dot")
                             << QLocale(QLocale::English, QLocale::UnitedStates).toString(QDate::currentDate(), QStringLiteral("dddd, MMMM d, yyyy"));
    QTest::newRow("German") << QStringLiteral("de") << QStringLiteral("Prüfbericht") << QStringLiteral("Punkt")
                            << QLocale(QLocale::German, QLocale::Germany).toString(QDate::currentDate(), QStringLiteral("dddd, d. MMMM yyyy"));
}

// Reads the finished PDF back with the poppler tools: the number of pages, the pictures in it, the
// figures of every photo's page and the cover.
void TestExportRun::reportReadsBack()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, dot);
    QFETCH(QString, date);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    const QString pdf = path(QStringLiteral("report-%1.pdf").arg(language));
    const Result r = run({"--report", pdf, "--language", language, "--unit", "c", path(QStringLiteral("card"))});
    QVERIFY2(r.status == 0, qPrintable(r.err));

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished());
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    // A cover and one page for each of the four photos.
    QVERIFY2(infoText.contains(QRegularExpression(QStringLiteral("Pages:\\s+5\\n"))), qPrintable(infoText));
    // An average of 400 KiB per photo, 1,638,400 bytes in all; pictures stored enlarged or more
    // than once would soon exceed it.
    QVERIFY2(QFileInfo(pdf).size() < 4 * 400 * 1024, qPrintable(QString::number(QFileInfo(pdf).size())));

    // Each picture goes in once, at its own resolution: the painter scales it.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {"-list", pdf});
    QVERIFY(images.waitForFinished());
    // The first two lines of the list are the headings and a rule.
    const QStringList rows = QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2);
    int pictures = 0;
    for (const QString &row : rows) {
        // The columns are separated by a varying number of spaces, which simplified() reduces to
        // one each. Fields 3 and 4 are then the width and the height.
        const QStringList f = row.simplified().split(QLatin1Char(' '));
        if (f.size() < 5)
            continue;
        QVERIFY2(f.at(3).toInt() <= 320 && f.at(4).toInt() <= 256, qPrintable(row));
        // Counts the pictures that have exactly the size of a photo; smaller ones on the pages are
        // allowed but not counted.
        pictures += f.at(3) == QLatin1String("320") && f.at(4) == QLatin1String("240");
    }
    QCOMPARE(pictures, 4);

    // The German report writes a decimal comma, the English one a point, as the C locale does; the
    // figures below are formatted accordingly.
    const QLocale locale = language == QLatin1String("de") ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
    for (int page = 2; page <= 5; ++page) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
        QVERIFY(text.waitForFinished());
        const QString t = QString::fromUtf8(text.readAllStandardOutput());
        // Newest first, each on its own page with its kept shapes.
        const QString file = cardPhotos.at(5 - page);
        QVERIFY2(t.contains(QFileInfo(file).fileName()), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("%1/5").arg(page)), qPrintable(t));
        QVERIFY2(t.contains(dot), qPrintable(t));
        // Loaded in Celsius like the report, so that the figures are computed from the same
        // samples and in the same unit.
        ImageFile photo{QFileInfo(file)};
        photo.setUnit(0);
        QVERIFY(photo.load());
        for (const KeptShape &shape : qAsConst(shapes)) {
            const ShapeGeometry::Stats s = MeasurementCsv::measure(photo.data(), 0, shape);
            QVERIFY(s.count > 0);
            // Looks for one line of the page with the beginning of the shape's name, then the
            // highest, lowest and average temperature in this order, with one more column before
            // them. Four characters of the name are enough to tell the shapes apart and leave out
            // the comma and quotes of the longest. The figures are escaped because a point would
            // match any character.
            const QRegularExpression row(QStringLiteral("%1[^\\n]*\\s\\S+\\s+%2\\s+%3\\s+%4")
                .arg(QRegularExpression::escape(shape.name.left(4)), QRegularExpression::escape(locale.toString(s.high, 'f', 1)),
                     QRegularExpression::escape(locale.toString(s.low, 'f', 1)), QRegularExpression::escape(locale.toString(s.avg, 'f', 1))));
            QVERIFY2(t.contains(row), qPrintable(QStringLiteral("%1 on page %2:\n%3").arg(shape.name).arg(page).arg(t)));
        }
    }
    QProcess first;
    first.start(QStringLiteral("pdftotext"), {"-layout", "-l", "1", pdf, "-"});
    QVERIFY(first.waitForFinished());
    const QString cover = QString::fromUtf8(first.readAllStandardOutput());
    QVERIFY2(cover.contains(title), qPrintable(cover));
    // Runs of spaces and line breaks are joined first, since the layout may spread the date.
    QVERIFY2(cover.simplified().contains(date), qPrintable(date + QStringLiteral(" missing in:\n") + cover));
    for (const QString &file : qAsConst(cardPhotos))
        QVERIFY2(cover.contains(QFileInfo(file).fileName()), qPrintable(cover));
}

// Gives three photos by paths too long for a line of the contents and checks how they are
// shortened.
void TestExportRun::reportKeepsFileNamesOfLongPaths()
{
    // Photos given one by one from a card's deep folder are named by their
    // paths; the contents must still tell them apart by their file names.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    // The last folder name alone is long, so the paths of all three photos begin with the same
    // long text and differ only at the very end.
    const QString folder = path(QStringLiteral("media/card/DCIM/100CAMERA/boiler house north wing second floor inspection"));
    QVERIFY(QDir().mkpath(folder));
    QStringList photos;
    for (int i = 0; i < 3; ++i) {
        const QString copy = QDir(folder).filePath(QFileInfo(cardPhotos.at(i)).fileName());
        QVERIFY(QFile::copy(cardPhotos.at(i), copy));
        photos.append(copy);
    }
    const QString pdf = path(QStringLiteral("paths.pdf"));
    const Result r = run(QStringList{"--report", pdf} + photos);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {"-layout", "-f", "1", "-l", "1", pdf, "-"});
    QVERIFY(text.waitForFinished());
    const QString cover = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString &photo : qAsConst(photos)) {
        // Shortened in the folders, the file name whole.
        const QRegularExpression row(QStringLiteral("\u2026[^\\n]*/%1(\\s|$)").arg(QRegularExpression::escape(QFileInfo(photo).fileName())));
        QVERIFY2(cover.contains(row), qPrintable(QFileInfo(photo).fileName() + QStringLiteral(" missing in:\n") + cover));
    }
}

// Checks the size of an exported picture and compares some of its pixels with the colours stored
// in the photo.
void TestExportRun::pictureShowsPhotoAndScale()
{
    const QString out = path(QStringLiteral("pictures"));
    QCOMPARE(run({"--png", out, cardPhotos.at(0)}).status, 0);
    const QImage image(QDir(out).filePath(QStringLiteral("IR_0001.png")));
    QVERIFY(!image.isNull());
    // Twice the 240 rows of the photo. The photo itself takes 2 x 320 = 640 columns, and what lies
    // beyond them belongs to the scale.
    QCOMPARE(image.height(), 480);
    QVERIFY(image.width() > 640);   // the scale stands to the right

    // Away from the shapes and their names (the line S3 is named at the
    // bottom-right corner), every picture pixel is its sample's colour, twice enlarged.
    ImageFile photo{QFileInfo(cardPhotos.at(0))};
    QVERIFY(photo.load());
    const QVector<QColor> &colours = photo.data()->pixelColors;
    for (const QPoint p : {QPoint(300, 200), QPoint(5, 5), QPoint(319, 120), QPoint(200, 10)}) {
        // The samples lie row by row, so the point 5,5 is entry 5 * 320 + 5 = 1605.
        const QRgb expected = colours.at(p.y() * 320 + p.x()).rgb();
        // All four pixels of the enlarged block are checked. A smooth enlargement would mix
        // neighbours and fail on some of them.
        for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
            const QPoint at = 2 * p + d;
            QVERIFY2(image.pixel(at) == expected,
                     qPrintable(QStringLiteral("picture pixel %1,%2 drawn at %3,%4: %5, expected %6")
                                    .arg(p.x()).arg(p.y()).arg(at.x()).arg(at.y())
                                    .arg(image.pixel(at), 8, 16).arg(expected, 8, 16)));
        }
    }
}

// Each row gives an input, the lines expected on stderr and the photos that still get a picture.
// An empty input stands for the whole folder.
void TestExportRun::closedThermalPhotosAreNamed_data()
{
    QTest::addColumn<QString>("input");    // under the drone's folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QStringList>("pictures");
    const QString why = QStringLiteral(": a DJI thermal photo: its temperatures need the maker's own library");
    QTest::newRow("folder: named, the others done") << "" << 1
        << QStringList{"DJI_0001_T.JPG" + why, "DJI_0003_T.JPG" + why} << QStringList{"IR_0004.bmp"};
    QTest::newRow("one given") << "DJI_0001_T.JPG" << 1 << QStringList{"DJI_0001_T.JPG" + why} << QStringList{};
    // Ordinary JPEGs stay as they were: no photos of a folder, a refusal when given.
    QTest::newRow("ordinary JPEG given") << "DJI_0002_W.JPG" << 1
        << QStringList{"DJI_0002_W.JPG: not a radiometric JPEG, or its raw data or calibration is damaged"}
        << QStringList{};
    QTest::newRow("folder of ordinary JPEGs") << "visual" << 1 << QStringList{"no photos found"} << QStringList{};
}

// Covers thermal photos whose temperatures the program cannot read: they are named with the
// reason, while ordinary JPEGs in the same folder are passed over in silence.
void TestExportRun::closedThermalPhotosAreNamed()
{
    QFETCH(QString, input);
    QFETCH(int, status);
    QFETCH(QStringList, named);
    QFETCH(QStringList, pictures);
    const QString drone = path(QStringLiteral("drone"));
    // The rows share this folder. Whichever runs first builds it, so a single row can also be run
    // by itself.
    if (!QFileInfo::exists(drone)) {
        RadiometricJpeg::Recipe recipe;
        recipe.width = 160;
        recipe.height = 120;
        const QByteArray closed = RadiometricJpeg::closedFileBytes(recipe);
        QImage visual(64, 48, QImage::Format_RGB32);
        visual.fill(Qt::darkGreen);
        QVERIFY(QDir().mkpath(drone + QStringLiteral("/visual")));
        QVERIFY(visual.save(drone + QStringLiteral("/DJI_0002_W.JPG"), "JPG"));
        QVERIFY(visual.save(drone + QStringLiteral("/visual/DJI_0005_W.JPG"), "JPG"));
        const QDateTime t0 = QDateTime::currentDateTime().addDays(-1);
        // Both files have the same contents; a message per file name shows that each is reported
        // by itself.
        QVERIFY(PhotoGen::writeBytes(drone + QStringLiteral("/DJI_0001_T.JPG"), closed, t0));
        QVERIFY(PhotoGen::writeBytes(drone + QStringLiteral("/DJI_0003_T.JPG"), closed, t0.addSecs(60)));
        QVERIFY(PhotoGen::writePhoto(drone + QStringLiteral("/IR_0004.bmp"), PhotoGen::PhotoSpec(), t0));
    }
    const QString out = path(QStringLiteral("drone-out/") + QString::fromLatin1(QTest::currentDataTag()));
    const QString given = input.isEmpty() ? drone : drone + QLatin1Char('/') + input;
    const Result r = run({"--png", out, given});
    QCOMPARE(r.status, status);
    // Messages about a file begin with its full path, while the one about finding no photos has
    // none, so the folder is put in front only where it belongs.
    for (const QString &line : named)
        QVERIFY2(r.err.contains(QLatin1String("pyrelle-export: ") + (line.startsWith(QLatin1String("no ")) ? QString() : drone + QLatin1Char('/')) + line),
                 qPrintable(r.err));
    // As many lines as expected and no more, so the ordinary JPEG beside them is not mentioned.
    QCOMPARE(r.err.count(QLatin1Char('\n')), named.size());
    QStringList written = QDir(out).entryList(QDir::Files);
    QStringList expected;
    for (const QString &photo : pictures)
        expected.append(QFileInfo(photo).completeBaseName() + QStringLiteral(".png"));
    QCOMPARE(written, expected);
}

// Without the option the result must be the same as with "camera". The name is taken in capitals
// too, and the value after an equals sign or as the next argument.
void TestExportRun::picturesInThePaletteAsked_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("palette");
    QTest::newRow("none given: the photo's own") << QStringList{} << int(ColourPalette::Camera);
    QTest::newRow("camera") << QStringList{"--palette", "camera"} << int(ColourPalette::Camera);
    QTest::newRow("IRON in capitals") << QStringList{"--palette", "IRON"} << int(ColourPalette::Iron);
    QTest::newRow("grey") << QStringList{"--palette=grey"} << int(ColourPalette::Grey);
    QTest::newRow("rainbow") << QStringList{"--palette", "rainbow"} << int(ColourPalette::Rainbow);
}

// Compares both parts of the picture with the palette asked for: some points of the photo and the
// colour bar beside it.
void TestExportRun::picturesInThePaletteAsked()
{
    QFETCH(QStringList, args);
    QFETCH(int, palette);
    const QString out = path(QStringLiteral("palettes/") + QString::fromLatin1(QTest::currentDataTag()));
    const Result r = run(args << QStringLiteral("--png") << out << cardPhotos.at(0));
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QImage image(QDir(out).filePath(QStringLiteral("IR_0001.png")));
    QVERIFY(!image.isNull());

    ImageFile photo{QFileInfo(cardPhotos.at(0))};
    QVERIFY(photo.load());
    const ImageFileData *data = photo.data();
    const auto choice = ColourPalette::Choice(palette);
    // Each pixel away from the shapes is its sample's colour in the palette.
    for (const QPoint p : {QPoint(300, 200), QPoint(5, 5), QPoint(319, 120), QPoint(200, 10)}) {
        // The samples are stored as signed characters. Without the cast, values of 128 and more
        // would be negative and could not serve as an index.
        const int sample = uchar(data->samples.at(p.y() * 320 + p.x()));
        // The photo's own colours are read per pixel, the other palettes by the sample's value.
        const QRgb expected = choice == ColourPalette::Camera ? data->pixelColors.at(p.y() * 320 + p.x()).rgb()
                                                              : ColourPalette::colour(choice, sample);
        // A QColor made from a QRgb ignores the alpha part, so only the colours are compared.
        QCOMPARE(QColor(image.pixel(2 * p)), QColor(expected));
    }
    // The scale beside it is drawn in the same palette.
    const QRgb barColour = ColourPalette::plateColours(*data, choice).at(55).rgb();
    int found = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 640; x < image.width(); ++x)
            found += image.pixel(x, y) == barColour;
    }
    QVERIFY2(found >= 4, qPrintable(QString::number(found)));
}

// Exports one photo twice, with and without an emissivity, and compares the photo and the scale
// separately.
void TestExportRun::pictureScaleUnderTheRunParameters()
{
    // The picture keeps its colours; its scale reads the temperatures under
    // the run's emissivity, as the figures do, so it is not the camera's.
    QImage images[2];
    const QStringList runs[2] = {{}, {"--emissivity", "0.5"}};
    for (int i = 0; i < 2; ++i) {
        const QString out = path(QStringLiteral("pictures-run-%1").arg(i));
        const Result r = run(runs[i] + QStringList{"--png", out, cardPhotos.at(0)});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // Both pictures are brought into one format, so that comparing them looks at the colours
        // and not at how the file stored them.
        images[i] = QImage(QDir(out).filePath(QStringLiteral("IR_0001.png"))).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!images[i].isNull());
    }
    QCOMPARE(images[1].copy(0, 0, 640, 480), images[0].copy(0, 0, 640, 480));
    // The part beyond column 640 holds the scale. Its width is taken from each picture, since
    // other figures may need more room.
    QVERIFY(images[1].copy(640, 0, images[1].width() - 640, 480) != images[0].copy(640, 0, images[0].width() - 640, 480));
}

// Gives no --language and expects the German report because the options file asks for it.
void TestExportRun::languageFromTheOptionsFile()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    const QString options = path(QStringLiteral("config/pyrelle/options.xml"));
    QVERIFY(QDir().mkpath(QFileInfo(options).absolutePath()));
    QFile file(options);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<options><Language>GER</Language><PreDir>/tmp</PreDir></options>\n");
    file.close();
    const QString pdf = path(QStringLiteral("by-option.pdf"));
    const Result r = run({"--report", pdf, cardPhotos.at(0)});
    // Removed right after the run and before any check can return; left in place, it would turn
    // later reports that give no language into German ones.
    QFile::remove(options);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {"-l", "1", pdf, "-"});
    QVERIFY(text.waitForFinished());
    const QString cover = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(cover.contains(QStringLiteral("Prüfbericht")) && cover.contains(QStringLiteral("Datum:")), qPrintable(cover));
}

// The measurement tools set on the camera are measured like kept shapes
// when nothing is kept for the photo, and only then; exporting writes
// nothing into the store.
void TestExportRun::cameraToolsInTheMeasurements()
{
    // A small radiometric photo of 80 x 60 that carries the measuring tools itself, used for two
    // files.
    RadiometricJpeg::Recipe recipe;
    recipe.width = 80;
    recipe.height = 60;
    QString why;
    // A spot, a box with a name after the equals sign and a line. The two without a name turn up
    // as Sp1 and Li1 in the rows below.
    QVERIFY(RadiometricJpeg::parseTools({"spot:40,30", "box:10,10,19,19=Motor", "line:0,0,79,59"}, &recipe.tools, &why));
    QVERIFY(QDir().mkpath(path(QStringLiteral("camera"))));
    const QString fresh = path(QStringLiteral("camera/IR_A.jpg"));
    const QString kept = path(QStringLiteral("camera/IR_B.jpg"));
    for (const QString &file : {fresh, kept}) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(RadiometricJpeg::fileBytes(recipe));
        // The second file gets another seed, so the two photos do not have the same contents.
        recipe.seed += 1;
    }
    ShapeStore store(path(QStringLiteral("data/pyrelle/measurements")));
    // Only the second photo has a record, with one shape of the user's. That is enough for its
    // camera tools to be left out.
    QVERIFY(store.setShapes(ShapeStore::keyOfFile(kept), {{ShapeKind::Dot, QPoint(5, 5), QPoint(5, 5), "Mine"}}));
    // Where a record for the first photo would appear if the export stored the tools it found.
    const QString freshRecord = store.folder() + '/' + QString::fromLatin1(ShapeStore::keyOfFile(fresh)) + ".json";

    const QString table = path(QStringLiteral("camera.csv"));
    const Result r = run({"--measurements", table, fresh, kept});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QStringList rows;
    for (const QByteArray &line : readAll(table).split('\n')) {
        for (const char *name : {"Sp1", "Motor", "Li1", "Mine"}) {
            // The commas on both sides make sure that the whole field is the name, not a part of
            // another one.
            if (line.contains(QByteArray(",") + name + ","))
                rows << QString::fromLatin1(line.contains("IR_A") ? "A " : "B ") + name;
        }
    }
    // Three tools from the first photo and, for the second, nothing but the kept shape, in the
    // order of the arguments.
    QCOMPARE(rows, QStringList({"A Sp1", "A Motor", "A Li1", "B Mine"}));
    QVERIFY(!QFile::exists(freshRecord));
}

// Follows the parameters of a run into the matrix, the measurements and the report, and checks how
// the options rank against files with criteria and details.
void TestExportRun::parametersReachEveryOutput()
{
    const QString photoPath = cardPhotos.at(2);   // model 5, 22.0 to 150.0 °C
    const QString table = path(QStringLiteral("findings.csv"));
    const QString out = path(QStringLiteral("findings-csv"));
    const Result r = run({"--emissivity", "0.8", "--reflected", "25", "--ambient", "20", "--unit", "c",
                          "--measurements", table, "--csv", out, photoPath});
    QVERIFY2(r.status == 0, qPrintable(r.err));

    ImageFile photo{QFileInfo(photoPath)};
    photo.setUnit(0);
    QVERIFY(photo.load());
    // The same values as on the command line, for computing the expected matrix. The ambient
    // temperature is not among them, as it does not change a temperature but only the difference
    // to it.
    ObjectParameters p;
    p.emissivity = 0.8;
    p.reflectedC = 25.0;
    QCOMPARE(readAll(QDir(out).filePath(QStringLiteral("IR_0003.csv"))), TemperatureCsv::matrix(photo.data(), 0, p));

    // The first shape, a dot, against the ambient of 20 °C.
    const QList<QByteArray> lines = readAll(table).split('\n');
    // The first row after the header. The first shape's name has no comma, so a plain split gives
    // the right fields.
    const QList<QByteArray> f = lines.at(1).split(',');
    // One field for each column of the header, empty ones included. By that header, field 3 is the
    // highest temperature, 8 the emissivity, 9 the reflected temperature, 10 the difference and 11
    // its class.
    QCOMPARE(f.size(), 15);
    QCOMPARE(f.at(8), QByteArray("0.80"));
    QCOMPARE(f.at(9), QByteArray("25.0"));
    const double high = f.at(3).toDouble();
    // The dot stands at 160,120, so its sample is in row 120 at column 160.
    const int sample = uchar(photo.data()->samples.at(120 * photo.data()->width + 160));
    // The table prints one decimal, which can be off by 0.05; the tiny addition allows for binary
    // fractions.
    QVERIFY(std::fabs(high - ObjectCorrection::sampleTable(photo.data(), p).at(sample)) <= 0.05 + 1e-9);
    // Both figures were rounded to one decimal by themselves, so their errors can add up to 0.1.
    QVERIFY(std::fabs(f.at(10).toDouble() - (high - 20.0)) <= 0.1 + 1e-9);
    const FindingCriteria criteria;
    // The class is looked up from the printed difference, with the built-in criteria.
    QCOMPARE(QString::fromUtf8(f.at(11)), criteria.name(criteria.classOf(f.at(10).toDouble(), 0)));

    // A user's criteria file that is not a table: said on stderr, the built-in one used.
    QProcessEnvironment config;
    // A configuration folder of its own for this run, so the bad criteria file does not affect
    // other runs.
    config.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("badconfig")));
    QVERIFY(QDir().mkpath(path(QStringLiteral("badconfig/pyrelle"))));
    QFile bad(path(QStringLiteral("badconfig/pyrelle/criteria.json")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("{\"classes\": 5}");
    bad.close();
    const Result withBad = run({"--ambient", "20", "--unit", "c", "--measurements", table, photoPath}, config);
    // A bad file in the user's folder is only reported. One given with --criteria is refused with
    // status 2, as the rows of exitStatus_data() show.
    QCOMPARE(withBad.status, 0);
    QVERIFY2(withBad.err.contains(QLatin1String("criteria.json refused")), qPrintable(withBad.err));
    const QList<QByteArray> again = readAll(table).split('\n').at(1).split(',');
    QCOMPARE(QString::fromUtf8(again.at(11)), criteria.name(criteria.classOf(again.at(10).toDouble(), 0)));

    // The report: the job's details and the findings on page 1, options over the details file.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    QImage logo(80, 40, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QVERIFY(logo.save(path(QStringLiteral("logo.png"))));
    QFile details(path(QStringLiteral("details.json")));
    QVERIFY(details.open(QIODevice::WriteOnly));
    // The logo is named relative to the details file. The job appears here and on the command line
    // with different texts, so the report shows which one won.
    details.write(R"({"company": "Thermo Prüf KG", "site": "Halle 3", "job": "from the file", "logo": "logo.png"})");
    details.close();
    const QString pdf = path(QStringLiteral("findings.pdf"));
    const Result report = run({"--details", path(QStringLiteral("details.json")), "--job", "J-77", "--inspector",
                               "B. Prüfer", "--ambient", "20", "--unit", "c", "--report", pdf, photoPath});
    QVERIFY2(report.status == 0, qPrintable(report.err));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {"-layout", "-f", "1", "-l", "1", pdf, "-"});
    QVERIFY(text.waitForFinished());
    const QString first = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString &expected : {QStringLiteral("Thermo Prüf KG"), QStringLiteral("Halle 3"), QStringLiteral("J-77"),
                                    QStringLiteral("B. Prüfer"), QStringLiteral("Findings"), QStringLiteral("IR_0003.bmp")})
        QVERIFY2(first.contains(expected), qPrintable(first));
    // The job from the file must be gone altogether, not printed beside the one given as an
    // option.
    QVERIFY(!first.contains(QStringLiteral("from the file")));
}

// The picture of the signature either exists or does not; everything else in the details file is
// the same.
void TestExportRun::surveyBlocksOnTheReport_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("status");
    QTest::newRow("with the options over the file") << QStringLiteral("sign.png") << 0;
    QTest::newRow("signature picture missing") << QStringLiteral("gone.png") << 2;
}

// Page 1 prints the air the photos were judged under, the options over the
// details file, with the file's other conditions; the last page the
// signature. A picture that cannot be read is named, and nothing written.
void TestExportRun::surveyBlocksOnTheReport()
{
    QFETCH(QString, picture);
    QFETCH(int, status);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    QImage sign(300, 120, QImage::Format_RGB32);
    sign.fill(Qt::darkBlue);
    QVERIFY(sign.save(path(QStringLiteral("sign.png"))));
    QFile details(path(QStringLiteral("survey.json")));
    // Truncated, because both rows write the same file.
    QVERIFY(details.open(QIODevice::WriteOnly | QIODevice::Truncate));
    details.write(QStringLiteral(R"({"indoor": 15, "outdoor": -2, "outdoorHumidity": 85,
        "conditions": {"wind": "calm", "weather": "dry for three days"},
        "signature": {"name": "B. Prüfer", "qualification": "Level 2", "date": "2026-11-30", "picture": "%1"}})")
                      .arg(picture).toUtf8());
    details.close();
    const QString pdf = path(QStringLiteral("survey.pdf"));
    // The rows also share the name of the report. Without the removal, the one from the first row
    // would make the second look as if it had written something.
    QFile::remove(pdf);
    // The indoor air is 15 degrees in the file and 21 here; the page has to print 21.0, while the
    // outdoor values come from the file.
    const Result r = run({"--details", path(QStringLiteral("survey.json")), "--indoor", "21", "--unit", "c",
                          "--language", "en", "--report", pdf, cardPhotos.at(0)});
    QCOMPARE(r.status, status);
    if (status != 0) {
        // The path is the one in the sandbox, so the picture was looked for beside the details
        // file.
        QVERIFY2(r.err.contains(path(picture)), qPrintable(r.err));
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    const auto pageText = [&pdf](int page) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
        text.waitForFinished();
        // The compatibility form takes ligatures apart into letters, so the words can be found
        // however the font set them. Spaces and line breaks are then reduced to single spaces.
        return QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
    };
    const QString first = pageText(1);
    for (const QString &expected : {QStringLiteral("Indoor air temperature: 21.0 °C"),
                                    QStringLiteral("Outdoor temperature: -2.0 °C"),
                                    QStringLiteral("Outdoor relative humidity: 85 %"), QStringLiteral("Wind: calm"),
                                    QStringLiteral("Weather in the 24 hours before: dry for three days")})
        QVERIFY2(first.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + first));
    // A condition the file does not give must not leave an empty heading on the page.
    QVERIFY2(!first.contains(QStringLiteral("Sun in")), qPrintable(first));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished());
    // The signature stands on the last page, whose number is read from the document rather than
    // assumed.
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(QString::fromUtf8(info.readAllStandardOutput()));
    QVERIFY(pages.hasMatch());
    const QString last = pageText(pages.captured(1).toInt());
    for (const QString &expected : {QStringLiteral("Signature"), QStringLiteral("Name: B. Prüfer"),
                                    QStringLiteral("Qualification: Level 2"), QStringLiteral("Date: Monday, November 30, 2026")})
        QVERIFY2(last.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + last));
}

// The window's temperature is given in the unit of the run: 95 °F is 35 °C, so the first two rows
// must lead to the same physics. The limits in the last message, -76 and 392 °F, are -60 and 200
// °C, and 393 lies just beyond.
void TestExportRun::windowReachesTheFigures_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("in C") << QStringList{"--unit", "c", "--window", "35", "--window-transmission", "0.7"} << 0 << QString();
    QTest::newRow("in F") << QStringList{"--unit", "f", "--window", "95", "--window-transmission", "0.7"} << 0 << QString();
    QTest::newRow("transmission 0") << QStringList{"--window-transmission", "0"} << 2 << "--window-transmission wants";
    QTest::newRow("transmission above 1") << QStringList{"--window-transmission", "1.5"} << 2 << "--window-transmission wants";
    QTest::newRow("window too hot in F") << QStringList{"--unit", "f", "--window", "393"} << 2
                                         << "--window wants a temperature from -76 to 392 F";
}

// An IR window given for the run is measured through, by the photo's shapes
// and by a shape with parameters of its own alike.
void TestExportRun::windowReachesTheFigures()
{
    // Two shapes cover the same area of one photo, one measured with the parameters of the photo
    // and one with its own. The window has to enter into both.
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, refusal);
    RadiometricJpeg::Recipe recipe;
    recipe.width = 80;
    recipe.height = 60;
    QVERIFY(QDir().mkpath(path(QStringLiteral("window"))));
    const QString photoPath = path(QStringLiteral("window/IR_W.jpg"));
    QFile out(photoPath);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(RadiometricJpeg::fileBytes(recipe));
    out.close();
    KeptShape own{ShapeKind::Rectangle, QPoint(0, 0), QPoint(79, 59), "Own"};
    // The flag makes the shape use its own emissivity and reflected temperature in place of the
    // photo's.
    own.ownParameters = true;
    own.parameters.emissivity = 0.8;
    own.parameters.reflectedC = 20.0;
    ShapeStore store(path(QStringLiteral("data/pyrelle/measurements")));
    QVERIFY(store.setShapes(ShapeStore::keyOfFile(photoPath),
                            {{ShapeKind::Rectangle, QPoint(0, 0), QPoint(79, 59), "Box"}, own}));
    const QString table = path(QStringLiteral("window.csv"));
    // The rows share this file, so a refused run must not find the table of an earlier one.
    QFile::remove(table);
    const Result r = run(QStringList(options) << "--measurements" << table << photoPath);
    QCOMPARE(r.status, status);
    if (status != 0) {
        QVERIFY2(r.err.contains(refusal), qPrintable(r.err));
        QVERIFY(!QFile::exists(table));
        return;
    }
    RadiometricFile photo{QFileInfo(photoPath)};
    QVERIFY(photo.load());
    const bool f = options.contains(QStringLiteral("f"));
    // Starts from what the camera stored and adds only the window, as the run does when no other
    // option is given.
    ObjectParameters window = ObjectCorrection::cameraParameters(photo.data());
    window.windowC = 35.0;
    window.windowTransmission = 0.7;
    // The shape's own parameters replace two values; the window stays, since it is a property of
    // the run.
    ObjectParameters ownWindow = window;
    ownWindow.emissivity = 0.8;
    ownWindow.reflectedC = 20.0;
    // Computes the expected figure from the raw values. Both rectangles reach from 0,0 to 79,59
    // and so cover the whole photo, which makes its highest temperature theirs.
    const auto high = [&photo, f](const ObjectParameters &p) {
        const QVector<double> c = PlanckCalibration(photo.data()->radiometric.camera, p)
                                      .celsius(photo.data()->radiometric.rawValues);
        const double h = *std::max_element(c.constBegin(), c.constEnd());
        // Converted after the maximum was taken and then rounded to one decimal, like the table.
        return QString::number(f ? h * 1.8 + 32 : h, 'f', 1);
    };
    QStringList highs;
    for (const QByteArray &line : readAll(table).split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char(','));
        // The header and the empty last line drop out here, as neither has one of the two names in
        // its second field.
        if (fields.size() > 3 && (fields.at(1) == QLatin1String("Box") || fields.at(1) == QLatin1String("Own")))
            highs << fields.at(3);
    }
    QCOMPARE(highs, QStringList({high(window), high(ownWindow)}));
    // Makes sure that the window changes the result at all; otherwise the comparison above would
    // also hold for a run that ignored it.
    QVERIFY(high(window) != high(ObjectCorrection::cameraParameters(photo.data())));
}

// The same air by three ways: as options in either unit, from a file that is always in Celsius,
// and from both, with the file wrong on purpose.
void TestExportRun::conditionsReachTheMeasurements_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("given");   // options, details, or both: the options then win
    QTest::newRow("options in C") << "c" << "options";
    QTest::newRow("options in F") << "f" << "options";
    QTest::newRow("details file in C, run in F") << "f" << "details";
    QTest::newRow("options over the details file") << "c" << "both";
}

// Chooses the air around the measured temperature of a dot, so that the expected risk and factor
// are known without repeating the program's formulas.
void TestExportRun::conditionsReachTheMeasurements()
{
    QFETCH(QString, unit);
    QFETCH(QString, given);
    const QString photoPath = cardPhotos.at(0);
    ImageFile photo{QFileInfo(photoPath)};
    photo.setUnit(0);
    QVERIFY(photo.load());
    // A dot covers a single sample, so its lowest temperature is also its highest and its average.
    const double dotC = MeasurementCsv::measure(photo.data(), 0, shapes.at(0)).low;
    // Air at 80 % is at its mould temperature and above its dew point: 1 K
    // above the dot, the dot is at mould risk; 4 K below it outdoors, the
    // dot's f_Rsi is 4/5.
    const bool f = unit == QLatin1String("f");
    // Six decimals, because the result depends on differences of a few degrees and one decimal
    // could shift the factor.
    const auto inUnit = [f](double c) { return QString::number(f ? c * 1.8 + 32 : c, 'f', 6); };
    QStringList args{"--unit", unit};
    if (given != QLatin1String("details"))
        args << "--indoor" << inUnit(dotC + 1.0) << "--indoor-humidity" << "80" << "--outdoor" << inUnit(dotC - 4.0);
    if (given != QLatin1String("options")) {
        // Degrees Celsius in the file, whatever the run's unit; wrong ones where the options win.
        const bool wrong = given == QLatin1String("both");
        QFile details(path(QStringLiteral("air.json")));
        QVERIFY(details.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // In the row with both, the file says 10 K above the dot, 30 % and 20 K below it. These
        // values would give another factor and risk, so the expected result shows that none of
        // them was used.
        details.write(QStringLiteral(R"({"indoor": %1, "indoorHumidity": %2, "outdoor": %3})")
                          .arg(dotC + (wrong ? 10.0 : 1.0)).arg(wrong ? 30 : 80).arg(dotC - (wrong ? 20.0 : 4.0))
                          .toUtf8());
        details.close();
        args << "--details" << path(QStringLiteral("air.json"));
    }
    const QString table = path(QStringLiteral("air.csv"));
    const Result r = run(args << "--measurements" << table << photoPath);
    QVERIFY2(r.status == 0 && r.err.isEmpty(), qPrintable(r.err));
    const QList<QByteArray> fields = readAll(table).split('\n').at(1).split(',');
    QCOMPARE(fields.at(1), QByteArray("S1"));
    // The last two columns, frsi and risk. The factor is (dot - outdoor) / (indoor - outdoor) = 4
    // / 5.
    QCOMPARE(fields.mid(13), QList<QByteArray>({"0.80", "mould"}));

    // No factor when the air indoors is no warmer than outdoors: said, the run goes on.
    const Result same = run({"--indoor", "20", "--outdoor", "20", "--indoor-humidity", "50", "--measurements", table,
                             photoPath});
    QCOMPARE(same.status, 0);
    QVERIFY2(same.err.contains(QLatin1String("No temperature factor")), qPrintable(same.err));
    // The field stays empty; a 0 would read as a measured factor.
    QCOMPARE(readAll(table).split('\n').at(1).split(',').at(13), QByteArray());
}

// Keeps a note with a photo and looks for it in each output: as an arrow in the picture, as text
// in the report and not at all in the measurements.
void TestExportRun::notesInThePictureAndTheReport()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    const QString photoPath = cardPhotos.at(1);
    ShapeStore store(path(QStringLiteral("data/pyrelle/measurements")));
    KeptPhoto kept;
    // Both points have the column 60 and the rows 200 and 120, so the arrow between them is
    // vertical and half way along it is at row 160.
    kept.notes = {{QPoint(60, 200), QPoint(60, 120), QStringLiteral("Lose Klemme")}};
    QVERIFY(store.setPhoto(ShapeStore::keyOfFile(photoPath), kept));

    const QString out = path(QStringLiteral("note-pictures"));
    const QString pdf = path(QStringLiteral("note-report.pdf"));
    const QString table = path(QStringLiteral("note-measurements.csv"));
    const Result r = run({"--png", out, "--report", pdf, "--measurements", table, photoPath});
    QVERIFY2(r.status == 0, qPrintable(r.err));

    // Twice enlarged: the arrow half way along in the shapes' red, its dark
    // halo beside it, where the photo's own colour was.
    const QImage image = QImage(QDir(out).filePath(QFileInfo(photoPath).completeBaseName() + ".png"))
                             .convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    ImageFile photo{QFileInfo(photoPath)};
    QVERIFY(photo.load());
    // 121,321 lies inside the block that the photo's pixel 60,160 takes in the enlarged picture.
    const QPoint middle(2 * 60 + 1, 2 * 160 + 1);
    const QRgb own = photo.data()->pixelColors.at(160 * photo.data()->width + 60).rgb();
    const QRgb arrow = image.pixel(middle);
    // The pixel must differ from the photo's own colour and be clearly red. The ranges leave room
    // for smoothed edges.
    QVERIFY2(arrow != own && qRed(arrow) > 200 && qGreen(arrow) < 60 && qBlue(arrow) < 60,
             qPrintable(QString::number(arrow, 16)));
    // Two pixels to each side of the line, where the dark outline keeps it visible on bright and
    // dark photos alike.
    for (const QPoint side : {QPoint(-2, 0), QPoint(2, 0)})
        QVERIFY2(qGray(image.pixel(middle + side)) < 40, qPrintable(QString::number(image.pixel(middle + side), 16)));

    // The report carries the text once, as text; the measurements never.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, "-"});
    QVERIFY(text.waitForFinished());
    QCOMPARE(QString::fromUtf8(text.readAllStandardOutput()).count(QStringLiteral("Lose Klemme")), 1);
    QVERIFY(!readAll(table).contains("Lose Klemme"));
}

// Rows for each alarm alone, for all of them in Fahrenheit and for missing conditions. 68 °F and
// 23 °F are the 20 °C and -5 °C of the other rows, so all can be checked against one set of
// values.
void TestExportRun::alarmsInThePictures_data()
{
    QTest::addColumn<QStringList>("alarms");
    QTest::addColumn<QStringList>("air");
    QTest::addColumn<int>("kinds");       // the kinds that flag, as Alarms bits: 1 dew point, 2 mould, 4 insulation
    QTest::addColumn<QString>("notice");  // on stderr; empty: none

    const QStringList winter{"--indoor", "20", "--indoor-humidity", "60", "--outdoor", "-5"};
    QTest::newRow("dew point") << QStringList{"--alarm", "dewpoint"} << winter << 1 << QString();
    QTest::newRow("mould") << QStringList{"--alarm", "mould"} << winter << 2 << QString();
    QTest::newRow("insulation") << QStringList{"--alarm", "insulation"} << winter << 4 << QString();
    QTest::newRow("all three, in F")
        << QStringList{"--alarm", "insulation,mould", "--alarm", "dewpoint", "--unit", "f"}
        << QStringList{"--indoor", "68", "--indoor-humidity", "60", "--outdoor", "23"} << 7 << QString();
    QTest::newRow("no conditions") << QStringList{"--alarm", "dewpoint,insulation"} << QStringList() << 0
                                   << QStringLiteral("No Dew Point alarm");
    // Of the two alarms asked for, only insulation needs the air outdoors. It is reported as left
    // out, and mould is still drawn.
    QTest::newRow("insulation without outdoor") << QStringList{"--alarm", "insulation,mould"}
                                                << QStringList{"--indoor", "20", "--indoor-humidity", "60"} << 2
                                                << QStringLiteral("No Insulation alarm");
}

// Computes for each pixel the colour it must have from its temperature and the formulas, and
// compares this with the picture.
void TestExportRun::alarmsInThePictures()
{
    QFETCH(QStringList, alarms);
    QFETCH(QStringList, air);
    QFETCH(int, kinds);
    QFETCH(QString, notice);
    // One generated wall serves all rows and is written by whichever runs first.
    const QString wall = path(QStringLiteral("wall/IR_wall.bmp"));
    if (!QFileInfo::exists(wall))
        QVERIFY(PhotoGen::writePhoto(wall, PhotoGen::wallScene()));
    const QString out = path(QStringLiteral("alarms/") + QString::fromLatin1(QTest::currentDataTag()));
    const Result r = run(QStringList{"--png", out} + alarms + air + QStringList{wall});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(notice.isEmpty() ? r.err.isEmpty() : r.err.contains(notice), qPrintable(r.err));
    const QImage image(QDir(out).filePath(QStringLiteral("IR_wall.png")));
    QVERIFY(!image.isNull());

    // Each pixel of the top two thirds (the legend sits in the bottom left)
    // in the colour of its most severe alarm by the formulas, else its own.
    ImageFile photo{QFileInfo(wall)};
    QVERIFY(photo.load());
    const ImageFileData *data = photo.data();
    Conditions c;
    c.indoorC = 20;
    c.indoorHumidity = 60;
    c.outdoorC = -5;
    // The dew point alarm starts a margin above the dew point itself, while the limit for mould is
    // used as it is.
    const double dew = BuildingPhysics::dewPointC(c) + BuildingPhysics::DefaultMarginK;
    const double mould = BuildingPhysics::mouldC(c);
    int flagged = 0;
    // 160 of the 240 rows of the photo.
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 320; ++x) {
            const double t = data->celsius.at(y * 320 + x);
            QRgb expected = data->pixelColors.at(y * 320 + x).rgb();
            // The three checks run from the mildest to the most severe alarm, and each overwrites
            // the colour set before it. A pixel that meets all three therefore ends in the colour
            // for the dew point.
            if ((kinds & 4) && BuildingPhysics::temperatureFactor(t, c) < BuildingPhysics::InsulationLimit)
                expected = qRgb(255, 80, 220);
            if ((kinds & 2) && t <= mould)
                expected = qRgb(60, 220, 60);
            if ((kinds & 1) && t <= dew)
                expected = qRgb(0, 170, 255);
            flagged += expected != data->pixelColors.at(y * 320 + x).rgb();
            // One pixel of each doubled block is compared. The first difference ends the test, as
            // QFAIL returns from the function.
            if (image.pixel(2 * x, 2 * y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 at %3 °C: %4, expected %5").arg(x).arg(y).arg(t)
                                     .arg(image.pixel(2 * x, 2 * y), 8, 16).arg(expected, 8, 16)));
        }
    }
    // At least one pixel must be flagged when an alarm is active. Otherwise a scene without cold
    // places would pass with a program that draws no alarms at all.
    QCOMPARE(flagged > 0, kinds != 0);
}

// Reads the photo's page of the report and compares the share of flagged area in each shape with a
// count over the same samples.
void TestExportRun::alarmsInTheReport()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    // A photo of the wall with the corner and the warm wall kept as shapes.
    PhotoGen::PhotoSpec recipe = PhotoGen::wallScene();
    // The photo itself is in Fahrenheit and the run in Celsius, so mixing up the two units would
    // show in the figures.
    recipe.unitFlag = 1;
    const QString wall = path(QStringLiteral("wallreport/IR_corner.bmp"));
    QVERIFY(PhotoGen::writePhoto(wall, recipe));
    // One shape in the cold corner and one on the warm wall, so that a share above zero and one
    // without risk can both be seen.
    const QVector<KeptShape> kept = {{ShapeKind::Rectangle, QPoint(0, 0), QPoint(79, 59), QStringLiteral("corner")},
                                     {ShapeKind::Rectangle, QPoint(250, 180), QPoint(300, 220), QStringLiteral("wall")}};
    ShapeStore store(path(QStringLiteral("data/pyrelle/measurements")));
    QVERIFY(store.setShapes(ShapeStore::keyOfFile(wall), kept));

    const QString pdf = path(QStringLiteral("wallreport/report.pdf"));
    const Result r = run({"--report", pdf, "--alarm", "mould", "--unit", "c", "--indoor", "20", "--indoor-humidity", "60",
                          "--outdoor", "-5", wall});
    QVERIFY2(r.status == 0 && r.err.isEmpty(), qPrintable(r.err));
    QProcess text;
    // Page 1 is the cover, page 2 the only photo.
    text.start(QStringLiteral("pdftotext"), {"-f", "2", "-l", "2", pdf, "-"});
    QVERIFY(text.waitForFinished());
    // The PDF sets "fl" as one ligature.
    const QString t = QString::fromUtf8(text.readAllStandardOutput()).simplified()
                          .replace(QChar(0xFB02), QStringLiteral("fl"));

    ImageFile photo{QFileInfo(wall)};
    QVERIFY(photo.load());
    Conditions c;
    c.indoorC = 20;
    c.indoorHumidity = 60;
    c.outdoorC = -5;
    for (const KeptShape &shape : kept) {
        int count = 0;
        int flagged = 0;
        // Gives the area of a shape as horizontal pieces, one row each, with both ends belonging
        // to it; hence the <= in the inner loop.
        for (const ShapeGeometry::Span &span : ShapeGeometry::spans(shape.kind, shape.start, shape.end, QSize(320, 240))) {
            for (int x = span.x0; x <= span.x1; ++x) {
                ++count;
                flagged += photo.data()->celsius.at(span.y * 320 + x) <= BuildingPhysics::mouldC(c);
            }
        }
        // Flagged samples as a percentage of all samples in the shape, rounded to one decimal as
        // the report prints it.
        const QString share = QString::number(100.0 * flagged / count, 'f', 1);
        QVERIFY2(t.contains(QStringLiteral("%1: lowest f_Rsi").arg(shape.name)), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("flagged %1 %").arg(share)), qPrintable(share + QStringLiteral(" in ") + t));
    }
    // The corner at 12.3 °C: below the f_Rsi of 0.70 (12.5 °C), above the dew point (12.0 °C).
    QVERIFY2(t.contains(QStringLiteral("corner: lowest f_Rsi 0.69, risk: Mould, flagged")), qPrintable(t));
}

// Creates a QCoreApplication, so the tests need no window system; the images they read do not
// require one.
QTEST_GUILESS_MAIN(TestExportRun)
void TestExportRun::picturesInAView_data()
{
    // The view as given on the command line and whether the photo contains a visual picture
    // besides the thermal one.
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("visualPhoto");
    QTest::newRow("thermal") << "thermal" << true;
    QTest::newRow("visual") << "visual" << true;
    QTest::newRow("blend") << "blend" << true;
    QTest::newRow("picture in picture") << "pip" << true;
    QTest::newRow("edges, named in capitals") << "EDGES" << true;
    QTest::newRow("no visual photo: thermal, with a note") << "blend" << false;
}

// The picture of a photo in each view, at the alignment kept for it: the
// thermal picture's area as the viewer composes it, each pixel twice as
// wide and high, the scale beside it as ever.
void TestExportRun::picturesInAView()
{
    // Repeats in the test what the command should do: it loads the photo, applies the kept
    // alignment, composes the view and compares the result with the picture written.
    QFETCH(QString, view);
    QFETCH(bool, visualPhoto);
    RadiometricJpeg::Recipe recipe;
    recipe.width = 80;
    recipe.height = 60;
    recipe.visual = visualPhoto;
    recipe.visualPng = true;
    recipe.visualWidth = 200;
    recipe.visualHeight = 150;
    recipe.pip = true;
    recipe.real2IR = 1.6;
    recipe.pipX1 = 20;
    recipe.pipX2 = 59;
    recipe.pipY1 = 15;
    recipe.pipY2 = 44;
    // Photos with and without a visual picture lie in separate folders, so the rows of each kind
    // can share one file.
    const QString folder = path(QStringLiteral("views-%1").arg(visualPhoto));
    const QString photo = folder + QStringLiteral("/IR_0001.jpg");
    if (!QFileInfo::exists(photo)) {
        QVERIFY(QDir().mkpath(folder));
        QFile out(photo);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(RadiometricJpeg::fileBytes(recipe));
    }
    // The extra brackets matter: without them the line would declare a function instead of an
    // object.
    RadiometricFile record((QFileInfo(photo)));
    QVERIFY(record.load());
    const ImageFileData *data = record.data();
    // Moved and scaled by hand, kept with the photo.
    KeptPhoto kept;
    // The flag puts this alignment in place of the one in the photo. It starts as a copy of that
    // one, and the scale and both offsets are changed, so a run that ignored the record would draw
    // the visual picture in another place.
    kept.ownAlignment = true;
    kept.alignment = data->radiometric.pip;
    kept.alignment.real2IR = 1.5;
    kept.alignment.offsetX = 9;
    kept.alignment.offsetY = -4;
    ShapeStore store(path(QStringLiteral("data/pyrelle/measurements")));
    QVERIFY(store.setPhoto(ShapeStore::keyOfFile(photo), kept));

    // The name of the row with its spaces replaced, giving each view a folder of its own.
    const QString out = path(QStringLiteral("view-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    const Result r = run({"--view", view, "--png", out, photo});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The note is expected exactly when a view needs the visual picture and the photo has none;
    // asking for the thermal view is no reason for it.
    QCOMPARE(r.err.contains(QStringLiteral("no visual photo, so the picture is drawn as thermal")),
             !visualPhoto && view != QLatin1String("thermal"));
    const QImage written = QImage(out + QStringLiteral("/IR_0001.png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!written.isNull());

    VisualComposer::View chosen = VisualComposer::Thermal;
    // The name is put in lower case here, while the command got it as the row has it.
    QVERIFY(VisualComposer::viewFromName(view.toLower(), &chosen));
    const PicturePainter thermal(data, record.unit() == 0 ? 0 : 1);
    VisualComposer composer;
    // Chooses between the alignment in the photo and the kept one, and composes at the size of the
    // thermal picture.
    composer.setPhoto(data->radiometric.visualPicture, VisualAlignment::inForce(data->radiometric.pip, kept),
                      QSize(80, 60));
    const QImage expected = composer.compose(thermal.picture().convertToFormat(QImage::Format_RGB32), chosen);
    QCOMPARE(expected.size(), QSize(80, 60));
    // Twice the 60 rows; the thermal area is 160 columns wide and the scale lies beyond it.
    QCOMPARE(written.height(), 120);
    QVERIFY(written.width() > 160);
    int differing = 0;
    for (int y = 0; y < 60; ++y) {
        // Compares the first pixel of each doubled block and counts the differences, so one check
        // covers the whole area.
        for (int x = 0; x < 80; ++x)
            differing += written.pixel(2 * x, 2 * y) != expected.pixel(x, y) ? 1 : 0;
    }
    QCOMPARE(differing, 0);
    if (visualPhoto && chosen != VisualComposer::Thermal) {
        // Not the thermal picture: the view is drawn.
        QVERIFY(expected != thermal.picture().convertToFormat(QImage::Format_RGB32));
    }
}

#include "tst_exportrun.moc"

// Rows with a range given in either unit and with one found from the photos, each also under
// another emissivity. 86 and 194 °F are 30 and 90 °C. For the common range the two limits are left
// at 0 and computed in the test.
void TestExportRun::picturesAtOneSpan_data()
{
    QTest::addColumn<QStringList>("span");
    QTest::addColumn<bool>("common");
    QTest::addColumn<double>("lowC");
    QTest::addColumn<double>("highC");
    QTest::addColumn<double>("emissivity");   // NaN: the camera's
    // Not a number marks the rows without --emissivity. It cannot be compared with ==, so the test
    // asks std::isnan().
    const double camera = std::nan("");
    QTest::newRow("common") << QStringList{"--span", "common"} << true << 0.0 << 0.0 << camera;
    QTest::newRow("given") << QStringList{"--span", "30:90"} << false << 30.0 << 90.0 << camera;
    QTest::newRow("given in F") << QStringList{"--unit", "f", "--span", "86:194"} << false << 30.0 << 90.0 << camera;
    // Each pixel's colour is that of its temperature under the run's parameters.
    QTest::newRow("given, emissivity 0.5")
        << QStringList{"--emissivity", "0.5", "--span", "30:90"} << false << 30.0 << 90.0 << 0.5;
    // The common range is that of the temperatures the pictures show.
    QTest::newRow("common, emissivity 0.5")
        << QStringList{"--emissivity", "0.5", "--span", "common"} << true << 0.0 << 0.0 << 0.5;
}

// Exports all photos of the card with one range and checks that a pixel's colour follows from its
// temperature alone, whichever photo it is in.
void TestExportRun::picturesAtOneSpan()
{
    QFETCH(QStringList, span);
    QFETCH(bool, common);
    QFETCH(double, lowC);
    QFETCH(double, highC);
    QFETCH(double, emissivity);
    const QString out = path(QStringLiteral("span-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    const QString pdf = out + QStringLiteral(".pdf");
    const Result r = run(span + QStringList{"--png", out, "--report", pdf} + cardPhotos);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY(QFileInfo(pdf).size() > 0);

    QVector<ImageFile *> photos;
    for (const QString &file : qAsConst(cardPhotos)) {
        photos.append(new ImageFile(QFileInfo(file)));
        QVERIFY(photos.last()->load());
    }
    if (common) {
        // The range that holds every photo's own.
        lowC = 1e9;
        highC = -1e9;
        for (ImageFile *photo : qAsConst(photos)) {
            double low = 0.0;
            double high = 0.0;
            ObjectParameters parameters = ObjectCorrection::cameraParameters(photo->data());
            if (!std::isnan(emissivity))
                parameters.emissivity = emissivity;
            // The range is asked for under the parameters of the run, as another emissivity moves
            // the temperatures and with them the limits.
            QVERIFY(PictureSpan::rangeOf(photo->data(), parameters, &low, &high));
            lowC = std::min(lowC, low);
            highC = std::max(highC, high);
        }
    }
    // One temperature, one colour, in every picture: a pixel's colour is the
    // palette entry its temperature takes within the span.
    for (int i = 0; i < photos.size(); ++i) {
        const ImageFileData *data = photos.at(i)->data();
        ObjectParameters parameters = ObjectCorrection::cameraParameters(data);
        if (!std::isnan(emissivity))
            parameters.emissivity = emissivity;
        // The temperature for each possible sample value, so a pixel needs only a lookup.
        const QVector<double> celsius = ObjectCorrection::sampleTable(data, parameters);
        const QImage image(QDir(out).filePath(QFileInfo(cardPhotos.at(i)).completeBaseName() + QStringLiteral(".png")));
        QVERIFY(!image.isNull());
        for (const QPoint p : {QPoint(300, 200), QPoint(5, 5), QPoint(319, 120), QPoint(200, 10)}) {
            const int sample = uchar(data->samples.at(p.y() * data->width + p.x()));
            // Where the temperature lies in the range: 0 at the lower limit, 1 at the upper, and
            // outside that for temperatures beyond it.
            const double at = (celsius.at(sample) - lowC) / (highC - lowC);
            // With 30 to 90 °C, 60 °C gives 127.5 and rounds to 128. 95 °C gives 276 and is held
            // at 255, so everything hotter than the range takes its last colour.
            const int entry = qBound(0, int(std::lround(255.0 * at)), 255);
            // The palette is stored with the hottest colour first, so entry 128 is read at index
            // 127 and the upper limit at index 0.
            const QRgb expected = data->paletteColors.at(255 - entry).rgb();
            QVERIFY2(image.pixel(2 * p) == expected,
                     qPrintable(QStringLiteral("%1 at %2,%3: %4, expected %5").arg(cardPhotos.at(i)).arg(p.x()).arg(p.y())
                                    .arg(image.pixel(2 * p), 8, 16).arg(expected, 8, 16)));
        }
    }
    qDeleteAll(photos);
}
