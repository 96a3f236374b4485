/*
 * Tests a viewer's object parameters dialog from typed text to measured temperature, using a
 * generated radiometric JPEG for each test. A viewer subclass answers the dialog in code: it notes
 * what the fields show, types the texts a test has set and returns the dialog's verdict. A box
 * drawn over the whole photo then gives a maximum that is compared with the camera formula worked
 * out separately on the raw values. The setup before each test leaves photo, viewer and box in
 * shared members, and the teardown drops them. Other cases cover Fahrenheit, an IR window, refused
 * input, a photo without atmosphere data and file values beyond the typing limits.
 */
#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "fakeimagefile.h"
#include "imagefiledata.h"
#include "imageviewer.h"
#include "objectcorrection.h"
#include "objectparametersdialog.h"
#include "planckcalibration.h"
#include "ipictora.h"
#include "radiometricjpeg.h"
#include "selparam.h"
#include "shapestore.h"
#include "testutils.h"
#include "vieweractions.h"

#include <cmath>

namespace {

// The viewer with its parameters dialogs filled in by the test: each text
// given is typed into its field, a null text leaves the field as it is.
// What the dialog showed before is noted.
class TestViewer : public ImageViewer
{
public:
    using ImageViewer::ImageViewer;
    // These texts persist between dialog runs in one test, so a test that wants a later run to
    // leave a field alone must set its text back to a null QString.
    QString emissivity;
    QString distance;
    QString air;
    QString humidity;
    QString window;
    QString transmission;
    // Applied before the texts are typed, so a non-null text still overrides the value that the
    // reset put in its field.
    bool reset = false;
    bool offered = false;                // the dialog had the atmosphere's fields
    QStringList shown;                   // distance, air, humidity as shown
    QStringList windowShown;             // window temperature, transmission as shown
    // Text of dialog.message() after the last run; the tests take an empty one as acceptance.
    QString refusal;

protected:
    // Fills and accepts the dialog in code, so no user input is needed. The order matters: the
    // fields are read before the reset and the typing, so shown and windowShown hold what the
    // dialog opened with.
    bool runParametersDialog(ObjectParametersDialog &dialog) override
    {
        // The field getters can give null: a photo without atmosphere data has none of these
        // fields, and reading their text would then crash.
        offered = dialog.distanceField() && dialog.atmosphericField() && dialog.humidityField();
        shown.clear();
        windowShown.clear();
        if (offered)
            shown << dialog.distanceField()->text() << dialog.atmosphericField()->text() << dialog.humidityField()->text();
        if (dialog.windowField() && dialog.windowTransmissionField())
            windowShown << dialog.windowField()->text() << dialog.windowTransmissionField()->text();
        if (reset)
            dialog.resetValues();
        // Tests for null, not for empty: an empty but non-null text is typed and clears the field,
        // which the "humidity empty" and "window empty" rows rely on.
        const auto type = [](QLineEdit *field, const QString &text) {
            if (field && !text.isNull())
                field->setText(text);
        };
        type(dialog.emissivityField(), emissivity);
        type(dialog.distanceField(), distance);
        type(dialog.atmosphericField(), air);
        type(dialog.humidityField(), humidity);
        type(dialog.windowField(), window);
        type(dialog.windowTransmissionField(), transmission);
        // Must run before message() is read, since the message wanted is the one about these
        // values.
        const bool ok = dialog.acceptValues();
        refusal = dialog.message();
        return ok;
    }
};

} // namespace

// Has to stand at global scope, outside the unnamed namespace, because it specialises a Qt
// template.
Q_DECLARE_METATYPE(SelParam *)

// A radiometric photo's Object Parameters dialog offers the atmosphere with
// the file's values; what the user sets is measured through the camera's
// formula and kept with the shapes.
class TestRadiometricParameters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void atmosphereFromTheDialog();
    void atmosphereInFahrenheit();
    void atmosphereShownAsUsed();
    void windowFromTheDialog_data();
    void windowFromTheDialog();
    void refusedValuesChangeNothing_data();
    void refusedValuesChangeNothing();
    void bmpPhotosHaveNoAtmosphere();
    void fileConditionsBeyondTheLimitsStayTheFiles();

private:
    void drawBox();
    // The tests read the results as soon as this returns, so the dialog must run and its values be
    // applied within trigger().
    void runDialog() { viewer->actions()->objectParameters->trigger(); }

    QTemporaryDir dir;
    RadiometricJpeg::Recipe recipe;
    // Parent of the viewer: deleting it deletes the viewer too, and the QPointer below then
    // becomes null by itself.
    QScopedPointer<QWidget> window;
    QPointer<TestViewer> viewer;
    IPictora *pictora = nullptr;
    IImageFile *photo = nullptr;
    // ShapeStore key computed from the photo's bytes, used to look up what was kept for it.
    QByteArray key;
    QObject *box = nullptr;
    // Latest parameters signalled for each shape; the pointers are not owned here.
    QHash<const QObject *, SelParam *> reported;
    // Fetched once after drawing and read again after each dialog run, so it relies on the viewer
    // updating the same SelParam object in place.
    SelParam *boxParam = nullptr;
};

void TestRadiometricParameters::initTestCase()
{
    qRegisterMetaType<SelParam *>();
    TestUtils::useOwnDataHome();
    QVERIFY(dir.isValid());
    // The photos are read by the reader plug-in, as in the program.
    pictora = qobject_cast<IPictora *>(TestUtils::loadPlugin(QStringLiteral("Pictora")));
    QVERIFY(pictora);
    recipe.width = 80;
    recipe.height = 60;
    recipe.lowC = 10.0;
    recipe.highC = 90.0;
    // These three conditions are what the dialog must show on first opening: 2.0, 18.0 and 40.
    recipe.camera.distanceM = 2.0;
    recipe.camera.atmosphericC = 18.0;
    recipe.camera.humidity = 40.0;
}

// Qt Test runs this before each test function and before each data row, so every row of the
// table-driven tests also starts with a new photo, viewer and box.
void TestRadiometricParameters::init()
{
    // A photo of its own per test, so that no kept parameters carry over.
    static int count = 0;
    // A new seed for each photo goes with a new folder, so the folder set below holds exactly one
    // file.
    recipe.seed = quint32(++count);
    const QString folder = dir.filePath(QString::number(count));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/IR_0001.jpg");
    const QByteArray bytes = RadiometricJpeg::fileBytes(recipe);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    out.close();
    // Taken from the same bytes that were written, so it matches the file on disk.
    key = ShapeStore::keyOf(bytes);
    QVERIFY(pictora->setFolder(folder, true));
    QCOMPARE(pictora->files().size(), 1);
    photo = pictora->file(0);
    QVERIFY(photo->load());
    // Unit 0 is Celsius; the Fahrenheit tests switch to 1 themselves.
    photo->setUnit(0);

    window.reset(new QWidget);
    window->resize(1000, 800);
    viewer = new TestViewer(window.data());
    viewer->setGeometry(0, 0, 800, 600);
    window->show();
    // The box is drawn with mouse events at widget positions, so the window has to be on screen
    // with its final geometry first.
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
    viewer->setImageFile(photo);
    // Connected before drawBox(), because the box's parameters are picked up from the signals sent
    // while it is drawn.
    connect(viewer.data(), &ImageViewer::shapeParamUpdate, this,
            [this](QObject *shape, SelParam *param) { reported.insert(shape, param); });
    drawBox();
}

void TestRadiometricParameters::cleanup()
{
    // The viewer goes first, while the photo it shows is still there. The photo is only forgotten
    // here, not deleted.
    window.reset();
    photo = nullptr;
    box = nullptr;
    boxParam = nullptr;
    reported.clear();
}

// Draws a rectangle by mouse and stores the shape and its reported parameters for the tests.
void TestRadiometricParameters::drawBox()
{
    viewer->setTool(ToolRectangle);
    // Image corners (0, 0) and (79, 59) of the 80 by 60 photo: the box covers every pixel, so its
    // high can be compared with the maximum of the whole temperature array.
    const QPoint from = viewer->widgetPoint(QPoint(0, 0));
    const QPoint to = viewer->widgetPoint(QPoint(79, 59));
    QTest::mousePress(viewer.data(), Qt::LeftButton, {}, from);
    QTest::mouseMove(viewer.data(), to);
    QTest::mouseRelease(viewer.data(), Qt::LeftButton, {}, to);
    QCOMPARE(viewer->shapes().size(), 1);
    box = viewer->shapes().last();
    boxParam = reported.value(box);
    QVERIFY(boxParam);
}

void TestRadiometricParameters::atmosphereFromTheDialog()
{
    const ImageFileData *d = photo->data();
    const double cameraHigh = *std::max_element(d->celsius.constBegin(), d->celsius.constEnd());
    QVERIFY(std::abs(boxParam->high - cameraHigh) < 1e-9);

    // The file's conditions are what the fields show first.
    viewer->emissivity = QStringLiteral("0.8");
    viewer->distance = QStringLiteral("40");
    viewer->air = QStringLiteral("31.5");
    viewer->humidity = QStringLiteral("85");
    runDialog();
    QVERIFY2(viewer->refusal.isEmpty(), qPrintable(viewer->refusal));
    QVERIFY(viewer->offered);
    QCOMPARE(viewer->shown, QStringList({QLocale().toString(2.0, 'f', 1), QLocale().toString(18.0, 'f', 1),
                                         QLocale().toString(40.0, 'f', 0)}));

    // The expected set starts from the file's own parameters, so whatever was not typed has to
    // match as well.
    ObjectParameters p = PlanckCalibration::fileParameters(d->radiometric.camera);
    p.emissivity = 0.8;
    p.distanceM = 40.0;
    p.atmosphericC = 31.5;
    p.humidity = 85.0;
    QCOMPARE(viewer->keptPhoto().parameters, p);
    // Works out the temperatures directly from the raw values, independently of the viewer, as the
    // reference for the box's maximum.
    const QVector<double> exact = PlanckCalibration(d->radiometric.camera, p).celsius(d->radiometric.rawValues);
    const double high = *std::max_element(exact.constBegin(), exact.constEnd());
    QVERIFY2(std::abs(boxParam->high - high) < 0.01, qPrintable(QStringLiteral("%1 against %2").arg(boxParam->high).arg(high)));
    // The typed values must move the maximum by more than 1 °C; otherwise the 0.01 comparison
    // above could pass even if the dialog had no effect.
    QVERIFY(std::abs(high - cameraHigh) > 1.0);
    QVERIFY2(viewer->parametersText().contains(QStringLiteral("d %1 m").arg(QLocale().toString(40.0, 'f', 1))),
             qPrintable(viewer->parametersText()));

    // Kept with the shapes, and read back so.
    const KeptPhoto kept = ShapeStore().photo(key);
    QVERIFY(kept.ownParameters);
    QCOMPARE(kept.parameters, p);
    QCOMPARE(kept.shapes.size(), 1);

    // The dialog opens on the values in force; leaving them keeps them.
    viewer->emissivity = viewer->distance = viewer->air = viewer->humidity = QString();
    runDialog();
    QCOMPARE(viewer->shown, QStringList({QLocale().toString(40.0, 'f', 1), QLocale().toString(31.5, 'f', 1),
                                         QLocale().toString(85.0, 'f', 0)}));
    QCOMPARE(viewer->keptPhoto().parameters, p);

    // Reset: the file's values, measured as the camera did.
    viewer->reset = true;
    runDialog();
    // Still 40.0, not the file's 2.0, because the texts are noted before the reset is applied.
    QCOMPARE(viewer->shown.at(0), QLocale().toString(40.0, 'f', 1));
    QVERIFY(!viewer->keptPhoto().ownParameters);
    QVERIFY(std::abs(boxParam->high - cameraHigh) < 1e-9);
    QVERIFY(viewer->parametersText().isEmpty());
    QVERIFY(!ShapeStore().photo(key).ownParameters);
}

void TestRadiometricParameters::atmosphereInFahrenheit()
{
    photo->setUnit(1);
    // 86 °F is (86 - 32) / 1.8 = 30 °C; parameters are kept in Celsius whatever the photo's unit.
    viewer->air = QStringLiteral("86");
    runDialog();
    QVERIFY2(viewer->refusal.isEmpty(), qPrintable(viewer->refusal));
    // The file's 18 °C has to appear converted, as 64.4.
    QCOMPARE(viewer->shown.at(1), QLocale().toString(18.0 * 1.8 + 32, 'f', 1));
    const ObjectParameters p = viewer->keptPhoto().parameters;
    QVERIFY(std::abs(p.atmosphericC - 30.0) < 1e-9);
    // The fields left alone stay the file's.
    QVERIFY(std::isnan(p.distanceM));
    // NaN marks a value the user has not set, for which the file's own is used.
    QVERIFY(std::isnan(p.humidity));
}

void TestRadiometricParameters::atmosphereShownAsUsed()
{
    // The plate and the dialog show the figures measured with, as typed.
    viewer->distance = QStringLiteral("2.25");
    viewer->air = QStringLiteral("18.75");
    viewer->humidity = QStringLiteral("45.5");
    runDialog();
    QVERIFY2(viewer->refusal.isEmpty(), qPrintable(viewer->refusal));
    const QString plate = viewer->parametersText();
    for (const QString &part : {QStringLiteral("d 2.25 m"), QStringLiteral("T_atm 18.75 ℃"), QStringLiteral("RH 45.5 %")})
        QVERIFY2(plate.contains(part), qPrintable(plate));
    viewer->distance = viewer->air = viewer->humidity = QString();
    runDialog();
    QCOMPARE(viewer->shown, QStringList({QStringLiteral("2.25"), QStringLiteral("18.75"), QStringLiteral("45.5")}));
    const ObjectParameters p = viewer->keptPhoto().parameters;
    QCOMPARE(p.distanceM, 2.25);
    QCOMPARE(p.atmosphericC, 18.75);
    QCOMPARE(p.humidity, 45.5);
}

// Both rows describe the same window, since 95 °F is (95 - 32) / 1.8 = 35 °C, so the test can
// expect 35.0 °C in either unit.
void TestRadiometricParameters::windowFromTheDialog_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("window");       // as typed, in the unit
    QTest::addColumn<QString>("plate");        // the window's part of the plate
    QTest::newRow("Celsius") << 0 << QStringLiteral("35") << QStringLiteral("T_win 35.0 ℃");
    QTest::newRow("Fahrenheit") << 1 << QStringLiteral("95") << QStringLiteral("T_win 95.0 ℉");
}

// An IR window of 0.7 at 35 °C in front of the lens: the shape reads what
// the camera's formula gives with that window, in °C and °F alike.
void TestRadiometricParameters::windowFromTheDialog()
{
    QFETCH(int, unit);
    // This local hides the member of the same name for the rest of the function.
    QFETCH(QString, window);
    QFETCH(QString, plate);
    photo->setUnit(unit);
    const ImageFileData *d = photo->data();
    const double cameraHigh = *std::max_element(d->celsius.constBegin(), d->celsius.constEnd());
    viewer->window = window;
    viewer->transmission = QStringLiteral("0.7");
    runDialog();
    QVERIFY2(viewer->refusal.isEmpty(), qPrintable(viewer->refusal));
    // The file's window first: none, 1.00 at 20 °C.
    QCOMPARE(viewer->windowShown, QStringList({QLocale().toString(unit ? 68.0 : 20.0, 'f', 1),
                                               QLocale().toString(1.0, 'f', 2)}));

    ObjectParameters p = PlanckCalibration::fileParameters(d->radiometric.camera);
    p.windowC = 35.0;
    p.windowTransmission = 0.7;
    const ObjectParameters kept = viewer->keptPhoto().parameters;
    // Compared with a tolerance because the Fahrenheit row comes through a conversion.
    QVERIFY(std::abs(kept.windowC - 35.0) < 1e-9);
    QCOMPARE(kept.windowTransmission, 0.7);
    const QVector<double> exact = PlanckCalibration(d->radiometric.camera, p).celsius(d->radiometric.rawValues);
    const double high = *std::max_element(exact.constBegin(), exact.constEnd());
    // The formula gives Celsius while the box reports in the photo's unit, so the reference is
    // converted before comparing.
    const double shown = unit ? high * 1.8 + 32 : high;
    QVERIFY2(std::abs(boxParam->high - shown) < 0.01,
             qPrintable(QStringLiteral("%1 against %2").arg(boxParam->high).arg(shown)));
    QVERIFY(std::abs(high - cameraHigh) > 1.0);
    const QString text = viewer->parametersText();
    QVERIFY2(text.contains(plate) && text.contains(QStringLiteral("τ_win 0.70")), qPrintable(text));
    QCOMPARE(ShapeStore().photo(key).parameters.windowTransmission, 0.7);

    // Opened again, the fields show what is used; left so, it stays exact.
    viewer->window = viewer->transmission = QString();
    runDialog();
    QCOMPARE(viewer->windowShown, QStringList({QLocale().toString(unit ? 95.0 : 35.0, 'f', 1),
                                               QLocale().toString(0.7, 'f', 2)}));
    // Compared with the parameters kept after the first run, not with 35.0: accepting untouched
    // fields must not convert the shown text again and shift the value.
    QCOMPARE(viewer->keptPhoto().parameters, kept);
}

// Each row spoils a single field and leaves the other four alone, so a refusal can only come from
// that field.
void TestRadiometricParameters::refusedValuesChangeNothing_data()
{
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("air");
    QTest::addColumn<QString>("humidity");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("transmission");

    // A null QString, which leaves a field untouched, unlike the empty literal used in the rows
    // that clear one.
    const QString leave;
    QTest::newRow("negative distance") << QStringLiteral("-1") << leave << leave << leave << leave;
    QTest::newRow("distance in words") << QStringLiteral("far") << leave << leave << leave << leave;
    QTest::newRow("air too hot") << leave << QStringLiteral("150") << leave << leave << leave;
    QTest::newRow("humidity over 100") << leave << leave << QStringLiteral("101") << leave << leave;
    QTest::newRow("humidity empty") << leave << leave << QStringLiteral("") << leave << leave;
    QTest::newRow("window too hot") << leave << leave << leave << QStringLiteral("201") << leave;
    QTest::newRow("window empty") << leave << leave << leave << QStringLiteral("") << leave;
    QTest::newRow("transmission 0") << leave << leave << leave << leave << QStringLiteral("0");
    QTest::newRow("transmission over 1") << leave << leave << leave << leave << QStringLiteral("1.05");
    QTest::newRow("transmission in words") << leave << leave << leave << leave << QStringLiteral("clear");
}

void TestRadiometricParameters::refusedValuesChangeNothing()
{
    QFETCH(QString, distance);
    QFETCH(QString, air);
    QFETCH(QString, humidity);
    QFETCH(QString, window);
    QFETCH(QString, transmission);
    // A refused dialog must not cause even a small change, so the later comparison is with this
    // very value and not with a recomputed one.
    const double before = boxParam->high;
    viewer->distance = distance;
    viewer->air = air;
    viewer->humidity = humidity;
    viewer->window = window;
    viewer->transmission = transmission;
    runDialog();
    QVERIFY(!viewer->refusal.isEmpty());
    QVERIFY(!viewer->keptPhoto().ownParameters);
    QCOMPARE(boxParam->high, before);
}

void TestRadiometricParameters::bmpPhotosHaveNoAtmosphere()
{
    FakeImageFile bmp;
    ImageFileData &d = bmp.record;
    d.raw = "a BMP photo";
    d.width = 4;
    d.height = 3;
    d.highTemp = 400;
    d.lowTemp = 200;
    d.highSample = 255;
    d.emissivity = 95;
    for (int k = 0; k < 256; ++k)
        d.paletteColors.append(QColor(k, k, k));
    // One entry for each of the 4 by 3 pixels: samples run from 0 to 220 in steps of 20,
    // temperatures from 20 to 31 °C with their Fahrenheit equivalents.
    for (int i = 0; i < 12; ++i) {
        d.samples.append(char(i * 20));
        d.celsius.append(20.0 + i);
        d.fahrenheit.append((20.0 + i) * 1.8 + 32);
    }
    viewer->setImageFile(&bmp);
    viewer->emissivity = QStringLiteral("0.9");
    runDialog();
    QVERIFY(!viewer->offered);
    // Changing only the emissivity is enough to give the photo parameters of its own, while the
    // distance stays unset.
    QVERIFY(viewer->keptPhoto().ownParameters);
    QVERIFY(std::isnan(viewer->keptPhoto().parameters.distanceM));
    // The fake photo is a local variable, so the viewer must let go of it before the function
    // ends.
    viewer->setImageFile(nullptr);
}

// A file may say the air was hotter than a user may type: left as shown,
// that value does not stop a change of the emissivity, and stays the file's.
void TestRadiometricParameters::fileConditionsBeyondTheLimitsStayTheFiles()
{
    ObjectParametersDialog dialog(true, false);
    // The air temperature offered as the file's is 120 °C; the parameters set below leave it
    // unset, so the field has to fall back on this figure.
    dialog.offerAtmosphere(2.0, 120.0, 40.0);
    ObjectParameters file;
    file.emissivity = 0.95;
    dialog.setValues(file);
    QCOMPARE(dialog.atmosphericField()->text(), QLocale().toString(120.0, 'f', 1));
    dialog.emissivityField()->setText(QLocale().toString(0.8, 'f', 2));
    QVERIFY2(dialog.acceptValues(), qPrintable(dialog.message()));
    QCOMPARE(dialog.parameters().emissivity, 0.8);
    // The untouched field yields NaN, not 120, so the file's value stays in force and the check
    // below does not meet an out-of-range number.
    QVERIFY(std::isnan(dialog.parameters().atmosphericC));
    QVERIFY(ObjectCorrection::valid(dialog.parameters()));

    // Once the text differs from what was shown, it counts as typed and the limits apply, so 130
    // is refused.
    dialog.atmosphericField()->setText(QLocale().toString(130.0, 'f', 1));
    QVERIFY(!dialog.acceptValues());
    QVERIFY(!dialog.message().isEmpty());
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestRadiometricParameters)
#include "tst_radiometricparameters.moc"
