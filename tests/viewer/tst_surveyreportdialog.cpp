#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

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
    QList<IImageFile *> photos;
    QObject *object() override { return this; }
    bool setFolder(const QString &, bool) override { return true; }
    QList<IImageFile *> files() const override { return photos; }
    IImageFile *file(int index) const override { return photos.value(index); }
};

QString pdfText(const QString &path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!text.waitForFinished())
        return QString();
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace

class TestSurveyReportDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void reportOfTheFolder_data();
    void reportOfTheFolder();
    void cancelLeavesNoFile();
    void detailsAreRemembered();
    void refusedWithAMessage_data();
    void refusedWithAMessage();
    void alarmsOnReachTheReport();

private:
    QTemporaryDir dir;
    QScopedPointer<FakeImageFile> first;    // on show, with a shape
    QScopedPointer<FakeImageFile> second;   // same folder, no shapes
    QScopedPointer<FakeImageFile> third;    // same folder, a kept shape
    QScopedPointer<FakeImageFile> elsewhere;
    FakeListing listing;
    QScopedPointer<ScriptedViewer> viewer;
    // The report dialog's answers, and what it offers.
    QString company;
    QString logoPath;
    bool shapesOnly = false;
    QString allPhotosText;
};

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
    fillRecord(*first, "photo one", 200);
    fillRecord(*second, "photo two", 120);
    fillRecord(*third, "photo three", 250);
    fillRecord(*elsewhere, "photo elsewhere", 90);
    const KeptShape box{ShapeKind::Rectangle, QPoint(10, 4), QPoint(24, 20), QStringLiteral("S1")};
    QVERIFY(ShapeStore().setShapes(ShapeStore::keyOf(first->record.raw), {box}));
    QVERIFY(ShapeStore().setShapes(ShapeStore::keyOf(third->record.raw), {box}));
    listing.photos = {third.data(), elsewhere.data(), second.data(), first.data()};
    viewer.reset(new ScriptedViewer);
    viewer->reportAnswer = [this](SurveyReportDialog &dialog) {
        dialog.company->setText(company);
        dialog.logo->setText(logoPath);
        dialog.photosWithShapes->setChecked(shapesOnly);
        allPhotosText = dialog.allPhotos->text();
        return true;
    };
    viewer->resize(320, 240);
    viewer->setPhotoCollection(&listing);
    viewer->setImageFile(first.data());
    QVERIFY(viewer->hasTemperatures());
}

void TestSurveyReportDialog::init()
{
    viewer->messages.clear();
    company.clear();
    logoPath.clear();
    shapesOnly = false;
}

void TestSurveyReportDialog::reportOfTheFolder_data()
{
    QTest::addColumn<bool>("onlyWithShapes");
    QTest::addColumn<QStringList>("photos");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("all photos of the folder")
        << false << QStringList{"IR_0001.bmp", "IR_0002.bmp", "IR_0003.bmp"} << QStringList{"IR_0009.bmp"};
    QTest::newRow("only with shapes")
        << true << QStringList{"IR_0001.bmp", "IR_0003.bmp"} << QStringList{"IR_0002.bmp", "IR_0009.bmp"};
}

void TestSurveyReportDialog::reportOfTheFolder()
{
    QFETCH(bool, onlyWithShapes);
    QFETCH(QStringList, photos);
    QFETCH(QStringList, absent);
    const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
    viewer->savePath = pdf;
    company = QStringLiteral("Acme Thermography");
    shapesOnly = onlyWithShapes;
    QVERIFY(viewer->actions()->inspectionReport->isEnabled());
    viewer->actions()->inspectionReport->trigger();
    QCOMPARE(viewer->messages, QStringList{QStringLiteral("ok: The inspection report was written.")});
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    // The listed photos of the shown one's folder, not those of another folder.
    QVERIFY2(allPhotosText.endsWith(QLatin1String("(3)")), qPrintable(allPhotosText));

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

void TestSurveyReportDialog::alarmsOnReachTheReport()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    // Air of 32 °C at 80 % puts the cold half (29.4 °C) at mould risk: 6 of
    // the 15 columns of S1 are cold.
    viewer->indoor = QStringLiteral("32");
    viewer->indoorHumidity = QStringLiteral("80");
    viewer->outdoor = QStringLiteral("0");
    const int steps = viewer->undoStack()->count();
    viewer->actions()->objectParameters->trigger();
    QCOMPARE(viewer->undoStack()->count(), steps + 1);
    viewer->actions()->mouldAlarm->trigger();
    QCOMPARE(viewer->alarms(), int(Alarms::Mould));

    const QString pdf = dir.filePath(QStringLiteral("alarms.pdf"));
    viewer->savePath = pdf;
    shapesOnly = true;
    viewer->actions()->inspectionReport->trigger();
    viewer->actions()->mouldAlarm->trigger();
    viewer->undoStack()->undo();
    QCOMPARE(viewer->messages, QStringList{QStringLiteral("ok: The inspection report was written.")});
    // The PDF sets "fl" as one ligature.
    const QString text = pdfText(pdf).simplified().replace(QChar(0xFB02), QStringLiteral("fl"));
    QVERIFY2(text.contains(QLatin1String("S1: lowest f_Rsi 0.92, risk: Mould, flagged 40.0 %")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Mould Risk: ≤ 32.0 ℃")), qPrintable(text));
}

void TestSurveyReportDialog::cancelLeavesNoFile()
{
    SurveyReportDialog dialog({first.data(), second.data(), third.data()}, first.data(), KeptPhoto(),
                                  FindingCriteria());
    // Cancelled while the second photo is being added: no file, not even a part.
    connect(&dialog, &SurveyReportDialog::photoDone, &dialog, [&dialog](int done, int) {
        if (done == 2)
            dialog.cancelReport();
    });
    QSignalSpy done(&dialog, &SurveyReportDialog::photoDone);
    const QString pdf = dir.filePath(QStringLiteral("cancelled.pdf"));
    QString error;
    bool cancelled = false;
    QVERIFY(!dialog.writeReport(pdf, &error, &cancelled));
    QVERIFY(cancelled);
    QCOMPARE(done.count(), 2);
    QVERIFY(!QFileInfo::exists(pdf));
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("cancelled*")}, QDir::Files | QDir::Hidden), QStringList());

    // The same dialog writes when asked again.
    disconnect(&dialog, &SurveyReportDialog::photoDone, &dialog, nullptr);
    QVERIFY2(dialog.writeReport(pdf, &error, &cancelled), qPrintable(error));
    QVERIFY(!cancelled);
    QVERIFY(QFileInfo(pdf).size() > 0);
}

void TestSurveyReportDialog::detailsAreRemembered()
{
    QFile::remove(SurveyReportDialog::detailsPath());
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
    QVERIFY(SurveyReportDialog::detailsPath().startsWith(dir.filePath(QStringLiteral("config/pyrelle/"))));
    SurveyReportDialog again({first.data()}, first.data(), KeptPhoto(), FindingCriteria());
    QLineEdit *fields[] = {again.company, again.inspector, again.customer, again.site, again.job, again.logo};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(fields[i]->text(), values.at(i));
}

void TestSurveyReportDialog::refusedWithAMessage_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QString>("message");
    QTest::newRow("logo not a picture") << "with-bad-logo.pdf" << "logo.png" << "failed: The logo";
    QTest::newRow("logo missing") << "with-no-logo.pdf" << "gone.png" << "failed: The logo";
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
    logoPath = logo.isEmpty() ? QString() : dir.filePath(logo);
    viewer->actions()->inspectionReport->trigger();
    QCOMPARE(viewer->messages.size(), 1);
    QVERIFY2(viewer->messages.at(0).startsWith(message), qPrintable(viewer->messages.at(0)));
    if (!logo.isEmpty()) {
        QVERIFY2(viewer->messages.at(0).contains(logoPath), qPrintable(viewer->messages.at(0)));
        QVERIFY(!QFileInfo::exists(pdf));
    }
    QFile after(photoFile.fileName());
    QVERIFY(after.open(QIODevice::ReadOnly));
    QVERIFY(after.readAll() == photo);
}

QTEST_MAIN(TestSurveyReportDialog)
#include "tst_surveyreportdialog.moc"
