/*
 * Drives the survey report dialog with Qt Test, partly through a scripted viewer's inspection
 * report action and partly by building the dialog directly. Fake photos, a listing and a shape
 * store are set up once under a temporary directory and shared by the tests. A test that goes
 * through the viewer puts its answers in the fixture's fields and triggers the action, then a
 * callback copies them into the dialog. What comes out is judged by the viewer's messages and by
 * the PDF, turned back into text or a picture with the poppler tools. Because the store, the
 * photos and the viewer outlive a test, whatever a test changes there has to be put back.
 */
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QUndoStack>
#include <QtTest>

#include "colourpalette.h"
#include "alarms.h"
#include "fakeimagefile.h"
#include "imagefiledata.h"
#include "imageviewer.h"
#include "surveyreportdialog.h"
#include "ipictora.h"
#include "scriptedviewer.h"
#include "shapestore.h"
#include "testutils.h"
#include "thermalpicture.h"
#include "vieweractions.h"
#include "viewerphoto.h"

namespace {

// A 32 x 24 photo, left half at sample 40, right half at `hot`, on the
// line from 20.0 to 80.0 °C; raw tells it apart in the store.
void fillRecord(FakeImageFile &file, const QByteArray &raw, int hot)
{
    // Sample s is read as 20 + 60 * s / 255 °C, so the left half at 40 is 29.4 °C and a right half
    // at 200 is 67.1 °C. The expected f_Rsi and alarm figures further down rest on this.
    ViewerPhoto photo;
    photo.sampleAt = [hot](int x, int) { return x < ViewerPhoto::Width / 2 ? 40 : hot; };
    photo.highTenths = 800;
    photo.raw = raw;
    photo.fill(file);
}

// The program's listing, as the reader plug-in hands it out.
class FakeListing : public QObject, public IPictora
{
    Q_OBJECT
    Q_INTERFACES(IPictora)

public:
    // Borrowed pointers: the fixture owns the photos, and the listing deletes none of them.
    QList<IImageFile *> photos;
    QObject *object() override { return this; }
    bool setFolder(const QString &, bool) override { return true; }
    QList<IImageFile *> files() const override { return photos; }
    // value() gives a null pointer for an index out of range, where at() would assert.
    IImageFile *file(int index) const override { return photos.value(index); }
};

// Runs pdftotext with "-" as its output, so the text arrives on standard output and no file is
// left behind. A program that cannot start or does not end within QProcess's default 30 seconds
// gives an empty string, which then fails the caller's search for a text.
QString pdfText(const QString &path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!text.waitForFinished())
        return QString();
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace

// Qt Test runs the private slots in the order declared here: initTestCase() once, then init()
// before each test and again before each row of a _data() table. The details file, the shape store
// and the viewer's state carry over from one test to the next.
class TestSurveyReportDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void reportOfTheFolder_data();
    void reportOfTheFolder();
    void cancelLeavesNoFile();
    void picturesInTheViewersPalette();
    void detailsAreRemembered();
    void surveyBlocksAreRemembered_data();
    void surveyBlocksAreRemembered();
    void surveyBlocksInTheReport();
    void refusedWithAMessage_data();
    void refusedWithAMessage();
    void okRefusesBadConditions_data();
    void okRefusesBadConditions();
    void fitsALaptopScreen();
    void cameraToolsCountAsShapes();
    void alarmsOnReachTheReport();

private:
    // Declared first and so destroyed last, after the viewer and the photos whose paths lie in it.
    QTemporaryDir dir;
    QScopedPointer<FakeImageFile> first;    // on show, with a shape
    QScopedPointer<FakeImageFile> second;   // same folder, no shapes
    QScopedPointer<FakeImageFile> third;    // same folder, a kept shape
    QScopedPointer<FakeImageFile> elsewhere;
    // Declared before the viewer, which gets its address: members go in reverse order, so the
    // viewer is gone before the listing and the photos are.
    FakeListing listing;
    QScopedPointer<ScriptedViewer> viewer;
    // The report dialog's answers, and what it offers.
    QString company;
    // Full path for the dialog's logo field; empty means a report without a logo.
    QString logoPath;
    bool shapesOnly = false;
    // Written by the callback rather than read by it: the label of the "all photos" choice as the
    // dialog last showed it, with the number of photos at its end.
    QString allPhotosText;
    // Fills in more of the dialog, when set.
    std::function<void(SurveyReportDialog &)> moreAnswers;
};

// The data and config directories are redirected before the store or the viewer is first used, so
// that the tests work on files of their own and leave those of the user running them alone.
void TestSurveyReportDialog::initTestCase()
{
    QVERIFY(dir.isValid());
    TestUtils::useOwnDataHome();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    const QString card = dir.filePath(QStringLiteral("card"));
    first.reset(new FakeImageFile(QFileInfo(card + QStringLiteral("/IR_0001.bmp"))));
    second.reset(new FakeImageFile(QFileInfo(card + QStringLiteral("/IR_0002.bmp"))));
    third.reset(new FakeImageFile(QFileInfo(card + QStringLiteral("/IR_0003.bmp"))));
    elsewhere.reset(new FakeImageFile(QFileInfo(dir.filePath(QStringLiteral("other/IR_0009.bmp")))));
    // The raw bytes differ from photo to photo because the store's key is made from them; two
    // photos with the same bytes would share their shapes and notes.
    fillRecord(*first, "photo one", 200);
    fillRecord(*second, "photo two", 120);
    fillRecord(*third, "photo three", 250);
    fillRecord(*elsewhere, "photo elsewhere", 90);
    // Columns 10 to 24 and rows 4 to 20, across the border between the halves at column 16: 6 cold
    // columns (10 to 15) and 9 hot ones.
    const KeptShape box{ShapeKind::Rectangle, QPoint(10, 4), QPoint(24, 20), QStringLiteral("S1")};
    QVERIFY(ShapeStore().setShapes(ShapeStore::keyOf(first->record.raw), {box}));
    QVERIFY(ShapeStore().setShapes(ShapeStore::keyOf(third->record.raw), {box}));
    // The listing mixes in a photo of another folder and is not in name order, so the dialog has
    // to pick out the shown photo's folder itself.
    listing.photos = {third.data(), elsewhere.data(), second.data(), first.data()};
    viewer.reset(new ScriptedViewer);
    // Plays the user's part each time the viewer asks for the report dialog. The fields are read
    // when the dialog opens, so a test has to set them before it triggers the action.
    viewer->reportAnswer = [this](SurveyReportDialog &dialog) {
        dialog.company->setText(company);
        dialog.logo->setText(logoPath);
        dialog.photosWithShapes->setChecked(shapesOnly);
        allPhotosText = dialog.allPhotos->text();
        // Runs after the common answers, so a test's own callback can overrule them.
        if (moreAnswers)
            moreAnswers(dialog);
        return true;
    };
    viewer->resize(320, 240);
    viewer->setPhotoCollection(&listing);
    // The photo on show decides which folder the report covers and, in the dialog, the unit of the
    // temperatures.
    viewer->setImageFile(first.data());
    QVERIFY(viewer->hasTemperatures());
}

// Puts the answers back to a report with no company and no logo, for all photos. The viewer's
// savePath is not reset here: each test that triggers the action sets its own.
void TestSurveyReportDialog::init()
{
    viewer->messages.clear();
    company.clear();
    logoPath.clear();
    shapesOnly = false;
    moreAnswers = nullptr;
}

// Photo 1 and photo 3 have the stored shape S1, photo 2 has none, and photo 9 lies in another
// folder and so is absent in each row. The last row gives photo 2 a note, which is enough to bring
// it back among the photos with shapes.
void TestSurveyReportDialog::reportOfTheFolder_data()
{
    QTest::addColumn<bool>("onlyWithShapes");
    QTest::addColumn<bool>("noteOnSecond");   // the photo without shapes gets a note, and no shape
    QTest::addColumn<QStringList>("photos");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("all photos of the folder")
        << false << false << QStringList{"IR_0001.bmp", "IR_0002.bmp", "IR_0003.bmp"} << QStringList{"IR_0009.bmp"};
    QTest::newRow("only with shapes")
        << true << false << QStringList{"IR_0001.bmp", "IR_0003.bmp"} << QStringList{"IR_0002.bmp", "IR_0009.bmp"};
    QTest::newRow("only with shapes, a note alone counts")
        << true << true << QStringList{"IR_0001.bmp", "IR_0002.bmp", "IR_0003.bmp"} << QStringList{"IR_0009.bmp"};
}

void TestSurveyReportDialog::reportOfTheFolder()
{
    QFETCH(bool, onlyWithShapes);
    QFETCH(bool, noteOnSecond);
    QFETCH(QStringList, photos);
    QFETCH(QStringList, absent);
    // Named after the row, so each row writes a PDF of its own and cannot pass on the file of an
    // earlier one.
    const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
    viewer->savePath = pdf;
    company = QStringLiteral("Acme Thermography");
    shapesOnly = onlyWithShapes;
    const QByteArray secondKey = ShapeStore::keyOf(second->record.raw);
    // Kept whole, so that putting it back also removes the note.
    const KeptPhoto before = ShapeStore().photo(secondKey);
    if (noteOnSecond) {
        KeptPhoto noted = before;
        noted.notes = {KeptNote{QPoint(20, 12), QPoint(4, 4), QStringLiteral("loose joint")}};
        QVERIFY(ShapeStore().setPhoto(secondKey, noted));
    }
    QVERIFY(viewer->actions()->inspectionReport->isEnabled());
    // The report is written by the time trigger() returns: the message and the file are checked
    // straight after it, with no event loop in between.
    viewer->actions()->inspectionReport->trigger();
    // Put back before the outcome is checked. A failing QCOMPARE returns from the function at
    // once, and the note would then stay in the store for the tests that follow.
    if (noteOnSecond)
        QVERIFY(ShapeStore().setPhoto(secondKey, before));
    QCOMPARE(viewer->messages, QStringList{QStringLiteral("ok: The inspection report was written.")});
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    // The listed photos of the shown one's folder, not those of another folder.
    QVERIFY2(allPhotosText.endsWith(QLatin1String("(3)")), qPrintable(allPhotosText));

    // Placed after the checks on the message, the file's head and the label, so those still count
    // on a machine without pdftotext.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QLatin1String("Acme Thermography")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("Photos:")), qPrintable(text));
    // The day as the command line prints it: the long form, four-digit year.
    const QString today = QLocale(QLocale::English, QLocale::UnitedStates)
                              .toString(QDate::currentDate(), QStringLiteral("dddd, MMMM d, yyyy"));
    QVERIFY2(text.contains(today), qPrintable(today + QStringLiteral(" missing in:\n") + text));
    for (const QString &name : photos)
        QVERIFY2(text.contains(name), qPrintable(name + QStringLiteral(" missing:\n") + text));
    for (const QString &name : absent)
        QVERIFY2(!text.contains(name), qPrintable(name + QStringLiteral(" is in:\n") + text));
}

void TestSurveyReportDialog::picturesInTheViewersPalette()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("poppler-utils are not installed");
    const QString pdf = dir.filePath(QStringLiteral("rainbow.pdf"));
    viewer->savePath = pdf;
    viewer->actions()->paletteRainbow->trigger();
    viewer->actions()->inspectionReport->trigger();
    // Back to the camera's palette before the checks, since the viewer is shared and a failed
    // check would leave the rainbow on for later tests.
    viewer->actions()->paletteCamera->trigger();
    QCOMPARE(viewer->messages, QStringList{QStringLiteral("ok: The inspection report was written.")});

    // The first photo's page: its left half, sample 40, in the rainbow's
    // colour 40, not in the photo's own grey.
    const QString prefix = dir.filePath(QStringLiteral("rainbow-page"));
    QProcess render;
    // Renders page 2 alone, -f and -l being the first and last page, at 50 dpi to keep the pixel
    // count low. The left half is at sample 40 in all the fixture's photos, so the check does not
    // depend on which of them comes first.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                              QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                              QStringLiteral("2"), pdf, prefix});
    QVERIFY(render.waitForFinished(60000));
    // pdftoppm adds the page number to the prefix, with as many digits as it sees fit, so the file
    // is found by pattern.
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("rainbow-page*.png")});
    QCOMPARE(pages.size(), 1);
    const QImage page(dir.filePath(pages.first()));
    QVERIFY(!page.isNull());
    const QColor rainbow(ColourPalette::colour(ColourPalette::Rainbow, 40));
    // Counts the pixels within 2 steps of the colour in each channel, which leaves room for
    // rounding in the PDF and in its rendering.
    const auto count = [&page](const QColor &c) {
        int n = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor p = page.pixelColor(x, y);
                n += qAbs(p.red() - c.red()) <= 2 && qAbs(p.green() - c.green()) <= 2 && qAbs(p.blue() - c.blue()) <= 2;
            }
        }
        return n;
    };
    const int inRainbow = count(rainbow);
    // (The page's text brings a few pixels of any grey.)
    QVERIFY2(inRainbow > 100 && count(QColor(40, 40, 40)) < inRainbow / 4, qPrintable(QString::number(inRainbow)));
}

void TestSurveyReportDialog::alarmsOnReachTheReport()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    // Air of 32 °C at 80 % puts the cold half (29.4 °C) at mould risk: 6 of
    // the 15 columns of S1 are cold.
    viewer->indoor = QStringLiteral("32");
    viewer->indoorHumidity = QStringLiteral("80");
    viewer->outdoor = QStringLiteral("0");
    // The three values are answers for the object parameters dialog, and taking them over must
    // make exactly one undo step, as the single undo() further down relies on.
    const int steps = viewer->undoStack()->count();
    viewer->actions()->objectParameters->trigger();
    QCOMPARE(viewer->undoStack()->count(), steps + 1);
    viewer->actions()->mouldAlarm->trigger();
    QCOMPARE(viewer->alarms(), int(Alarms::Mould));

    const QString pdf = dir.filePath(QStringLiteral("alarms.pdf"));
    viewer->savePath = pdf;
    shapesOnly = true;
    viewer->actions()->inspectionReport->trigger();
    // A second trigger switches the alarm off again, and the undo takes the air values back, both
    // before any check can end the test.
    viewer->actions()->mouldAlarm->trigger();
    viewer->undoStack()->undo();
    QCOMPARE(viewer->messages, QStringList{QStringLiteral("ok: The inspection report was written.")});
    // The PDF sets "fl" as one ligature.
    const QString text = pdfText(pdf).simplified().replace(QChar(0xFB02), QStringLiteral("fl"));
    // With 32 °C indoors and 0 °C outdoors the coldest spot of S1 gives (29.4 - 0) / (32 - 0) =
    // 0.92, and 6 cold columns of 15 make 40.0 %.
    QVERIFY2(text.contains(QLatin1String("S1: lowest f_Rsi 0.92, risk: Mould, flagged 40.0 %")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Mould Risk: ≤ 32.0 ℃")), qPrintable(text));
}

// Works on a dialog of its own, without the viewer, because the cancel has to come at a set moment
// in the middle of writeReport().
void TestSurveyReportDialog::cancelLeavesNoFile()
{
    SurveyReportDialog dialog({first.data(), second.data(), third.data()}, first.data(), KeptPhoto(),
                                  FindingCriteria());
    // Cancelled while the second photo is being added: no file, not even a part.
    connect(&dialog, &SurveyReportDialog::photoDone, &dialog, [&dialog](int done, int) {
        if (done == 2)
            dialog.cancelReport();
    });
    // Counts the signal next to the lambda above. Two emissions mean that the third photo was not
    // added after the cancel.
    QSignalSpy done(&dialog, &SurveyReportDialog::photoDone);
    const QString pdf = dir.filePath(QStringLiteral("cancelled.pdf"));
    QString error;
    bool cancelled = false;
    QVERIFY(!dialog.writeReport(pdf, &error, &cancelled));
    QVERIFY(cancelled);
    QCOMPARE(done.count(), 2);
    QVERIFY(!QFileInfo::exists(pdf));
    // Searches by pattern and includes hidden files, so a partly written file under a temporary
    // name that begins like the PDF's would show up too.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("cancelled*")}, QDir::Files | QDir::Hidden), QStringList());

    // The same dialog writes when asked again.
    disconnect(&dialog, &SurveyReportDialog::photoDone, &dialog, nullptr);
    QVERIFY2(dialog.writeReport(pdf, &error, &cancelled), qPrintable(error));
    QVERIFY(!cancelled);
    QVERIFY(QFileInfo(pdf).size() > 0);
}

void TestSurveyReportDialog::detailsAreRemembered()
{
    // An earlier test may have left a details file, and the first dialog below is expected to open
    // empty.
    QFile::remove(SurveyReportDialog::detailsPath());
    // In the order of both field arrays below, which are matched by index. The comma, the quotes
    // and the umlauts have to survive being written to the file and read back.
    const QStringList values{QStringLiteral("Acme, \"North\""), QStringLiteral("Jürgen Maß"), QStringLiteral("Stadtwerke"),
                             QStringLiteral("Umspannwerk 3"), QStringLiteral("J-2026-117"), dir.filePath(QStringLiteral("logo.png"))};
    {
        SurveyReportDialog dialog({first.data()}, first.data(), KeptPhoto(), FindingCriteria());
        QVERIFY(dialog.company->text().isEmpty());
        QLineEdit *fields[] = {dialog.company, dialog.inspector, dialog.customer, dialog.site, dialog.job, dialog.logo};
        for (int i = 0; i < 6; ++i)
            fields[i]->setText(values.at(i));
        QVERIFY(dialog.saveDetails());
    }
    // Shows that the redirected config directory is in use and the user's own details are not
    // being overwritten.
    QVERIFY(SurveyReportDialog::detailsPath().startsWith(dir.filePath(QStringLiteral("config/pyrelle/"))));
    SurveyReportDialog again({first.data()}, first.data(), KeptPhoto(), FindingCriteria());
    QLineEdit *fields[] = {again.company, again.inspector, again.customer, again.site, again.job, again.logo};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(fields[i]->text(), values.at(i));
}

// Unit 0 is Celsius and 1 is Fahrenheit. 20.5 °C comes back as 20.5 * 1.8 + 32 = 68.9 °F, and 68
// °F as 20.0 °C. Read in the unit it was typed in, 70.25 keeps both decimals. The shown text
// follows the locale's decimal sign, so it is built with QLocale.
void TestSurveyReportDialog::surveyBlocksAreRemembered_data()
{
    QTest::addColumn<int>("typedUnit");
    QTest::addColumn<int>("readUnit");
    QTest::addColumn<QString>("indoorTyped");
    QTest::addColumn<QString>("indoorShown");   // when the dialog opens again
    QTest::newRow("typed in C, read in F") << 0 << 1 << QStringLiteral("20.5") << QLocale().toString(68.9, 'f', 1);
    QTest::newRow("typed in F, read in C") << 1 << 0 << QStringLiteral("68") << QLocale().toString(20.0, 'f', 1);
    QTest::newRow("typed in F, read in F") << 1 << 1 << QStringLiteral("70.25") << QLocale().toString(70.25, 'f', 2);
}

// What the inspector typed comes back the next time, temperatures in the
// unit of the photo then on show; the signature's date is the day's.
void TestSurveyReportDialog::surveyBlocksAreRemembered()
{
    QFETCH(int, typedUnit);
    QFETCH(int, readUnit);
    QFETCH(QString, indoorTyped);
    QFETCH(QString, indoorShown);
    QFile::remove(SurveyReportDialog::detailsPath());
    // In the order of the two field arrays below; a field added to one of the three lists has to
    // go into the others at the same place.
    const QStringList texts{QStringLiteral("Bft 2 from the west"), QStringLiteral("none"),
                            QStringLiteral("dry, 2 days"), QStringLiteral("none, no fan"), QStringLiteral("Jürgen Maß"),
                            QStringLiteral("Level 2, cert. 1234"), QStringLiteral("Köln"),
                            dir.filePath(QStringLiteral("sign.png"))};
    first->setUnit(typedUnit);
    {
        SurveyReportDialog dialog({first.data()}, first.data(), KeptPhoto(), FindingCriteria());
        QVERIFY(dialog.indoor->text().isEmpty());
        dialog.indoor->setText(indoorTyped);
        dialog.indoorHumidity->setText(QStringLiteral("55"));
        dialog.outdoorHumidity->setText(QStringLiteral("85.5"));
        QLineEdit *fields[] = {dialog.wind, dialog.sun, dialog.weather, dialog.pressure, dialog.signatureName,
                               dialog.qualification, dialog.place, dialog.signaturePicture};
        for (int i = 0; i < 8; ++i)
            fields[i]->setText(texts.at(i));
        dialog.signatureDate->setDate(QDate(2026, 1, 2));
        QVERIFY(dialog.saveDetails());
    }
    // The dialog takes the unit over while it is being built, so the photo's unit matters just for
    // the constructor call and can be set back right after it. jobDetails() below still has to
    // read the field in the unit it was shown in.
    first->setUnit(readUnit);
    SurveyReportDialog again({first.data()}, first.data(), KeptPhoto(), FindingCriteria());
    first->setUnit(0);
    QCOMPARE(again.indoor->text(), indoorShown);
    QCOMPARE(again.indoorHumidity->text(), QStringLiteral("55"));
    QCOMPARE(again.outdoorHumidity->text(), QLocale().toString(85.5, 'f', 1));
    // Outdoor was left empty when the details were saved, and has to come back empty rather than
    // as 0.
    QVERIFY(again.outdoor->text().isEmpty());
    QLineEdit *fields[] = {again.wind, again.sun, again.weather, again.pressure, again.signatureName,
                           again.qualification, again.place, again.signaturePicture};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(fields[i]->text(), texts.at(i));
    // The date saved above was 2 January 2026; it must not come back.
    QCOMPARE(again.signatureDate->date(), QDate::currentDate());
    // Left as shown, the value is the one typed, not the one rounded for showing.
    QImage sign(120, 50, QImage::Format_RGB32);
    sign.fill(Qt::blue);
    // jobDetails() loads the signature's picture, so the file has to exist by now. Saving the path
    // did not need it: in the first row the file is made here.
    QVERIFY(sign.save(texts.last()));
    SurveyReport::JobDetails details;
    QString error;
    QVERIFY2(again.jobDetails(&details, &error), qPrintable(error));
    const double typed = QLocale::c().toDouble(indoorTyped);
    // Conditions are held in °C whatever was typed: 70.25 °F has to give (70.25 - 32) / 1.8 =
    // 21.25. The tolerance allows for floating-point error in converting there and back.
    QVERIFY(std::abs(details.conditions.indoorC - (typedUnit ? (typed - 32) / 1.8 : typed)) < 1e-9);
    QCOMPARE(details.outdoorHumidity, 85.5);
    QCOMPARE(details.signature.picture.size(), QSize(120, 50));
    QCOMPARE(details.pressure, QStringLiteral("none, no fan"));
}

// Typed in the dialog, the conditions are on page 1 and the signature on
// the last page; the air stands in for the photos' own where they have none.
void TestSurveyReportDialog::surveyBlocksInTheReport()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    const QString pdf = dir.filePath(QStringLiteral("survey.pdf"));
    viewer->savePath = pdf;
    moreAnswers = [](SurveyReportDialog &dialog) {
        dialog.indoor->setText(QStringLiteral("21"));
        dialog.indoorHumidity->setText(QStringLiteral("50"));
        dialog.outdoor->setText(QStringLiteral("-5"));
        dialog.wind->setText(QStringLiteral("calm"));
        dialog.signatureName->setText(QStringLiteral("B. Prüfer"));
        dialog.place->setText(QStringLiteral("Bremen"));
        dialog.signatureDate->setDate(QDate(2026, 11, 30));
        // The details file may still hold the signature picture's path from the test before, and
        // the dialog would open with it.
        dialog.signaturePicture->clear();
    };
    // The third photo's own air, no warmer indoors than out: it keeps it, and has no f_Rsi.
    const QByteArray thirdKey = ShapeStore::keyOf(third->record.raw);
    // The photo is put back whole right after the report, so later tests do not find these
    // conditions on it.
    const KeptPhoto before = ShapeStore().photo(thirdKey);
    KeptPhoto own = before;
    own.conditions.indoorC = 20.0;
    own.conditions.outdoorC = 25.0;
    QVERIFY(ShapeStore().setPhoto(thirdKey, own));
    viewer->actions()->inspectionReport->trigger();
    QVERIFY(ShapeStore().setPhoto(thirdKey, before));
    QCOMPARE(viewer->messages, QStringList{QStringLiteral("ok: The inspection report was written.")});
    // Normal form KC splits compatibility characters, so the single sign U+2103 becomes "°C" as
    // the expected texts below have it, and ligatures become plain letters.
    const QString text = pdfText(pdf).normalized(QString::NormalizationForm_KC).simplified();
    // The first photo takes the dialog's air: (29.4 + 5) / (21 + 5) = 1.32. The third keeps its
    // own 20 °C indoors and 25 °C outdoors, and a dash stands where the number would be.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("S1: lowest f_Rsi \\d\\.\\d\\d"))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("S1: lowest f_Rsi -")), qPrintable(text));
    for (const QString &expected : {QStringLiteral("Indoor air temperature: 21.0 °C"),
                                    QStringLiteral("Indoor relative humidity: 50 %"),
                                    QStringLiteral("Outdoor temperature: -5.0 °C"), QStringLiteral("Wind: calm"),
                                    QStringLiteral("S1: lowest f_Rsi"), QStringLiteral("Name: B. Prüfer"),
                                    QStringLiteral("Place: Bremen"), QStringLiteral("Date: Monday, November 30, 2026")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    // Positions in the text follow the pages: the conditions come before the first photo's name,
    // and the signature after the last shape.
    QVERIFY2(text.indexOf(QStringLiteral("Wind: calm")) < text.indexOf(QStringLiteral("IR_0001.bmp")), qPrintable(text));
    QVERIFY2(text.lastIndexOf(QStringLiteral("Signature")) > text.lastIndexOf(QStringLiteral("S1:")), qPrintable(text));
}

// Each row has its own output name, so a file left by one row cannot disturb the check that
// another row wrote none. "logo.png" is created by the test with text in it, while "gone.png" does
// not exist.
void TestSurveyReportDialog::refusedWithAMessage_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QString>("message");
    QTest::newRow("logo not a picture") << "with-bad-logo.pdf" << "logo.png" << "failed: The logo";
    QTest::newRow("logo missing") << "with-no-logo.pdf" << "gone.png" << "failed: The logo";
    QTest::newRow("signature picture not a picture") << "with-bad-signature.pdf" << "sign:logo.png"
                                                     << "failed: The signature picture";
    QTest::newRow("signature picture missing") << "with-no-signature.pdf" << "sign:gone.png"
                                               << "failed: The signature picture";
    // The save dialog's answer is refused before the report is made.
    QTest::newRow("output over a photo") << "IR_0042.bmp" << ""
                                         << "failed: " + QDir::toNativeSeparators(dir.filePath("IR_0042.bmp"))
                                                + " is a photo, or a link to one";
}

void TestSurveyReportDialog::refusedWithAMessage()
{
    QFETCH(QString, output);
    QFETCH(QString, logo);
    QFETCH(QString, message);
    // Written anew for each row: a file with a picture's name but no picture in it, so it opens
    // and then fails to decode.
    QFile notAPicture(dir.filePath(QStringLiteral("logo.png")));
    QVERIFY(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("no picture in here");
    notAPicture.close();
    const QByteArray photo(230995, 'p');   // stands for a photo of the user's
    QFile photoFile(dir.filePath(QStringLiteral("IR_0042.bmp")));
    QVERIFY(photoFile.open(QIODevice::WriteOnly));
    photoFile.write(photo);
    photoFile.close();

    const QString pdf = dir.filePath(output);
    viewer->savePath = pdf;
    // "sign:" names the signature's picture rather than the logo.
    const bool signature = logo.startsWith(QLatin1String("sign:"));
    if (signature)
        logo = logo.mid(5);
    logoPath = logo.isEmpty() || signature ? QString() : dir.filePath(logo);
    const QString picturePath = dir.filePath(logo);
    // Sets the signature's picture in the other rows too, to nothing: a path remembered from an
    // earlier test could otherwise be refused in place of the logo.
    moreAnswers = [signature, picturePath](SurveyReportDialog &dialog) {
        dialog.signaturePicture->setText(signature ? picturePath : QString());
    };
    viewer->actions()->inspectionReport->trigger();
    QCOMPARE(viewer->messages.size(), 1);
    QVERIFY2(viewer->messages.at(0).startsWith(message), qPrintable(viewer->messages.at(0)));
    // The rows with a bad picture must name its full path and leave no PDF. In the photo row the
    // output path is the photo itself, which exists anyway, so its content is compared below
    // instead.
    if (!logo.isEmpty()) {
        QVERIFY2(viewer->messages.at(0).contains(picturePath), qPrintable(viewer->messages.at(0)));
        QVERIFY(!QFileInfo::exists(pdf));
    }
    QFile after(photoFile.fileName());
    QVERIFY(after.open(QIODevice::ReadOnly));
    QVERIFY(after.readAll() == photo);
}

// The limits are shown in the photo's unit: -45 to 60 °C reads -49 to 140 °F, so 141 °F is just
// outside. For the humidity, 0 and 101 lie just beyond the two ends.
void TestSurveyReportDialog::okRefusesBadConditions_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("field");   // indoor, outdoor, indoorHumidity, outdoorHumidity
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("indoor in words") << 0 << "indoor" << "warm" << "The indoor air temperature must be a number from -45 to 60";
    QTest::newRow("indoor too hot in F") << 1 << "indoor" << "141" << "The indoor air temperature must be a number from -49 to 140";
    QTest::newRow("outdoor too cold") << 0 << "outdoor" << "-61" << "The outdoor temperature must be a number from -60 to 60";
    QTest::newRow("outdoor humidity 0") << 0 << "outdoorHumidity" << "0" << "The outdoor relative humidity must be";
    QTest::newRow("indoor humidity over 100") << 0 << "indoorHumidity" << "101" << "The indoor relative humidity must be";
}

// OK names a refused value and keeps the dialog open with what was typed.
void TestSurveyReportDialog::okRefusesBadConditions()
{
    QFETCH(int, unit);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // Set for the constructor alone, which takes the unit over, and then put back for the tests
    // that share the photo.
    first->setUnit(unit);
    SurveyReportDialog dialog({first.data()}, first.data(), KeptPhoto(), FindingCriteria());
    first->setUnit(0);
    // Any name other than the first three falls through to the outdoor humidity, so a misspelt row
    // would test that field.
    QLineEdit *edit = field == QLatin1String("indoor") ? dialog.indoor
        : field == QLatin1String("outdoor")            ? dialog.outdoor
        : field == QLatin1String("indoorHumidity")     ? dialog.indoorHumidity
                                                       : dialog.outdoorHumidity;
    edit->setText(typed);
    QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QVERIFY(accepted.isValid());
    ok->click();
    QCOMPARE(accepted.count(), 0);
    QVERIFY2(dialog.message().startsWith(message), qPrintable(dialog.message()));
    QCOMPARE(edit->text(), typed);
    // On whichever page it is, the refused field is the one in sight.
    QVERIFY(edit->isVisibleTo(&dialog));
    // Emptied, the field is no condition and OK goes through.
    edit->clear();
    ok->click();
    // Still one in total: the refused click above added nothing. The message of the refusal has to
    // be gone as well.
    QCOMPARE(accepted.count(), 1);
    QVERIFY(dialog.message().isEmpty());
}

// On a 1366 x 768 laptop, less its panel and the window's title bar, every
// field and OK are within reach without moving the window.
void TestSurveyReportDialog::fitsALaptopScreen()
{
    SurveyReportDialog dialog({first.data(), second.data()}, first.data(), KeptPhoto(), FindingCriteria());
    // 768 less 68 pixels for the panel and the title bar.
    const int most = 700;
    // The minimum matters apart from the preferred size: the layout would not let the window
    // shrink below it.
    QVERIFY2(dialog.minimumSizeHint().height() <= most, qPrintable(QString::number(dialog.minimumSizeHint().height())));
    QVERIFY2(dialog.sizeHint().height() <= most, qPrintable(QString::number(dialog.sizeHint().height())));
    dialog.resize(dialog.sizeHint());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.height() <= most);
    // True when the widget is really on screen and its whole rectangle, moved into the dialog's
    // coordinates, lies within the dialog. A field on a hidden page, or one cut off at the edge,
    // does not count.
    const auto inside = [&dialog](QWidget *w) {
        return w->isVisible() && dialog.rect().contains(QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size()));
    };
    QWidget *const fields[] = {dialog.allPhotos, dialog.photosWithShapes, dialog.company, dialog.inspector,
                               dialog.customer, dialog.site, dialog.job, dialog.logo, dialog.language, dialog.span,
                               dialog.spanRange, dialog.indoor, dialog.indoorHumidity, dialog.outdoor,
                               dialog.outdoorHumidity, dialog.wind, dialog.sun, dialog.weather, dialog.pressure,
                               dialog.signatureName, dialog.qualification, dialog.place, dialog.signatureDate,
                               dialog.signaturePicture};
    // Each field in sight on one of the pages, if there are pages.
    QSet<QWidget *> seen;
    auto *pages = dialog.findChild<QTabWidget *>();
    // Without a tab widget the loop runs once, over the dialog as it stands. The fields are
    // gathered over all pages, whereas OK has to be in reach on each of them.
    for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
        if (pages)
            pages->setCurrentIndex(page);
        for (QWidget *field : fields) {
            if (inside(field))
                seen.insert(field);
        }
        QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QVERIFY(inside(ok));
    }
    // A field that was on no page in full is reported by its class name.
    for (QWidget *field : fields)
        QVERIFY2(seen.contains(field), qPrintable(field->metaObject()->className()));
}

// A photo never opened has the measurement tools set on the camera, as the
// viewer and the command line show them: in the report, with their names.
void TestSurveyReportDialog::cameraToolsCountAsShapes()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    // Declared before the dialog, which keeps a pointer to it, so it is destroyed after it. Its
    // raw bytes occur nowhere else in these tests, so the store has nothing under its key.
    FakeImageFile camera(QFileInfo(dir.filePath(QStringLiteral("card/IR_0004.bmp"))));
    fillRecord(camera, "photo with camera tools", 150);
    CameraTool spot;
    // Column 20, row 12, within the 32 x 24 picture and in its hot half.
    spot.params = {20, 12};
    spot.label = QStringLiteral("Joint");
    camera.record.radiometric.cameraTools = {spot};
    SurveyReportDialog dialog({second.data(), &camera}, second.data(), KeptPhoto(), FindingCriteria());
    dialog.photosWithShapes->setChecked(true);
    const QString pdf = dir.filePath(QStringLiteral("camera-tools.pdf"));
    QString error;
    bool cancelled = false;
    QVERIFY2(dialog.writeReport(pdf, &error, &cancelled), qPrintable(error));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QLatin1String("IR_0004.bmp")) && text.contains(QLatin1String("Joint")), qPrintable(text));
    // The second photo has neither shapes nor notes in the store and no tools from the camera, so
    // the choice leaves it out even though it is the one on show.
    QVERIFY2(!text.contains(QLatin1String("IR_0002.bmp")), qPrintable(text));
}

// Supplies main() with an application object, which widgets need. The .moc file has to come after
// the classes: they have Q_OBJECT but are defined in a source file, so their meta-object code is
// compiled in here.
QTEST_MAIN(TestSurveyReportDialog)
#include "tst_surveyreportdialog.moc"
