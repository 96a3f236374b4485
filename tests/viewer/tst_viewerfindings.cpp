/*
 * Drives an image viewer with mouse events, menu actions and prepared dialog answers, and checks
 * what it measures, shows, keeps and undoes. Each test gets a fresh window and a two-temperature
 * photo with a store key of its own; the viewer's shapeParamUpdate signals fill a map from which
 * highOf() reads. A typical test draws rectangles, sets the answers, triggers an action, and
 * compares the panel, the plate and the ShapeStore with figures from ObjectCorrection or worked
 * out by hand. The answers have to be set before the trigger, because the action takes them at
 * that moment.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QUndoStack>
#include <QtTest>

#include "alarmlimitsdialog.h"
#include "alarms.h"
#include "fakeimagefile.h"
#include "findingcriteria.h"
#include "findingspanel.h"
#include "imagefiledata.h"
#include "imageviewer.h"
#include "materialtable.h"
#include "objectcorrection.h"
#include "objectparametersdialog.h"
#include "picturepainter.h"
#include "scriptedviewer.h"
#include "selparam.h"
#include "shapestore.h"
#include "testutils.h"
#include "thermalpicture.h"
#include "vieweractions.h"
#include "viewerphoto.h"

#include <cmath>

namespace {

// 32 x 24 pixels: the left half cold (sample 40), the right half hot
// (sample 200), on the line from 20.0 °C (sample 0) to 80.0 °C (sample 255).
ViewerPhoto halvesPhoto(const QByteArray &raw)
{
    // The edge lies at column 32 / 2 = 16: columns 0 to 15 are cold, 16 to 31 hot, in each row.
    // Tests rely on it when they expect a share of exactly one half. The raw bytes give the photo
    // its identity in the store.
    ViewerPhoto photo;
    photo.sampleAt = [](int x, int) { return x < ViewerPhoto::Width / 2 ? 40 : 200; };
    photo.highTenths = 800;
    photo.raw = raw;
    return photo;
}

} // namespace

// Lets the pointer travel in a variant; qRegisterMetaType in initTestCase() builds on this
// declaration.
Q_DECLARE_METATYPE(SelParam *)

class TestViewerFindings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void hotPartAgainstAReference();
    void badParametersChangeNothing_data();
    void badParametersChangeNothing();
    void photoParametersAndAmbient();
    void panelEditsAreRefusedOrUndone();
    void parametersShownAsUsed_data();
    void parametersShownAsUsed();
    void snapshotScaleReadsThePhotoParameters();
    void conditionsJudgeTheShapes_data();
    void conditionsJudgeTheShapes();
    void badConditionsChangeNothing_data();
    void badConditionsChangeNothing();
    void dialogShowsWhatFollows_data();
    void dialogShowsWhatFollows();
    void materialFillsTheEmissivity_data();
    void materialFillsTheEmissivity();
    void reflectedTemperatureFromAShape_data();
    void reflectedTemperatureFromAShape();
    void alarmsFlagTheColdHalf_data();
    void alarmsFlagTheColdHalf();
    void alarmsWithoutConditionsSayWhy();
    void spoiltAlarmLimitsAreToldOf();

private:
    // The colour the viewer shows at the centre of a picture pixel.
    QRgb shownAt(const QPoint &pixel) const { return viewer->grab().toImage().pixel(at(pixel)); }
    // Tests name pixels of the photo; this turns them into widget positions, so mouse events and
    // colour samples hold wherever the viewer places the picture and however it scales it.
    QPoint at(const QPoint &pixel) const { return viewer->widgetPoint(pixel); }
    QObject *drawRectangle(const QPoint &from, const QPoint &to, const QString &name);
    void select(QObject *shape);
    // The shape must have been reported since the map was last cleared: value() returns a null
    // pointer for an unknown shape, and it is dereferenced here. The figure is in the unit the
    // photo shows, so Fahrenheit tests convert before they compare.
    double highOf(QObject *shape) const { return reported.value(shape)->high; }

    QScopedPointer<QWidget> window;
    // Not owned here: the viewer lives in the window, and the QPointer becomes null once it is
    // destroyed.
    QPointer<ScriptedViewer> viewer;
    QScopedPointer<FakeImageFile> file;
    QByteArray key;
    // Holds the latest parameters signalled for each shape; a later signal for the same shape
    // replaces the entry. The pointers are the ones the signal carried and are not deleted here.
    QHash<const QObject *, SelParam *> reported;
};

void TestViewerFindings::initTestCase()
{
    qRegisterMetaType<SelParam *>();
    TestUtils::useOwnDataHome();
    // The alarm limits the viewer keeps go to a folder of this test's own.
    static QTemporaryDir config;
    QVERIFY(config.isValid());
    // Has to happen before the first viewer is made, as a viewer picks up the kept alarm limits
    // when it is constructed. The folder is static so that it stays for the whole run, not just
    // for this function.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
}

void TestViewerFindings::init()
{
    file.reset(new FakeImageFile);
    // Counts across all tests and data rows, so each gets other raw bytes and with them another
    // key. With a repeated key, the shapes an earlier test left in the store would come back and
    // upset the shape and undo counts.
    static int photos = 0;
    halvesPhoto(QByteArray("findings photo ") + QByteArray::number(++photos)).fill(*file);
    key = ShapeStore::keyOf(file->record.raw);
    window.reset(new QWidget);
    window->resize(1000, 800);
    viewer = ScriptedViewer::inWindow(window.data(), file.data());
    QVERIFY(viewer);
    // Keys from the previous test point at shapes that are gone; a new shape could even reuse such
    // an address and be taken for reported.
    reported.clear();
    connect(viewer.data(), &ImageViewer::shapeParamUpdate, this,
            [this](QObject *shape, SelParam *param) { reported.insert(shape, param); });
}

void TestViewerFindings::cleanup()
{
    // The window goes first because the viewer in it was handed a pointer to the file.
    window.reset();
    file.reset();
}

// Draws as a user would, by press, move and release, so the shape passes through the viewer's own
// tool handling and adds to the undo stack. Tests therefore take their starting step count after
// drawing. Both corner pixels belong to the rectangle: columns 2 to 10 are nine columns.
QObject *TestViewerFindings::drawRectangle(const QPoint &from, const QPoint &to, const QString &name)
{
    viewer->setTool(ToolRectangle);
    QTest::mousePress(viewer.data(), Qt::LeftButton, {}, at(from));
    QTest::mouseMove(viewer.data(), at(to));
    QTest::mouseRelease(viewer.data(), Qt::LeftButton, {}, at(to));
    // A new shape is appended, so the last one is the one just drawn; the order of drawing is also
    // the order of the panel's rows.
    QObject *shape = viewer->shapes().last();
    shape->setProperty("name", name);
    return shape;
}

// A failed QVERIFY leaves only this helper: QtTest records the failure, while the calling test
// goes on to its next line.
void TestViewerFindings::select(QObject *shape)
{
    QVERIFY(viewer->selectShape(shape));
    viewer->update();
}

void TestViewerFindings::hotPartAgainstAReference()
{
    const double hotC = ThermalPicture::celsiusOfSample(&file->record, 200);
    const double coldC = ThermalPicture::celsiusOfSample(&file->record, 40);
    QObject *hot = drawRectangle(QPoint(20, 4), QPoint(28, 10), QStringLiteral("S1"));
    QObject *cold = drawRectangle(QPoint(2, 4), QPoint(10, 10), QStringLiteral("S2"));
    QUndoStack *undo = viewer->undoStack();
    // The two rectangles have already added steps, so the later checks count from here and not
    // from zero.
    const int drawn = undo->count();

    // The cold part is the reference: one step.
    select(cold);
    viewer->actions()->reference->trigger();
    QVERIFY(viewer->actions()->reference->isChecked());
    // The hot part at emissivity 0.80: its High rises as the formula says.
    select(hot);
    viewer->emissivity = QStringLiteral("0.80");
    viewer->actions()->shapeParameters->trigger();
    ObjectParameters p;
    p.emissivity = 0.80;
    // No reflected temperature was typed, so the shape is measured with 20.0, the figure the plate
    // text below also shows.
    p.reflectedC = 20.0;
    // Takes the camera's reading, the emissivity it was made at and the parameters to read it
    // with. A body warmer than its surroundings that emits less must be hotter to send the same
    // radiation, so going from 0.95 to 0.80 raises the result.
    const double corrected = ObjectCorrection::correctedCelsius(hotC, 0.95, p);
    QVERIFY(corrected > hotC + 1.0);
    QVERIFY(std::fabs(highOf(hot) - corrected) < 1e-9);
    QCOMPARE(highOf(cold), coldC);
    QCOMPARE(viewer->parametersText(), QStringLiteral("S1: ε 0.80 · T_r 20.0 ℃"));
    // What the window's one-photo report says of it.
    QCOMPARE(hot->property("objectParameters").toString(), QStringLiteral("ε 0.80, T_r 20.0 ℃"));
    // The note is present only on a shape with parameters of its own; the reference still follows
    // the photo.
    QVERIFY(!cold->property("objectParameters").isValid());

    // The findings panel: ΔT and class; a comment typed in place.
    viewer->actions()->findings->trigger();
    FindingsPanel *panel = viewer->findingsPanel();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->rowCount(), 2);
    const FindingCriteria criteria;
    QCOMPARE(panel->text(0, FindingsPanel::Emissivity), QStringLiteral("0.80"));
    QCOMPARE(panel->text(0, FindingsPanel::Delta), QLocale().toString(corrected - coldC, 'f', 1));
    QCOMPARE(panel->text(0, FindingsPanel::Class), criteria.name(criteria.classOf(corrected - coldC, 0)));
    // The reference has no difference against itself, so its cell shows a dash and not 0.0.
    QCOMPARE(panel->text(1, FindingsPanel::Delta), QStringLiteral("-"));
    // QTableWidget emits itemChanged for a text set by code just as for one typed in, so this
    // takes the same path as an edit in the cell.
    panel->table()->item(0, FindingsPanel::Comment)->setText(QStringLiteral("Klemme L2 – lose"));
    // Three steps since drawing: the reference, the emissivity and the comment. The undo calls
    // further down take them back in the opposite order.
    QCOMPARE(undo->count(), drawn + 3);

    // All of it kept.
    KeptPhoto kept = ShapeStore().photo(key);
    QCOMPARE(kept.shapes.size(), 2);
    QVERIFY(kept.shapes.at(0).ownParameters);
    QCOMPARE(kept.shapes.at(0).parameters.emissivity, 0.80);
    QCOMPARE(kept.shapes.at(0).comment, QStringLiteral("Klemme L2 – lose"));
    QVERIFY(kept.shapes.at(1).reference);

    // Undo steps back through each change, Redo does them again.
    undo->undo();
    QVERIFY(ShapeStore().photo(key).shapes.at(0).comment.isEmpty());
    undo->undo();
    QCOMPARE(highOf(hot), hotC);
    QVERIFY(!ShapeStore().photo(key).shapes.at(0).ownParameters);
    undo->undo();
    QVERIFY(!ShapeStore().photo(key).shapes.at(1).reference);
    // With the reference undone and no ambient temperature set, there is nothing to measure a
    // difference against.
    QCOMPARE(panel->text(0, FindingsPanel::Delta), QStringLiteral("-"));
    undo->redo();
    undo->redo();
    undo->redo();
    QVERIFY(std::fabs(highOf(hot) - corrected) < 1e-9);

    // Another photo and back: everything returns from the store.
    viewer->setImageFile(nullptr);
    // Emptied between leaving the photo and loading it again, so highOf() can only find what the
    // reload reports. From here the shapes are asked of the viewer again, because hot and cold
    // belong to the earlier load.
    reported.clear();
    viewer->setImageFile(file.data());
    QCOMPARE(viewer->shapes().size(), 2);
    QVERIFY(std::fabs(highOf(viewer->shapes().at(0)) - corrected) < 1e-9);
    QCOMPARE(panel->text(0, FindingsPanel::Comment), QStringLiteral("Klemme L2 – lose"));
    QCOMPARE(panel->text(0, FindingsPanel::Delta), QLocale().toString(corrected - coldC, 'f', 1));
    QCOMPARE(panel->text(1, FindingsPanel::Name), QStringLiteral("S2 (reference)"));
}

void TestViewerFindings::badParametersChangeNothing_data()
{
    QTest::addColumn<QString>("emissivity");
    QTest::addColumn<QString>("reflected");
    QTest::addColumn<QString>("ambient");
    // Each row spoils a single field and leaves the others blank, so the refusal can only come
    // from that field. The numeric rows lie outside the accepted range, on either side of it for
    // the reflected temperature.
    QTest::newRow("emissivity 0") << "0" << "" << QString();
    QTest::newRow("emissivity 1.5") << "1.5" << "" << QString();
    QTest::newRow("emissivity a word") << "shiny" << "" << QString();
    QTest::newRow("reflected 1001") << "" << "1001" << QString();
    QTest::newRow("reflected -101") << "" << "-101" << QString();
    QTest::newRow("ambient a word") << "" << "" << "warm";
}

void TestViewerFindings::badParametersChangeNothing()
{
    QFETCH(QString, emissivity);
    QFETCH(QString, reflected);
    QFETCH(QString, ambient);
    drawRectangle(QPoint(20, 4), QPoint(28, 10), QStringLiteral("S1"));
    const int steps = viewer->undoStack()->count();
    viewer->emissivity = emissivity;
    viewer->reflected = reflected;
    viewer->ambient = ambient;
    viewer->actions()->objectParameters->trigger();
    QVERIFY(!viewer->refusal.isEmpty());
    // The same answers go to the shape's dialog as well. The step count is compared once, after
    // both triggers, so a step added by either would be noticed.
    viewer->actions()->shapeParameters->trigger();
    QCOMPARE(viewer->undoStack()->count(), steps);
    QVERIFY(viewer->parametersText().isEmpty());
    QVERIFY(!ShapeStore().photo(key).ownParameters);
}

void TestViewerFindings::photoParametersAndAmbient()
{
    QObject *hot = drawRectangle(QPoint(20, 4), QPoint(28, 10), QStringLiteral("S1"));
    QSignalSpy readout(viewer.data(), &ImageViewer::cursorInfo);
    viewer->emissivity = QStringLiteral("0.7");
    viewer->reflected = QStringLiteral("30");
    viewer->ambient = QStringLiteral("25");
    viewer->actions()->objectParameters->trigger();
    QVERIFY2(viewer->refusal.isEmpty(), qPrintable(viewer->refusal));
    // No shape name in front, unlike the text for a shape's own parameters: these hold for the
    // whole photo.
    QCOMPARE(viewer->parametersText(), QStringLiteral("ε 0.70 · T_r 30.0 ℃"));
    ObjectParameters p;
    p.emissivity = 0.7;
    p.reflectedC = 30.0;
    const double expected = ObjectCorrection::correctedCelsius(ThermalPicture::celsiusOfSample(&file->record, 200), 0.95, p);
    // The shape follows the photo's parameters; so do the read-out and the spots.
    QVERIFY(std::fabs(highOf(hot) - expected) < 1e-9);
    QTest::mouseMove(viewer.data(), at(QPoint(25, 20)));
    QVERIFY(!readout.isEmpty());
    QVERIFY(std::fabs(readout.last().at(1).toDouble() - expected) < 1e-9);
    QVERIFY(std::fabs(viewer->hotColdSpots().high - expected) < 1e-9);
    // Without a reference, ΔT against the ambient.
    viewer->actions()->findings->trigger();
    // The drawn shape is no reference, so the ambient temperature typed above, 25 °C, takes that
    // place and the cell shows the corrected High less 25.
    QCOMPARE(viewer->findingsPanel()->text(0, FindingsPanel::Delta), QLocale().toString(expected - 25.0, 'f', 1));
    const KeptPhoto kept = ShapeStore().photo(key);
    QVERIFY(kept.ownParameters);
    QCOMPARE(kept.ambientC, 25.0);

    // The isotherm marks the pixels above a threshold under the photo's
    // parameters: the hot half reads 65.1 °C as the camera saw it, more now.
    ThermalStats::Isotherm above;
    above.mode = ThermalStats::Isotherm::Above;
    // Halfway between the uncorrected and the corrected reading of the hot half. It therefore
    // counts as above only while the photo's parameters apply: 16 of 32 columns, 50.0 %, and 0.0 %
    // once they are reset.
    above.first = (ThermalPicture::celsiusOfSample(&file->record, 200) + expected) / 2;
    viewer->setIsotherm(true, above, Qt::cyan);
    QVERIFY2(viewer->isothermText().startsWith(QLocale().toString(50.0, 'f', 1)), qPrintable(viewer->isothermText()));

    // Reset: the camera's values again, in one more step; Undo brings 0.7 back.
    viewer->emissivity.clear();
    viewer->reflected.clear();
    viewer->ambient = QString();
    // Blank fields alone do not say that the camera's values are wanted back; the scripted answer
    // asks for that with this flag.
    viewer->reset = true;
    viewer->actions()->objectParameters->trigger();
    QVERIFY(viewer->parametersText().isEmpty());
    QCOMPARE(highOf(hot), ThermalPicture::celsiusOfSample(&file->record, 200));
    QVERIFY2(viewer->isothermText().startsWith(QLocale().toString(0.0, 'f', 1)), qPrintable(viewer->isothermText()));
    viewer->undoStack()->undo();
    QVERIFY(std::fabs(highOf(hot) - expected) < 1e-9);
}

void TestViewerFindings::panelEditsAreRefusedOrUndone()
{
    QObject *hot = drawRectangle(QPoint(20, 4), QPoint(28, 10), QStringLiteral("S1"));
    viewer->actions()->findings->trigger();
    FindingsPanel *panel = viewer->findingsPanel();
    const int steps = viewer->undoStack()->count();
    // An emissivity above 1 is refused in the panel too: a message, no undo step, and the cell
    // returns to 0.95, the camera's value that the shape still follows.
    panel->table()->item(0, FindingsPanel::Emissivity)->setText(QStringLiteral("2"));
    QVERIFY(!panel->message().isEmpty());
    QCOMPARE(viewer->undoStack()->count(), steps);
    QCOMPARE(panel->text(0, FindingsPanel::Emissivity), QStringLiteral("0.95"));

    panel->table()->item(0, FindingsPanel::Reflected)->setText(QStringLiteral("40"));
    QCOMPARE(viewer->undoStack()->count(), steps + 1);
    QCOMPARE(panel->text(0, FindingsPanel::Reflected), QStringLiteral("40.0"));
    // With 40 °C reflected instead of 20 °C, more of the measured radiation is put down to the
    // surroundings and less to the object, so its High falls.
    QVERIFY(highOf(hot) < ThermalPicture::celsiusOfSample(&file->record, 200));

    // A comment past its length is cut, and says so.
    panel->table()->item(0, FindingsPanel::Comment)->setText(QString(KeptShape::MaxComment + 20, QLatin1Char('x')));
    // The comment is 20 characters too long. It is stored up to the limit rather than refused, and
    // the message tells the user that the end was lost.
    QCOMPARE(ShapeStore().photo(key).shapes.at(0).comment.size(), KeptShape::MaxComment);
    QVERIFY(!panel->message().isEmpty());
}

void TestViewerFindings::parametersShownAsUsed_data()
{
    QTest::addColumn<QString>("emissivity");   // typed
    QTest::addColumn<QString>("reflected");    // typed, ℃
    QTest::addColumn<QString>("shownEmissivity");
    QTest::addColumn<QString>("shownReflected");
    // Emissivity shows at least two decimals and the reflected temperature at least one, with more
    // where the value needs them: 0.1 becomes 0.10, yet 0.055 stays 0.055. Cut to two places,
    // 0.055 would read as another emissivity than the one measured with.
    QTest::newRow("0.055") << "0.055" << "20" << "0.055" << "20.0";
    QTest::newRow("0.805") << "0.805" << "20" << "0.805" << "20.0";
    QTest::newRow("0.80") << "0.80" << "20" << "0.80" << "20.0";
    QTest::newRow("1.00") << "1" << "20" << "1.00" << "20.0";
    QTest::newRow("0.1") << "0.1" << "20" << "0.10" << "20.0";
    QTest::newRow("T_r 20.25") << "0.9" << "20.25" << "0.90" << "20.25";
}

// The panel, the plate on the view, the one-photo report's note and the
// dialog all show what the shape is measured with, as it was typed.
void TestViewerFindings::parametersShownAsUsed()
{
    QFETCH(QString, emissivity);
    QFETCH(QString, reflected);
    QFETCH(QString, shownEmissivity);
    QFETCH(QString, shownReflected);
    QObject *hot = drawRectangle(QPoint(20, 4), QPoint(28, 10), QStringLiteral("S1"));
    // The parameters go to the selected shape, so it is chosen before the action is triggered.
    select(hot);
    viewer->emissivity = emissivity;
    viewer->reflected = reflected;
    viewer->actions()->shapeParameters->trigger();
    QVERIFY2(viewer->refusal.isEmpty(), qPrintable(viewer->refusal));
    QCOMPARE(viewer->parametersText(), QStringLiteral("S1: ε %1 · T_r %2 ℃").arg(shownEmissivity, shownReflected));
    QCOMPARE(hot->property("objectParameters").toString(),
             QStringLiteral("ε %1, T_r %2 ℃").arg(shownEmissivity, shownReflected));
    viewer->actions()->findings->trigger();
    FindingsPanel *panel = viewer->findingsPanel();
    QCOMPARE(panel->text(0, FindingsPanel::Emissivity), shownEmissivity);
    QCOMPARE(panel->text(0, FindingsPanel::Reflected), shownReflected);

    // The dialog shows the same figures, and OK on them keeps the values.
    const ObjectParameters used = ShapeStore().photo(key).shapes.at(0).parameters;
    QCOMPARE(used.emissivity, emissivity.toDouble());
    ObjectParametersDialog dialog(false, false);
    dialog.setValues(used);
    QCOMPARE(dialog.emissivityField()->text(), shownEmissivity);
    QCOMPARE(dialog.reflectedField()->text(), shownReflected);
    QVERIFY(dialog.acceptValues());
    // The values went out as text and came back by parsing. A display rounded to two places would
    // turn 0.805 into 0.80 or 0.81 here, and a mere OK would alter the measurement.
    QCOMPARE(dialog.parameters(), used);
}

void TestViewerFindings::snapshotScaleReadsThePhotoParameters()
{
    // The one-photo report's picture: the view as it is, and beside it the
    // colour scale of the photo's parameters, not the camera's.
    viewer->emissivity = QStringLiteral("0.50");
    viewer->actions()->objectParameters->trigger();
    QVERIFY2(viewer->refusal.isEmpty(), qPrintable(viewer->refusal));
    // QImage's comparison takes the pixel format into account, so the snapshot is brought to a
    // fixed one before it is cut up and compared.
    const QImage snapshot = viewer->snapshot().toImage().convertToFormat(QImage::Format_RGB32);
    // The photo is drawn at twice its size in the top left corner, 64 x 48 pixels. This part is
    // taken from the snapshot itself, so the comparison below turns on the scale added beside it.
    const QImage view = snapshot.copy(0, 0, 2 * ViewerPhoto::Width, 2 * ViewerPhoto::Height);
    ObjectParameters p = ObjectCorrection::cameraParameters(&file->record);
    p.emissivity = 0.5;
    const PicturePainter photos(&file->record, 0, p);
    QVERIFY(photos.topTemperature() > 100.0);   // 80 °C at the camera's 0.95
    QCOMPARE(snapshot, photos.withScale(view));
    // The counter-check: a scale drawn for the camera's own parameters must differ, or the match
    // above would prove nothing about which parameters were used.
    QVERIFY(snapshot != PicturePainter(&file->record, 0).withScale(view));
}

void TestViewerFindings::conditionsJudgeTheShapes_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("indoor");
    QTest::addColumn<QString>("outdoor");
    // Indoor air of 32 °C at 80 % reaches 80 % at 32 °C and condenses at
    // 28.11 °C (worked out apart): the cold half, 29.41 °C, is at mould risk,
    // and with 0 °C outdoors its f_Rsi is 29.41 / 32 = 0.92.
    QTest::newRow("Celsius") << 0 << "32" << "0";
    QTest::newRow("Fahrenheit") << 1 << "89.6" << "32";
}

void TestViewerFindings::conditionsJudgeTheShapes()
{
    QFETCH(int, unit);
    QFETCH(QString, indoor);
    QFETCH(QString, outdoor);
    file->setUnit(unit);
    drawRectangle(QPoint(2, 4), QPoint(10, 10), QStringLiteral("S1"));
    drawRectangle(QPoint(20, 4), QPoint(28, 10), QStringLiteral("S2"));
    viewer->actions()->findings->trigger();
    FindingsPanel *panel = viewer->findingsPanel();
    // Without indoor and outdoor temperatures there is no factor to work out, hence the dash.
    QCOMPARE(panel->text(0, FindingsPanel::Factor), QStringLiteral("-"));
    const int steps = viewer->undoStack()->count();

    viewer->indoor = indoor;
    viewer->indoorHumidity = QStringLiteral("80");
    viewer->outdoor = outdoor;
    viewer->actions()->objectParameters->trigger();
    QVERIFY2(viewer->refusal.isEmpty(), qPrintable(viewer->refusal));
    QCOMPARE(viewer->undoStack()->count(), steps + 1);
    // The factor is (surface - outdoor) / (indoor - outdoor), here (29.41 - 0) / (32 - 0) = 0.919.
    // It is a ratio of differences, so the Fahrenheit row must give the same 0.92.
    QCOMPARE(panel->text(0, FindingsPanel::Factor), QLocale().toString(0.92, 'f', 2));
    QCOMPARE(panel->text(0, FindingsPanel::Risk), QStringLiteral("Mould"));
    // Empty means judged and found without risk; a dash, as after the last undo below, means there
    // are no conditions to judge by.
    QCOMPARE(panel->text(1, FindingsPanel::Risk), QString());   // the hot half
    QVERIFY(panel->message().isEmpty());
    // Kept in degrees Celsius, whatever the unit typed in.
    const Conditions kept = ShapeStore().photo(key).conditions;
    // A tolerance, because 89.6 °F is converted and may miss 32 by a rounding error. Humidity is
    // the same number in both rows and is compared directly.
    QVERIFY(std::fabs(kept.indoorC - 32.0) < 1e-9);
    QCOMPARE(kept.indoorHumidity, 80.0);
    QVERIFY(std::fabs(kept.outdoorC) < 1e-9);

    // Indoors no warmer than outdoors: no factor, and the panel says why.
    viewer->outdoor = indoor;
    viewer->actions()->objectParameters->trigger();
    QCOMPARE(panel->text(0, FindingsPanel::Factor), QStringLiteral("-"));
    QCOMPARE(panel->text(0, FindingsPanel::Risk), QStringLiteral("Mould"));
    QVERIFY2(panel->message().contains(QLatin1String("warmer")), qPrintable(panel->message()));

    // One step each: Undo twice forgets the conditions.
    viewer->undoStack()->undo();
    QCOMPARE(panel->text(0, FindingsPanel::Factor), QLocale().toString(0.92, 'f', 2));
    viewer->undoStack()->undo();
    QCOMPARE(panel->text(0, FindingsPanel::Risk), QStringLiteral("-"));
    QVERIFY(ShapeStore().photo(key).conditions.isEmpty());
}

void TestViewerFindings::badConditionsChangeNothing_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("indoor");
    QTest::addColumn<QString>("humidity");
    QTest::addColumn<QString>("outdoor");
    QTest::newRow("humidity 0 %") << 0 << "20" << "0" << "";
    QTest::newRow("humidity over 100 %") << 0 << "20" << "101" << "";
    QTest::newRow("humidity a word") << 0 << "20" << "damp" << "";
    QTest::newRow("indoor beyond 60 °C") << 0 << "61" << "50" << "";
    // 140 °F is 60 °C, so 141 typed in Fahrenheit is just past the limit and must be refused,
    // although the same limit is written as 60 in Celsius.
    QTest::newRow("indoor beyond 140 °F") << 1 << "141" << "50" << "";
    QTest::newRow("outdoor below -60 °C") << 0 << "" << "" << "-61";
}

void TestViewerFindings::badConditionsChangeNothing()
{
    QFETCH(int, unit);
    QFETCH(QString, indoor);
    QFETCH(QString, humidity);
    QFETCH(QString, outdoor);
    file->setUnit(unit);
    drawRectangle(QPoint(2, 4), QPoint(10, 10), QStringLiteral("S1"));
    const int steps = viewer->undoStack()->count();
    viewer->indoor = indoor;
    viewer->indoorHumidity = humidity;
    viewer->outdoor = outdoor;
    viewer->actions()->objectParameters->trigger();
    // One bad field refuses the whole answer: the good indoor temperature beside a bad humidity is
    // not kept either.
    QVERIFY(!viewer->refusal.isEmpty());
    QCOMPARE(viewer->undoStack()->count(), steps);
    QVERIFY(ShapeStore().photo(key).conditions.isEmpty());
}

void TestViewerFindings::dialogShowsWhatFollows_data()
{
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<QString>("indoor");
    QTest::addColumn<QString>("humidity");
    QTest::addColumn<QString>("outdoor");
    QTest::addColumn<QStringList>("shown");
    // 20 °C, 50 %: dew point 9.26 °C (48.66 °F), mould 12.62 °C (54.71 °F);
    // f_Rsi 0.70 at 0 + 0.7 · 20 = 14.0 °C (57.2 °F).
    QTest::newRow("Celsius") << false << "20" << "50" << "0"
                             << QStringList{"9.3 ℃", "12.6 ℃", "0.70 at a surface of 14.0 ℃"};
    // The same air in Fahrenheit: 68 °F and 32 °F are 20 °C and 0 °C, and the surface is 32 + 0.7
    // * 36 = 57.2 °F.
    QTest::newRow("Fahrenheit") << true << "68" << "50" << "32"
                                << QStringList{"48.7 ℉", "54.7 ℉", "0.70 at a surface of 57.2 ℉"};
    QTest::newRow("no outdoor") << false << "20" << "50" << ""
                                << QStringList{"9.3 ℃", "No temperature factor"};
    QTest::newRow("no humidity: no dew point") << false << "20" << "" << "0" << QStringList{"0.70 at a surface of 14.0 ℃"};
}

void TestViewerFindings::dialogShowsWhatFollows()
{
    QFETCH(bool, fahrenheit);
    QFETCH(QString, indoor);
    QFETCH(QString, humidity);
    QFETCH(QString, outdoor);
    QFETCH(QStringList, shown);
    ObjectParametersDialog dialog(true, fahrenheit);
    // Nothing has been entered, so nothing follows. The text is read again after the fields are
    // filled, without OK: it keeps up with the typing.
    QVERIFY(dialog.derivedText().isEmpty());
    dialog.indoorField()->setText(indoor);
    dialog.indoorHumidityField()->setText(humidity);
    dialog.outdoorField()->setText(outdoor);
    const QString text = dialog.derivedText();
    for (const QString &part : shown)
        QVERIFY2(text.contains(part), qPrintable(text));
    // Indoor air without its humidity has no dew point, so the line must be absent then, not
    // merely blank.
    QCOMPARE(text.contains(QLatin1String("Dew point")), !humidity.isEmpty());
    // A shape's dialog asks for no conditions.
    QVERIFY(!ObjectParametersDialog(false, fahrenheit).indoorField());
}

void TestViewerFindings::materialFillsTheEmissivity_data()
{
    QTest::addColumn<QByteArray>("userFile");   // empty: none
    QTest::addColumn<int>("own");               // entries of the user's taken in
    QTest::addColumn<bool>("named");            // the file is named as unusable
    QTest::newRow("built-in only") << QByteArray() << 0 << false;
    QTest::newRow("the user's entries after the built-in")
        << QByteArray(R"({"materials": [{"name": "Klinker", "emissivity": 0.75}]})") << 1 << false;
    QTest::newRow("a bad file: named, built-in offered")
        << QByteArray(R"({"materials": [{"name": "Klinker", "emissivity": 75}]})") << 0 << true;
}

void TestViewerFindings::materialFillsTheEmissivity()
{
    QFETCH(QByteArray, userFile);
    QFETCH(int, own);
    QFETCH(bool, named);
    QTemporaryDir config;
    // A variable that is set but empty reads the same as one that is not set, so both facts are
    // noted to put the environment back exactly.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    if (!userFile.isEmpty()) {
        QVERIFY(QDir().mkpath(config.filePath(QStringLiteral("pyrelle"))));
        // The path is asked for after the variable has been changed, so it lies in the temporary
        // folder. The file closes at the end of this block, and the dialogs then read it complete.
        QFile f(MaterialTable::userPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(userFile);
    }
    for (bool photo : {true, false}) {
        // One ignoreMessage() covers one warning, and each dialog reads the table anew, so it is
        // announced again on each round. An announced warning that does not come fails the test.
        if (named)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Materials table .* refused")));
        ObjectParametersDialog dialog(photo, false);
        QComboBox *material = dialog.materialField();
        // The leading 1 is the entry at the top that stands for no material. MaterialTable() holds
        // the built-in entries only, so the user's are added on top.
        QCOMPARE(material->count(), 1 + MaterialTable().count() + own);
        QCOMPARE(dialog.materialNote().contains(QLatin1String("materials.json")), named);
        dialog.setValues(ObjectParameters());
        // The first material down the list, as the keyboard picks it.
        QTest::keyClick(material, Qt::Key_Down);
        QCOMPARE(material->currentIndex(), 1);
        QCOMPARE(dialog.emissivityField()->text(), QLocale().toString(MaterialTable().at(0).emissivity, 'f', 2));
        if (own) {
            // Stops one short of the end, so that the key press moves onto the last entry, the
            // user's own. Setting the index by code does not emit activated, as a choice made with
            // the keyboard does.
            material->setCurrentIndex(material->count() - 2);
            QTest::keyClick(material, Qt::Key_Down);
            QCOMPARE(dialog.emissivityField()->text(), QLocale().toString(0.75, 'f', 2));
        }
        QVERIFY(dialog.acceptValues());
        QCOMPARE(dialog.parameters().emissivity, own ? 0.75 : MaterialTable().at(0).emissivity);
    }
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", before);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

void TestViewerFindings::reflectedTemperatureFromAShape_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("Celsius") << 0;
    QTest::newRow("Fahrenheit") << 1;
}

void TestViewerFindings::reflectedTemperatureFromAShape()
{
    QFETCH(int, unit);
    file->setUnit(unit);
    // The photo's own ε 0.80 must not enter the reflector's reading.
    viewer->emissivity = QStringLiteral("0.80");
    viewer->actions()->objectParameters->trigger();
    QVERIFY2(viewer->refusal.isEmpty(), qPrintable(viewer->refusal));
    QObject *foil = drawRectangle(QPoint(2, 4), QPoint(10, 10), QStringLiteral("S1"));
    QObject *hot = drawRectangle(QPoint(20, 4), QPoint(28, 10), QStringLiteral("S2"));
    QAction *measure = viewer->actions()->measureReflected;
    select(hot);
    QVERIFY(measure->isEnabled());
    select(foil);
    const int steps = viewer->undoStack()->count();
    measure->trigger();

    // The cold half as a black body: the camera's reading at its 0.95 read
    // back at ε = 1 (T_r then makes no difference).
    ObjectParameters blackBody;
    blackBody.emissivity = 1.0;
    blackBody.reflectedC = -40.0;
    const double expected
        = ObjectCorrection::correctedCelsius(ThermalPicture::celsiusOfSample(&file->record, 40), 0.95, blackBody);
    // At emissivity 1 nothing is reflected and all of the radiation is the surface's own, so a
    // cooler surface accounts for it than at 0.95. This also makes sure that expected differs from
    // the uncorrected reading.
    QVERIFY(expected < ThermalPicture::celsiusOfSample(&file->record, 40));
    QCOMPARE(viewer->undoStack()->count(), steps + 1);
    const KeptPhoto kept = ShapeStore().photo(key);
    QVERIFY(kept.ownParameters);
    // Measuring sets the reflected temperature alone; the emissivity typed earlier has to survive
    // it.
    QCOMPARE(kept.parameters.emissivity, 0.80);
    QVERIFY2(std::fabs(kept.parameters.reflectedC - expected) < 1e-6,
             qPrintable(QStringLiteral("%1 against %2").arg(kept.parameters.reflectedC).arg(expected)));
    // Said in the unit shown; the shapes are read with the new T_r.
    QVERIFY2(viewer->messages.last().startsWith(QStringLiteral("ok: ")), qPrintable(viewer->messages.last()));
    QVERIFY2(viewer->messages.last().contains(
                 QLocale().toString(ThermalPicture::inUnit(expected, unit != 0), 'f', 1)),
             qPrintable(viewer->messages.last()));
    ObjectParameters p;
    p.emissivity = 0.80;
    p.reflectedC = expected;
    const double hotC = ObjectCorrection::correctedCelsius(ThermalPicture::celsiusOfSample(&file->record, 200), 0.95, p);
    // Shape values are reported in the unit shown, so the Celsius result is converted first. The
    // hot shape has no parameters of its own and so takes up the photo's new reflected
    // temperature.
    QVERIFY(std::fabs(highOf(hot) - ThermalPicture::inUnit(hotC, unit != 0)) < 1e-6);

    viewer->undoStack()->undo();
    QCOMPARE(ShapeStore().photo(key).parameters.reflectedC, 20.0);
}

void TestViewerFindings::alarmsFlagTheColdHalf_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("indoor");
    QTest::addColumn<QString>("outdoor");
    QTest::addColumn<QString>("mouldLine");
    QTest::addColumn<QString>("dewLine");   // with a margin of 2 K
    // Air of 32 °C at 80 % has its mould temperature at 32 °C and condenses at
    // 28.11 °C: the cold half (29.41 °C) is at mould risk, 1.3 K above the dew
    // point, flagged by the dew point alarm only with a margin of 2 K.
    QTest::newRow("Celsius") << 0 << "32" << "0" << QStringLiteral("Mould Risk: ≤ 32.0 ℃")
                             << QStringLiteral("Dew Point: ≤ 30.1 ℃");
    // The dew point line is 28.11 + 2 = 30.11 °C, or 86.2 °F. The margin is a difference in
    // kelvin: it is added before the conversion and must not pick up the offset of 32.
    QTest::newRow("Fahrenheit") << 1 << "89.6" << "32" << QStringLiteral("Mould Risk: ≤ 89.6 ℉")
                                << QStringLiteral("Dew Point: ≤ 86.2 ℉");
}

void TestViewerFindings::alarmsFlagTheColdHalf()
{
    QFETCH(int, unit);
    QFETCH(QString, indoor);
    QFETCH(QString, outdoor);
    QFETCH(QString, mouldLine);
    QFETCH(QString, dewLine);
    // The expected lines are written with a point, while the viewer writes numbers in the user's
    // locale, so the point is exchanged first.
    const QString point = QString(QLocale().decimalPoint());
    mouldLine.replace(QLatin1Char('.'), point);
    dewLine.replace(QLatin1Char('.'), point);
    const auto percent = [](double v) { return QLocale().toString(v, 'f', 1); };
    file->setUnit(unit);
    QObject *cold = drawRectangle(QPoint(2, 4), QPoint(10, 10), QStringLiteral("S1"));
    // Columns 12 to 15 are cold and 16 to 19 hot: four of eight, so exactly 50.0 % of this shape
    // can be flagged.
    QObject *half = drawRectangle(QPoint(12, 4), QPoint(19, 10), QStringLiteral("S2"));   // four columns each side
    viewer->actions()->findings->trigger();
    FindingsPanel *panel = viewer->findingsPanel();
    viewer->indoor = indoor;
    viewer->indoorHumidity = QStringLiteral("80");
    viewer->outdoor = outdoor;
    viewer->actions()->objectParameters->trigger();
    QVERIFY2(viewer->refusal.isEmpty(), qPrintable(viewer->refusal));
    // Both samples are taken in row 1, above the rectangles that start at row 4, so no outline can
    // colour them. They are the colours to compare with once alarms are on and after they are off
    // again.
    const QRgb coldShown = shownAt(QPoint(5, 1));
    const QRgb hotShown = shownAt(QPoint(25, 1));
    QCOMPARE(panel->text(0, FindingsPanel::Flagged), QString());
    QVERIFY(viewer->alarmLegend().isEmpty());

    QAction *mould = viewer->actions()->mouldAlarm;
    QVERIFY(mould->isEnabled() && mould->isCheckable());
    mould->trigger();
    QCOMPARE(viewer->alarms(), int(Alarms::Mould));
    QCOMPARE(viewer->alarmLegend(), QStringList{mouldLine});
    QCOMPARE(shownAt(QPoint(5, 1)), Alarms::colour(Alarms::Mould).rgb());
    QCOMPARE(shownAt(QPoint(25, 1)), hotShown);
    // Another range of the plate recolours the rest, the flagged pixels stay.
    viewer->setRange(30, 220);
    QCOMPARE(shownAt(QPoint(5, 1)), Alarms::colour(Alarms::Mould).rgb());
    QVERIFY(shownAt(QPoint(25, 1)) != hotShown);
    // Gives the plate its former range back; the comparison with coldShown at the end depends on
    // it.
    viewer->setRange(255, 0);
    QCOMPARE(panel->text(0, FindingsPanel::Flagged), percent(100.0));
    QCOMPARE(panel->text(1, FindingsPanel::Flagged), percent(50.0));
    QCOMPARE(panel->text(0, FindingsPanel::Risk), QStringLiteral("Mould"));
    QCOMPARE(cold->property("alarmShare").toString(), QStringLiteral("flagged %1 %").arg(percent(100.0)));
    QCOMPARE(half->property("alarmShare").toString(), QStringLiteral("flagged %1 %").arg(percent(50.0)));

    // Several at once; the dew point flags the cold half only with a wider margin.
    viewer->actions()->dewPointAlarm->trigger();
    QCOMPARE(viewer->alarms(), Alarms::DewPoint | Alarms::Mould);
    // At the default margin the dew point alarm does not reach 29.41 °C, so the pixel keeps the
    // mould colour although both alarms are on.
    QCOMPARE(shownAt(QPoint(5, 1)), Alarms::colour(Alarms::Mould).rgb());
    Alarms::Limits wider;
    wider.marginK = 2.0;
    viewer->setAlarmLimits(wider);
    // The dew point comes first although it was switched on second: the legend has a fixed order.
    QCOMPARE(viewer->alarmLegend(), (QStringList{dewLine, mouldLine}));
    // Now 29.41 °C lies below both 30.11 and 32 °C, and where both alarms apply the dew point's
    // colour wins.
    QCOMPARE(shownAt(QPoint(5, 1)), Alarms::colour(Alarms::DewPoint).rgb());
    // Limits are written out as soon as they are set, not when the viewer closes.
    QCOMPARE(Alarms::keptLimits(), wider);

    // Moving the cold shape onto the hot half changes its share.
    select(cold);
    viewer->setTool(0);
    // Pixel (6, 7) is the middle of the cold rectangle, so the press takes hold of the shape.
    // Dragged 18 columns to the right, it covers columns 20 to 28, all of them hot.
    QTest::mousePress(viewer.data(), Qt::LeftButton, {}, at(QPoint(6, 7)));
    QTest::mouseMove(viewer.data(), at(QPoint(24, 7)));
    QTest::mouseRelease(viewer.data(), Qt::LeftButton, {}, at(QPoint(24, 7)));
    // 0.0 % and not an empty cell: the alarm is on and found nothing. The cell is empty only while
    // no alarm is on.
    QCOMPARE(panel->text(0, FindingsPanel::Flagged), percent(0.0));
    QCOMPARE(cold->property("alarmShare").toString(), QStringLiteral("flagged %1 %").arg(percent(0.0)));

    // Off again: the picture, the column and the shapes' notes as before.
    viewer->actions()->dewPointAlarm->trigger();
    mould->trigger();
    QCOMPARE(viewer->alarms(), 0);
    QCOMPARE(shownAt(QPoint(5, 1)), coldShown);
    QCOMPARE(panel->text(1, FindingsPanel::Flagged), QString());
    QVERIFY(!half->property("alarmShare").isValid());
    // The wider margin was kept on disk and would be picked up by the viewer of the next data row,
    // so the defaults are put back.
    viewer->setAlarmLimits(Alarms::Limits());
}

void TestViewerFindings::alarmsWithoutConditionsSayWhy()
{
    drawRectangle(QPoint(2, 4), QPoint(10, 10), QStringLiteral("S1"));
    viewer->actions()->findings->trigger();
    const QRgb coldShown = shownAt(QPoint(5, 1));
    viewer->actions()->insulationAlarm->trigger();
    viewer->actions()->dewPointAlarm->trigger();
    // Nothing flagged, and the legend and the panel say why.
    QCOMPARE(shownAt(QPoint(5, 1)), coldShown);
    const QStringList legend = viewer->alarmLegend();
    // One line for each alarm that is on, even though neither can be worked out. The dew point is
    // again first, although the insulation alarm was triggered before it.
    QCOMPARE(legend.size(), 2);
    QVERIFY2(legend.at(0).contains(QLatin1String("indoor temperature and the indoor humidity")), qPrintable(legend.at(0)));
    QVERIFY2(legend.at(1).contains(QLatin1String("outdoor temperature")), qPrintable(legend.at(1)));
    FindingsPanel *panel = viewer->findingsPanel();
    QCOMPARE(panel->text(0, FindingsPanel::Flagged), QString());
    QVERIFY2(panel->message().contains(QLatin1String("No Dew Point alarm")), qPrintable(panel->message()));
    // The alarms stay on for the next photo.
    viewer->setImageFile(file.data());
    QCOMPARE(viewer->alarms(), Alarms::DewPoint | Alarms::Insulation);
    QVERIFY(viewer->actions()->insulationAlarm->isChecked());
    viewer->actions()->insulationAlarm->trigger();
    viewer->actions()->dewPointAlarm->trigger();
}

void TestViewerFindings::spoiltAlarmLimitsAreToldOf()
{
    QFile file(Alarms::limitsPath());
    // The folder for the limits may not exist yet, and opening a file for writing does not create
    // it.
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"marginK\": \"wide\", \"insulationLimit\": 7}");
    // Closed before the viewer below is built, so that the text is on disk when the constructor
    // reads it.
    file.close();
    ImageViewer fresh;
    // Neither entry is usable, a word for the margin and 7 for the insulation limit, and the
    // viewer starts with the default limits instead of failing.
    QCOMPARE(fresh.alarmLimits(), Alarms::Limits());
    QVERIFY2(fresh.alarmLimitsProblem().contains(QLatin1String("alarms.json")), qPrintable(fresh.alarmLimitsProblem()));
    AlarmLimitsDialog dialog;
    dialog.setProblem(fresh.alarmLimitsProblem());
    QVERIFY(dialog.problem().contains(QLatin1String("alarms.json")));
    // Limits set anew are kept over the spoilt file, and the problem is gone.
    Alarms::Limits chosen;
    chosen.marginK = 0.5;
    fresh.setAlarmLimits(chosen);
    QVERIFY(fresh.alarmLimitsProblem().isEmpty());
    QCOMPARE(Alarms::keptLimits(), chosen);
    // Shows that the limits were written to this path, and clears them away so that no later
    // viewer starts with a margin of 0.5.
    QVERIFY(QFile::remove(Alarms::limitsPath()));
}

// Widgets need a full QApplication, which this macro creates. The include after it brings in the
// meta-object code that a Q_OBJECT class defined in a .cpp file requires.
QTEST_MAIN(TestViewerFindings)
#include "tst_viewerfindings.moc"
