// Drive the mouse through the window, so that moves carry the pressed button
// and reach the viewer also outside its rectangle while a button is held.
#define QTEST_QPA_MOUSE_HANDLING

#include <QPointer>
#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QPushButton>
#include <QSlider>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QTableWidget>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTranslator>
#include <QUndoStack>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

#include "detailspanel.h"
#include "fakeimagefile.h"
#include "imagefiledata.h"
#include "histogramplot.h"
#include "imageviewer.h"
#include "isothermdialog.h"
#include "objectcorrection.h"
#include "ipictora.h"
#include "photogen.h"
#include "profileplot.h"
#include "scriptedviewer.h"
#include "selparam.h"
#include "shapestore.h"
#include "testutils.h"
#include "thermalpicture.h"
#include "vieweractions.h"
#include "viewerphoto.h"
#include "visualaligner.h"
#include "visualpanel.h"
#include "visualviews.h"

namespace {

// A small photo whose every temperature the test knows: 32 x 24 pixels, the
// hottest (sample 255) at (20, 5), the coldest (sample 0) at (3, 17), high
// 50.0 at sample 255 and low 20.0 at sample 0.
constexpr int W = ViewerPhoto::Width;
constexpr int H = ViewerPhoto::Height;
const QPoint Hottest(20, 5);
const QPoint Coldest(3, 17);

int sampleAt(int x, int y)
{
    if (QPoint(x, y) == Hottest)
        return 255;
    if (QPoint(x, y) == Coldest)
        return 0;
    // The other pixels take samples 10 to 209, so 0 and 255 occur once each and there is only one
    // hottest and one coldest pixel. The remainder wraps the pattern: (10, 10) gives 10 + 80 = 90,
    // while (31, 23) gives 10 + 224 % 200 = 34.
    return 10 + (x * 5 + y * 3) % 200;
}

// Stored palette entry i; no entry is pure green or magenta, the shape colours below.
QColor storedEntry(int i)
{
    // Red is the index itself, so each entry is a colour of its own and a pixel drawn with the
    // wrong entry cannot pass. Green ends at 127, and red and blue always add up to 255, so
    // neither shape colour can come from the photo.
    return QColor(i, i / 2, 255 - i);
}

ViewerPhoto knownPhoto()
{
    // The record and the expected values both come from these two functions. A change to sampleAt
    // therefore moves most expectations along with it, but the fixed 20.0 and 50.0 in the tests
    // still need samples 0 and 255 to stay where they are.
    ViewerPhoto photo;
    photo.sampleAt = sampleAt;
    photo.entry = storedEntry;
    return photo;
}

double celsiusOf(int sample)
{
    return knownPhoto().celsiusOf(sample);
}

double fahrenheitOf(int sample)
{
    return knownPhoto().fahrenheitOf(sample);
}

const QColor Green(0, 255, 0);
const QColor Magenta(255, 0, 255);

void fillRecord(FakeImageFile &file, int unit = 0)
{
    // Unit 0 is Celsius and 1 is Fahrenheit, the same numbers that setUnit() takes.
    knownPhoto().fill(file, unit);
}

struct Stats
{
    double low = 0;
    double high = 0;
    double avg = 0;
    int count = 0;
};

// Statistics of the pixels of the fake photo for which `inside` holds.
Stats statsWhere(const std::function<bool(int, int)> &inside, bool fahrenheit = false)
{
    Stats st;
    // Start values beyond any temperature of the photo, so that the first matching pixel replaces
    // both.
    st.low = 1e9;
    st.high = -1e9;
    double sum = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (!inside(x, y))
                continue;
            const double v = fahrenheit ? fahrenheitOf(sampleAt(x, y)) : celsiusOf(sampleAt(x, y));
            st.low = qMin(st.low, v);
            st.high = qMax(st.high, v);
            sum += v;
            ++st.count;
        }
    }
    // Without a matching pixel the mean is 0 and low and high keep their start values, so a caller
    // has to look at count before it trusts the rest.
    st.avg = st.count ? sum / st.count : 0;
    return st;
}

bool near(double a, double b)
{
    // An absolute bound: two neighbouring samples lie 30 / 255, about 0.118 degrees, apart, so
    // 1e-9 can't hide a wrong pixel, yet it forgives the rounding of sums added up in another
    // order.
    return qAbs(a - b) < 1e-9;
}

int countColour(const QImage &image, const QColor &colour, int tolerance = 40)
{
    int n = 0;
    // One fixed format for whatever the caller grabbed, so that the comparison sees plain red,
    // green and blue.
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The tolerance holds for each channel by itself and includes its limit: with 40,
            // Green also takes (40, 215, 40). That lets softened outline pixels count; tests that
            // want the pure colour pass 10.
            if (qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance
                && qAbs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    }
    return n;
}

} // namespace

// The signal spies keep arguments as QVariant, and value<T>() can only take these pointers out
// again once their types are declared here and registered in initTestCase(). The const pointer is
// a type of its own beside QObject *.
Q_DECLARE_METATYPE(SelParam *)
Q_DECLARE_METATYPE(IImageFile *)
Q_DECLARE_METATYPE(const QObject *)

class TestImageViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shapeStats_data();
    void shapeStats();
    void lineIncludesBothEnds_data();
    void lineIncludesBothEnds();
    void drawingIsLive();
    void clickWithoutDragDrawsNothing();

    void cursorReadout_data();
    void cursorReadout();
    void cursorOutsidePictureIsSilent();
    void readoutFollowsTheUnitAfterTheCursorLeft();
    void drawnPixelsMatchTheReadout_data();
    void drawnPixelsMatchTheReadout();

    void rangeRemap_data();
    void rangeRemap();

    void unitSwitchRecomputesInPlace();
    void removedShapeBeforeTheRecordDies_data();
    void removedShapeBeforeTheRecordDies();
    void selectToolSelectsAndMoves();
    void selectShapeFromTheTable();
    void moveKeepsACoveredPixel_data();
    void moveKeepsACoveredPixel();
    void fileUpdatedFollowsEverySet();

    void snapshotShowsShapesNamesAndMarkers();
    void viewsTheVisualPhotoCanShow();
    void viewsDrawTheAlignedVisualPhoto();
    void numbersStayThermalInEveryView_data();
    void numbersStayThermalInEveryView();
    void alignmentIsOneUndoStepAndKept();
    void detailsFollowThePhotoAndTheUnit();
    void shapeColourRepaints();
    void photoWithoutSamplesShowsItsBmp();
    void badInputIsHarmless();
    void paletteMenuByPhotoKind_data();
    void paletteMenuByPhotoKind();
    void paletteRecoloursNotTheTemperatures();
    void paletteChoiceCarriesOn();

    void generatedPhotos_data();
    void generatedPhotos();

    // The analysis tools.
    void contextMenuEntries();
    void rightClickOnAShape();
    void wheelZoomKeepsThePixelUnderTheCursor_data();
    void wheelZoomKeepsThePixelUnderTheCursor();
    void toolsWorkWhenZoomed();
    void panWithMiddleButtonSpaceAndKeys();
    void undoRedoSequences_data();
    void undoRedoSequences();
    void undoOfAMoveIsOneStep();
    void undoOnKeys();
    void escapeLetsGoOfTheShape();
    void anotherPhotoEmptiesTheUndoStack();
    void undoneShapesAreNotKept();
    void unkeptShapesShowANotice();
    void hotAndColdSpots();
    void isotherm_data();
    void isotherm();
    void isothermDialogKeepsTheThresholds_data();
    void isothermDialogKeepsTheThresholds();
    void isothermProposedWithinThePhotosRange_data();
    void isothermProposedWithinThePhotosRange();
    void lineProfile();
    void histogramPanel();
    void histogramFollowsTheLevels_data();
    void histogramFollowsTheLevels();
    void exportsStartInDocumentsOrHome();
    void copyPicture();
    void exportTemperaturesAndMeasurements();
    void exportsNeverWriteOverAPhoto_data();
    void exportsNeverWriteOverAPhoto();
    void germanTexts();
    void pixelCountsInTheirPluralForm_data();
    void pixelCountsInTheirPluralForm();

private:
    // Goes through the viewer's own mapping, so the helpers below keep working after zooming,
    // panning or a change of photo. Pixels off the picture are allowed too: column -1 lands one
    // pixel's width left of column 0, which is how drags past an edge are made.
    QPoint at(const QPoint &pixel) const { return viewer->widgetPoint(pixel); }
    void press(const QPoint &pixel) { QTest::mousePress(viewer.data(), Qt::LeftButton, {}, at(pixel)); }
    void moveTo(const QPoint &pixel) { QTest::mouseMove(viewer.data(), at(pixel)); }
    void release(const QPoint &pixel) { QTest::mouseRelease(viewer.data(), Qt::LeftButton, {}, at(pixel)); }
    void drawShape(int tool, const QPoint &from, const QPoint &to);
    // Newest last, so this is the shape just drawn, or null when the viewer has none, for instance
    // because the tool refused to draw.
    QObject *lastShape() const { return viewer->shapes().isEmpty() ? nullptr : viewer->shapes().last(); }
    SelParam *paramOf(QObject *shape) const;

    void wheel(const QPoint &widgetPos, int notches);
    QVector<double> lineValues(const QPoint &from, const QPoint &to) const;

    // Tests reset the window, not the viewer inside it; the QPointer turns null by itself once the
    // widget is gone.
    QScopedPointer<QWidget> window;
    QPointer<ScriptedViewer> viewer;
    QScopedPointer<FakeImageFile> file;
    // The last record reported for each shape. Tests keep reading through these pointers after
    // later changes, because the viewer updates a record in place.
    QHash<const QObject *, SelParam *> reported;   // from shapeParamUpdate
};

void TestImageViewer::initTestCase()
{
    // Registered before the first spy is made: a spy built from a SIGNAL() string looks the
    // argument types up by name at run time.
    qRegisterMetaType<SelParam *>();
    qRegisterMetaType<IImageFile *>();
    qRegisterMetaType<const QObject *>();
    // Shapes drawn on photos with a key are kept: never in the user's own
    // store; the palette chosen neither in the user's settings.
    TestUtils::useOwnDataHome();
    TestUtils::useOwnConfigHome();
}

void TestImageViewer::init()
{
    // A fresh photo, window and viewer for each data row, so that shapes, undo steps, zoom and
    // tool never carry over from one to the next.
    file.reset(new FakeImageFile);
    fillRecord(*file);
    // The window is larger than the viewer, so that drags past the viewer's
    // edge stay inside it.
    window.reset(new QWidget);
    // 1000 x 800 leaves 200 widget pixels right of the 800 x 540 viewer and 260 below it, about 8
    // and 11 picture pixels at the fitted scale.
    window->resize(1000, 800);
    // 32 x 24 pixels into 800 x 540: 22.5 widget pixels a picture pixel,
    // with a 40-pixel margin left and right.
    viewer = ScriptedViewer::inWindow(window.data(), file.data());
    QVERIFY(viewer);
    QCOMPARE(viewer->pictureRect(), QRect(40, 0, 720, 540));
    // The old keys point to shapes of the viewer before, and a new shape could come to lie at the
    // same address and find a stale record.
    reported.clear();
    connect(viewer.data(), &ImageViewer::shapeParamUpdate, this,
            [this](QObject *shape, SelParam *param) { reported.insert(shape, param); });
}

void TestImageViewer::cleanup()
{
    // Each test starts with no palette kept.
    QFile::remove(ImageViewer::settingsPath());
    // The window goes first, so the viewer is gone by the time the photo it shows is freed.
    window.reset();
    file.reset();
}

void TestImageViewer::drawShape(int tool, const QPoint &from, const QPoint &to)
{
    // Plays a whole drawing through real mouse events and leaves the tool set afterwards. A caller
    // that wants to select next has to call setTool(ToolSelect) itself.
    viewer->setTool(tool);
    press(from);
    if (tool != ToolDot) {
        // The stop halfway gives the shape another size first, so the final figures must come from
        // the last position alone. Between neighbours the middle rounds back to the start: (14,
        // 12) and (13, 12) give x = 13.5, which becomes 14.
        moveTo((from + to) / 2);
        moveTo(to);
        release(to);
    } else {
        // A dot needs one point only; `to` is ignored for it.
        release(from);
    }
}

SelParam *TestImageViewer::paramOf(QObject *shape) const
{
    // Null when the viewer never reported the shape, so tests check the result before they read
    // from it.
    return reported.value(shape);
}

void TestImageViewer::shapeStats_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("className");

    QTest::newRow("dot on the hottest pixel") << int(ToolDot) << Hottest << Hottest << "Dot";
    QTest::newRow("dot on the coldest pixel") << int(ToolDot) << Coldest << Coldest << "Dot";
    QTest::newRow("dot on the last pixel") << int(ToolDot) << QPoint(31, 23) << QPoint(31, 23) << "Dot";
    QTest::newRow("rectangle over the whole picture") << int(ToolRectangle) << QPoint(0, 0) << QPoint(31, 23) << "Rectangle";
    QTest::newRow("rectangle drawn backwards") << int(ToolRectangle) << QPoint(14, 12) << QPoint(4, 2) << "Rectangle";
    // Column 34 lies at about 40 + 34.5 * 22.5 = 816, past the viewer's 800 but inside the
    // window's 1000. Only what is on the picture counts: columns 25 to 31 and rows 3 to 9, 49
    // pixels.
    QTest::newRow("rectangle past the right edge") << int(ToolRectangle) << QPoint(25, 3) << QPoint(34, 9) << "Rectangle";
    QTest::newRow("rectangle past the bottom corner") << int(ToolRectangle) << QPoint(25, 18) << QPoint(36, 29) << "Rectangle";
    // A circle is drawn from its centre to a point on its rim: 3 across and 4 down make a radius
    // of 5.
    QTest::newRow("circle") << int(ToolCircle) << QPoint(12, 10) << QPoint(15, 14) << "Circle";
    QTest::newRow("circle across the left edge") << int(ToolCircle) << QPoint(2, 12) << QPoint(2, 18) << "Circle";
    QTest::newRow("circle over the hottest pixel") << int(ToolCircle) << QPoint(19, 6) << QPoint(21, 6) << "Circle";
    // Every direction, and one step back: a column, a row or both.
    QTest::newRow("rectangle right and up") << int(ToolRectangle) << QPoint(4, 12) << QPoint(14, 2) << "Rectangle";
    QTest::newRow("rectangle left and down") << int(ToolRectangle) << QPoint(14, 2) << QPoint(4, 12) << "Rectangle";
    QTest::newRow("rectangle one column back") << int(ToolRectangle) << QPoint(14, 12) << QPoint(13, 16) << "Rectangle";
    QTest::newRow("rectangle one row up") << int(ToolRectangle) << QPoint(14, 12) << QPoint(18, 11) << "Rectangle";
    QTest::newRow("rectangle one column back, one row up") << int(ToolRectangle) << QPoint(14, 12) << QPoint(13, 11) << "Rectangle";
    QTest::newRow("rectangle one column back over the hottest pixel") << int(ToolRectangle) << QPoint(21, 5) << QPoint(20, 5) << "Rectangle";
    QTest::newRow("rectangle one column on") << int(ToolRectangle) << QPoint(14, 12) << QPoint(15, 12) << "Rectangle";
    // Column -1 is still inside the viewer, in its left margin, so the drag leaves the picture
    // without leaving the widget. Columns 0 to 2 and rows 0 to 3 remain, 12 pixels.
    QTest::newRow("rectangle back past the left edge") << int(ToolRectangle) << QPoint(2, 3) << QPoint(-1, 0) << "Rectangle";
    QTest::newRow("line backwards, diagonal") << int(ToolLine) << QPoint(14, 12) << QPoint(4, 2) << "Line";
    QTest::newRow("line left and down") << int(ToolLine) << QPoint(14, 2) << QPoint(4, 12) << "Line";
    QTest::newRow("line one column back") << int(ToolLine) << QPoint(14, 12) << QPoint(13, 12) << "Line";
    QTest::newRow("line one row up") << int(ToolLine) << QPoint(14, 12) << QPoint(14, 11) << "Line";
    QTest::newRow("line straight up to the top") << int(ToolLine) << QPoint(5, 20) << QPoint(5, 0) << "Line";
    QTest::newRow("line backwards over the hottest pixel") << int(ToolLine) << QPoint(25, 5) << QPoint(12, 5) << "Line";
    QTest::newRow("circle backwards, up and left") << int(ToolCircle) << QPoint(15, 14) << QPoint(12, 10) << "Circle";
    QTest::newRow("circle one column back") << int(ToolCircle) << QPoint(15, 14) << QPoint(14, 14) << "Circle";
    QTest::newRow("circle one row up") << int(ToolCircle) << QPoint(15, 14) << QPoint(15, 13) << "Circle";
    // The radius squared is 9 + 9 = 18, so the circle reaches 4 rows from its centre in row 22,
    // while the picture ends with row 23.
    QTest::newRow("circle backwards across the bottom edge") << int(ToolCircle) << QPoint(8, 22) << QPoint(5, 19) << "Circle";
}

void TestImageViewer::shapeStats()
{
    QFETCH(int, tool);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, className);

    drawShape(tool, from, to);
    QObject *shape = lastShape();
    QVERIFY(shape);
    QCOMPARE(QString::fromLatin1(shape->metaObject()->className()), className);
    // A shape just drawn is the selected one; the tests of the eraser, the Delete key and the
    // panels build on this.
    QCOMPARE(viewer->selectedShapeObject(), shape);
    SelParam *param = paramOf(shape);
    QVERIFY(param);

    // `inside` states each shape's pixels from its two points alone, without asking the viewer.
    // statsWhere() only visits pixels of the picture, so the part of a shape that hangs over an
    // edge drops out by itself.
    std::function<bool(int, int)> inside;
    if (tool == ToolDot) {
        inside = [from](int x, int y) { return QPoint(x, y) == from; };
    } else if (tool == ToolRectangle) {
        inside = [from, to](int x, int y) {
            return x >= qMin(from.x(), to.x()) && x <= qMax(from.x(), to.x())
                && y >= qMin(from.y(), to.y()) && y <= qMax(from.y(), to.y());
        };
    } else if (tool == ToolLine) {
        // The table's lines run straight or at 45 degrees: exactly the pixels
        // on the segment.
        inside = [from, to](int x, int y) {
            // The cross product is zero for points on the line through both ends. From (14, 12) to
            // (4, 2), pixel (10, 8) gives 40 - 40 = 0 and belongs to it, while (10, 9) gives 40 -
            // 30 = 10 and does not. The bounds below then cut the endless line to the segment.
            const int cross = (x - from.x()) * (to.y() - from.y()) - (y - from.y()) * (to.x() - from.x());
            return cross == 0 && x >= qMin(from.x(), to.x()) && x <= qMax(from.x(), to.x())
                && y >= qMin(from.y(), to.y()) && y <= qMax(from.y(), to.y());
        };
    } else {
        // Compared in squares, so no root has to be rounded, and with the rim included: for a
        // radius of 5 around (12, 10), pixel (17, 10) has 25 and counts, (17, 11) has 26 and does
        // not.
        const int r2 = (to.x() - from.x()) * (to.x() - from.x()) + (to.y() - from.y()) * (to.y() - from.y());
        inside = [from, r2](int x, int y) {
            return (x - from.x()) * (x - from.x()) + (y - from.y()) * (y - from.y()) <= r2;
        };
    }
    const Stats expected = statsWhere(inside);
    // Guards the table itself: a row whose shape covers nothing would compare start values instead
    // of temperatures.
    QVERIFY(expected.count > 0);
    QCOMPARE(param->count, expected.count);
    QVERIFY2(near(param->low, expected.low), qPrintable(QString::number(param->low)));
    QVERIFY2(near(param->high, expected.high), qPrintable(QString::number(param->high)));
    QVERIFY2(near(param->avg, expected.avg), qPrintable(QString::number(param->avg)));

    // Where the hottest pixel is covered, the maximum must equal the file's own figure, which is
    // kept in tenths of a degree: 500 for 50.0.
    if (from == Hottest || QByteArray(QTest::currentDataTag()).contains("hottest"))
        QCOMPARE(param->high, file->record.highTemp / 10.0);
    if (QByteArray(QTest::currentDataTag()) == "rectangle over the whole picture") {
        QCOMPARE(param->count, W * H);
        QCOMPARE(param->low, file->record.lowTemp / 10.0);
        // The mean is checked once more against the record's array, so an error shared by
        // celsiusOf() and the expectation would still show.
        double sum = 0;
        for (double c : qAsConst(file->record.celsius))
            sum += c;
        QVERIFY(near(param->avg, sum / file->record.celsius.size()));
    }
}

void TestImageViewer::lineIncludesBothEnds_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("count");

    // A line takes one pixel for each step along its longer side. From (3, 17) to (20, 5) it goes
    // 17 columns and 12 rows, so 17 + 1 = 18 pixels, the same in either direction.
    QTest::newRow("coldest to hottest") << Coldest << Hottest << 18;
    QTest::newRow("hottest to coldest") << Hottest << Coldest << 18;
    // Columns 28 to 31 are on the picture and the other nine are not, hence 4.
    QTest::newRow("leaving the picture") << QPoint(28, 2) << QPoint(40, 2) << 4;
}

void TestImageViewer::lineIncludesBothEnds()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, count);

    drawShape(ToolLine, from, to);
    QObject *shape = lastShape();
    QVERIFY(shape);
    QCOMPARE(shape->metaObject()->className(), "Line");
    SelParam *param = paramOf(shape);
    QVERIFY(param);
    QCOMPARE(param->count, count);
    // 20.0 and 50.0 occur only at the two end pixels, so losing either end would change one of
    // these figures.
    if (from == Coldest || to == Coldest) {
        QCOMPARE(param->low, 20.0);
        QCOMPARE(param->high, 50.0);
    } else {
        const Stats expected = statsWhere([](int x, int y) { return y == 2 && x >= 28; });
        QVERIFY(near(param->avg, expected.avg));
        QVERIFY(near(param->low, expected.low));
    }
}

void TestImageViewer::drawingIsLive()
{
    QSignalSpy spy(viewer.data(), SIGNAL(shapeParamUpdate(QObject*,SelParam*)));
    QVERIFY(spy.isValid());
    viewer->setTool(ToolRectangle);
    press(QPoint(5, 5));
    // The press alone measures nothing: a shape is reported only once the mouse has reached
    // another pixel.
    QCOMPARE(spy.count(), 0);
    moveTo(QPoint(8, 8));
    QCOMPARE(spy.count(), 1);
    QObject *shape = spy.at(0).at(0).value<QObject *>();
    SelParam *param = spy.at(0).at(1).value<SelParam *>();
    // Both corner pixels belong to the rectangle: 5 to 8 is four columns and four rows, 16 pixels.
    QCOMPARE(param->count, 16);
    moveTo(QPoint(10, 9));
    QCOMPARE(spy.count(), 2);
    // The second report must carry the same shape and the same record, because a listener that
    // adds a row for each new shape would otherwise fill its table during one drag.
    QCOMPARE(spy.at(1).at(0).value<QObject *>(), shape);
    QCOMPARE(spy.at(1).at(1).value<SelParam *>(), param);
    QCOMPARE(param->count, 6 * 5);
    // The main window names the shape as it hears of it; the viewer shows it.
    shape->setProperty("name", QStringLiteral("S1"));
    release(QPoint(10, 9));
    // The release adds no report of its own; the last move has already told the final size.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(viewer->shapes(), QList<QObject *>{shape});
}

void TestImageViewer::clickWithoutDragDrawsNothing()
{
    QSignalSpy spy(viewer.data(), SIGNAL(shapeParamUpdate(QObject*,SelParam*)));
    // These three tools need a second point. A move that stays on the pixel pressed is no drag, so
    // neither a report nor a shape may come of it.
    for (int tool : {int(ToolLine), int(ToolRectangle), int(ToolCircle)}) {
        viewer->setTool(tool);
        press(QPoint(7, 7));
        moveTo(QPoint(7, 7));
        release(QPoint(7, 7));
    }
    QCOMPARE(spy.count(), 0);
    QVERIFY(viewer->shapes().isEmpty());
    // A press on the margin beside the picture starts nothing either.
    viewer->setTool(ToolDot);
    // x = 10 lies in the left margin, which is 40 widget pixels wide.
    QTest::mouseClick(viewer.data(), Qt::LeftButton, {}, QPoint(10, 270));
    QCOMPARE(spy.count(), 0);
}

void TestImageViewer::cursorReadout_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QPoint>("pixel");

    QTest::newRow("hottest, Celsius") << 0 << Hottest;
    QTest::newRow("coldest, Celsius") << 0 << Coldest;
    QTest::newRow("top left, Celsius") << 0 << QPoint(0, 0);
    QTest::newRow("bottom right, Celsius") << 0 << QPoint(31, 23);
    QTest::newRow("hottest, Fahrenheit") << 1 << Hottest;
    QTest::newRow("inside, Fahrenheit") << 1 << QPoint(9, 13);
}

void TestImageViewer::cursorReadout()
{
    QFETCH(int, unit);
    QFETCH(QPoint, pixel);
    // The unit is set before the spy listens, so the single signal counted below can only come
    // from the mouse.
    file->setUnit(unit);
    QSignalSpy spy(viewer.data(), SIGNAL(cursorInfo(QPoint,double,QString)));
    QVERIFY(spy.isValid());
    moveTo(pixel);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toPoint(), pixel);
    const int s = sampleAt(pixel.x(), pixel.y());
    QCOMPARE(spy.at(0).at(1).toDouble(), unit == 0 ? celsiusOf(s) : fahrenheitOf(s));
    QCOMPARE(spy.at(0).at(2).toString(), unit == 0 ? QStringLiteral("℃") : QStringLiteral("℉"));
}

void TestImageViewer::cursorOutsidePictureIsSilent()
{
    QSignalSpy spy(viewer.data(), SIGNAL(cursorInfo(QPoint,double,QString)));
    // The fitted picture covers the widget columns 40 to 759; both points below lie beside it.
    QTest::mouseMove(viewer.data(), QPoint(10, 270));    // left margin
    QTest::mouseMove(viewer.data(), QPoint(790, 10));    // right margin
    QCOMPARE(spy.count(), 0);
    QTest::mouseMove(viewer.data(), QPoint(40, 0));      // first picture pixel
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toPoint(), QPoint(0, 0));
    // One widget pixel left of the picture is silent again: the signal tells of pixels only, and
    // there is none for leaving.
    QTest::mouseMove(viewer.data(), QPoint(39, 0));
    QCOMPARE(spy.count(), 1);
}

void TestImageViewer::readoutFollowsTheUnitAfterTheCursorLeft()
{
    // The unit switch is beside the viewer: the cursor has left it when the
    // unit changes, and the read-out must not stay in the old unit.
    const QPoint pixel(9, 13);
    moveTo(pixel);
    QEvent leave(QEvent::Leave);
    // The event is sent by hand, so the test does not depend on where the real pointer is.
    QApplication::sendEvent(viewer.data(), &leave);
    QSignalSpy spy(viewer.data(), SIGNAL(cursorInfo(QPoint,double,QString)));
    file->setUnit(1);
    // The unit change repeats the read-out for the last pixel, converted, without any mouse move.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toPoint(), pixel);
    QCOMPARE(spy.at(0).at(1).toDouble(), fahrenheitOf(sampleAt(pixel.x(), pixel.y())));
    QCOMPARE(spy.at(0).at(2).toString(), QStringLiteral("℉"));
    file->setUnit(0);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(1).toDouble(), celsiusOf(sampleAt(pixel.x(), pixel.y())));

    // Another photo: nothing of the old one's is told again.
    FakeImageFile other;
    fillRecord(other);
    viewer->setImageFile(&other);
    // Cleared after the change of photo, so that only the unit switch below is judged.
    spy.clear();
    other.setUnit(1);
    QCOMPARE(spy.count(), 0);
}

void TestImageViewer::drawnPixelsMatchTheReadout_data()
{
    QTest::addColumn<QSize>("size");
    // The sizes give different scales: 22.5 and, at 333 x 251, about 10.4, where pixel borders
    // fall between widget pixels; 300 x 1000 leaves its margins above and below; 64 x 48 is
    // exactly two a pixel with no margin.
    QTest::newRow("wide, 22.5 per pixel") << QSize(800, 540);
    QTest::newRow("odd size") << QSize(333, 251);
    QTest::newRow("tall") << QSize(300, 1000);
    QTest::newRow("two per pixel") << QSize(64, 48);
}

void TestImageViewer::drawnPixelsMatchTheReadout()
{
    // The thermal pixel the read-out names is the one the eye sees there, and
    // it is drawn crisp: every widget pixel shows one picture pixel's colour.
    QFETCH(QSize, size);
    // Refits the picture, so the rectangle and the mapping read below belong to the new size.
    viewer->resize(size);
    const QImage shown = viewer->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect r = viewer->pictureRect();
    QVERIFY(!r.isEmpty());
    // Walks every widget pixel of the picture, not just the pixel centres, since a rounding
    // difference between drawing and mapping shows only along the borders.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QPoint pixel = viewer->pixelAt(QPoint(x, y));
            QVERIFY(QRect(0, 0, W, H).contains(pixel));
            // No range is set and no shape is drawn, so each widget pixel must be exactly one
            // stored entry. Smooth scaling would mix neighbours and fail here.
            const QColor expected = storedEntry(sampleAt(pixel.x(), pixel.y()));
            QVERIFY2(shown.pixelColor(x, y) == expected,
                     qPrintable(QStringLiteral("widget (%1, %2), pixel (%3, %4)")
                                    .arg(x).arg(y).arg(pixel.x()).arg(pixel.y())));
        }
    }
    // The mapping must also hold the other way round: the widget point given for a pixel leads
    // back to that pixel, in the first and last corner as well.
    for (const QPoint &pixel : {QPoint(0, 0), Hottest, QPoint(31, 23)})
        QCOMPARE(viewer->pixelAt(viewer->widgetPoint(pixel)), pixel);
}

void TestImageViewer::rangeRemap_data()
{
    QTest::addColumn<int>("minV");
    QTest::addColumn<int>("maxV");

    // Both numbers are positions on the colour plate, counted from the hot end: minV is the cold
    // handle and maxV the hot one. 155 and 100 therefore keep the samples 255 - 155 = 100 to 255 -
    // 100 = 155.
    QTest::newRow("full range") << 255 << 0;
    QTest::newRow("narrowed") << 155 << 100;
    QTest::newRow("cold handle raised") << 80 << 0;
    QTest::newRow("hot handle lowered") << 255 << 170;
    // Both handles in one place leave a single sample, 255 - 120 = 135.
    QTest::newRow("one band") << 120 << 120;
}

void TestImageViewer::rangeRemap()
{
    QFETCH(int, minV);
    QFETCH(int, maxV);
    viewer->setRange(100, 50);   // a different range first: the re-map must be undone
    viewer->setRange(minV, maxV);
    const QImage shown = viewer->grab().toImage();
    // Plate index k stands for sample 255 - k.
    const int low = 255 - minV;
    const int high = 255 - maxV;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const int s = sampleAt(x, y);
            int entry = s;
            // Samples beyond the range take the end entries and those within are spread over all
            // 256. With 100 to 155 in force, sample 120 becomes 20 * 255 / 55 = 92.7, entry 93.
            // With a range of one sample the spread would divide by zero, so that sample takes the
            // middle entry 128.
            if (s < low)
                entry = 0;
            else if (s > high)
                entry = 255;
            else if (high == low)
                entry = 128;
            else
                entry = qRound((s - low) * 255.0 / (high - low));
            // At the full range the photo must show the colours stored for its pixels, not colours
            // worked out anew from the palette.
            const QColor expected = minV == 255 && maxV == 0 ? file->record.pixelColors.at(y * W + x)
                                                             : storedEntry(entry);
            // Checked twice: in the picture at photo size, and at the matching widget point on the
            // screen.
            QCOMPARE(viewer->picture().pixelColor(x, y), expected);
            QCOMPARE(shown.pixelColor(at(QPoint(x, y))), expected);
        }
    }
}

void TestImageViewer::unitSwitchRecomputesInPlace()
{
    drawShape(ToolRectangle, QPoint(0, 0), QPoint(31, 23));
    drawShape(ToolDot, Hottest, Hottest);
    QObject *rect = viewer->shapes().at(0);
    QObject *dot = viewer->shapes().at(1);
    // These pointers are fetched once and read after each switch, which only works because the
    // viewer rewrites the records instead of replacing them.
    SelParam *rectParam = paramOf(rect);
    SelParam *dotParam = paramOf(dot);
    QSignalSpy units(viewer.data(), SIGNAL(updateUnit(int)));
    QSignalSpy params(viewer.data(), SIGNAL(shapeParamUpdate(QObject*,SelParam*)));
    QVERIFY(units.isValid());

    file->setUnit(1);
    QCOMPARE(units.count(), 1);
    QCOMPARE(units.at(0).at(0).toInt(), 1);
    // The new figures are announced by updateUnit alone. Whoever shows them has to read its
    // records again on that signal, since no shape is reported separately.
    QCOMPARE(params.count(), 0);
    const Stats all = statsWhere([](int, int) { return true; }, true);
    // 50 °C is 50 * 1.8 + 32 = 122 °F and 20 °C is 68 °F. The rectangle covers the whole picture,
    // so it holds both extremes.
    QVERIFY(near(rectParam->high, 122.0));
    QVERIFY(near(rectParam->low, 68.0));
    QVERIFY(near(rectParam->avg, all.avg));
    QVERIFY(near(dotParam->high, 122.0));
    QCOMPARE(viewer->shapes(), (QList<QObject *>{rect, dot}));

    file->setUnit(0);
    QCOMPARE(units.count(), 2);
    QCOMPARE(rectParam->high, 50.0);
    QCOMPARE(dotParam->avg, 50.0);

    // A photo that is no longer shown does not reach the viewer.
    FakeImageFile other;
    fillRecord(other);
    viewer->setImageFile(&other);
    // Only what the unit switches cause is counted: none from the photo that was replaced, one
    // from the photo on show.
    units.clear();
    file->setUnit(1);
    QCOMPARE(units.count(), 0);
    other.setUnit(1);
    QCOMPARE(units.count(), 1);
}

void TestImageViewer::removedShapeBeforeTheRecordDies_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("removed");

    QTest::newRow("eraser") << "eraser" << 1;
    QTest::newRow("delete key") << "key" << 1;
    QTest::newRow("remove all") << "all" << 3;
    QTest::newRow("no photo") << "null" << 3;
    QTest::newRow("another photo") << "other" << 3;
}

void TestImageViewer::removedShapeBeforeTheRecordDies()
{
    QFETCH(QString, how);
    QFETCH(int, removed);
    // Three shapes, the circle last and therefore selected. The eraser and the Delete key take
    // that one, while the other three ways remove all of them.
    drawShape(ToolDot, Hottest, Hottest);
    drawShape(ToolLine, QPoint(1, 1), QPoint(9, 4));
    drawShape(ToolCircle, QPoint(16, 12), QPoint(19, 12));
    const QList<QObject *> before = viewer->shapes();
    // A QPointer turns null when its object is deleted, which later tells a shape that was freed
    // from one that is only off show.
    QList<QPointer<QObject>> guards;
    for (QObject *s : before)
        guards.append(s);

    // Like the shape table: read the record when hearing of the removal.
    QList<const QObject *> order;
    QStringList events;
    connect(viewer.data(), &ImageViewer::removedShape, this, [&](const QObject *shape) {
        // During the signal the record must still be readable although the shape has already left
        // shapes(): a listener can look up the figures, but must not expect to find the shape in
        // the list.
        SelParam *param = reported.value(shape);
        QVERIFY(param);
        QVERIFY(param->count > 0);   // a freed record would trip the sanitizer here
        QVERIFY(!viewer->shapes().contains(const_cast<QObject *>(shape)));
        order.append(shape);
        events.append(QStringLiteral("removed"));
    });
    connect(viewer.data(), &ImageViewer::fileUpdated, this, [&] { events.append(QStringLiteral("file")); });
    // Declared after the lists that the lambdas write to, so it is destroyed before them when the
    // test ends.
    FakeImageFile other;
    fillRecord(other);

    if (how == QLatin1String("eraser")) {
        viewer->removeSelectedShape();
    } else if (how == QLatin1String("key")) {
        QTest::keyClick(viewer.data(), Qt::Key_Delete);
    } else if (how == QLatin1String("all")) {
        viewer->removeAllShapes();
    } else if (how == QLatin1String("null")) {
        viewer->setImageFile(nullptr);
    } else {
        viewer->setImageFile(&other);
    }

    QCOMPARE(order.size(), removed);
    if (removed == 1)
        QCOMPARE(order.first(), before.last());   // the newest shape is the selected one
    QCOMPARE(viewer->shapes().size(), before.size() - removed);
    // A shape removed by the user lives on off show, for Undo; another
    // photo frees every shape of this one.
    const bool photoChange = how == QLatin1String("null") || how == QLatin1String("other");
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(guards.at(i).isNull(), photoChange && order.contains(before.at(i)));
    // The removals must come before fileUpdated, so that a listener lets go of the old shapes
    // before it hears of the new photo.
    if (how == QLatin1String("null") || how == QLatin1String("other"))
        QCOMPARE(events.last(), QStringLiteral("file"));
    // Nothing selected now: the eraser does nothing more.
    const int count = order.size();
    viewer->removeSelectedShape();
    QCOMPARE(order.size(), count);
    // A change of photo also empties the undo stack, so the shapes that were only kept for Undo
    // are freed now, whichever way was taken above.
    viewer->setImageFile(&other);
    for (int i = 0; i < before.size(); ++i)
        QVERIFY(guards.at(i).isNull());
}

void TestImageViewer::selectToolSelectsAndMoves()
{
    drawShape(ToolDot, QPoint(5, 5), QPoint(5, 5));
    drawShape(ToolRectangle, QPoint(10, 10), QPoint(15, 14));
    QObject *dot = viewer->shapes().at(0);
    QObject *rect = viewer->shapes().at(1);
    viewer->setTool(ToolSelect);
    QSignalSpy selected(viewer.data(), SIGNAL(selectedShape(const QObject*)));
    QSignalSpy params(viewer.data(), SIGNAL(shapeParamUpdate(QObject*,SelParam*)));
    QVERIFY(selected.isValid());

    // A click without a drag selects and reports the selection once, but measures nothing, as
    // nothing has moved.
    QTest::mouseClick(viewer.data(), Qt::LeftButton, {}, at(QPoint(5, 5)));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).value<const QObject *>(), dot);
    QCOMPARE(viewer->selectedShapeObject(), dot);
    QCOMPARE(params.count(), 0);

    // A dot inside a rectangle drawn after it can still be picked.
    drawShape(ToolRectangle, QPoint(2, 2), QPoint(8, 8));
    QObject *cover = viewer->shapes().at(2);
    viewer->setTool(ToolSelect);
    QTest::mouseClick(viewer.data(), Qt::LeftButton, {}, at(QPoint(5, 5)));
    QCOMPARE(viewer->selectedShapeObject(), dot);
    // (7, 3) is inside the covering rectangle but two pixels away from the dot at (5, 5), so here
    // the rectangle is meant.
    QTest::mouseClick(viewer.data(), Qt::LeftButton, {}, at(QPoint(7, 3)));
    QCOMPARE(viewer->selectedShapeObject(), cover);
    selected.clear();
    params.clear();

    // Drag the rectangle by (2, 1) pixels from a point inside it.
    press(QPoint(12, 12));
    // The press already selects the shape under it; no click has to come first.
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).value<const QObject *>(), rect);
    moveTo(QPoint(13, 12));
    moveTo(QPoint(14, 13));
    release(QPoint(14, 13));
    // One report for each move and none for the press or the release.
    QCOMPARE(params.count(), 2);
    QCOMPARE(params.last().at(0).value<QObject *>(), rect);
    // The rectangle from (10, 10) to (15, 14), shifted by (2, 1), covers columns 12 to 17 and rows
    // 11 to 15.
    const Stats expected = statsWhere([](int x, int y) { return x >= 12 && x <= 17 && y >= 11 && y <= 15; });
    SelParam *param = paramOf(rect);
    QCOMPARE(param->count, expected.count);
    QVERIFY(near(param->avg, expected.avg));

    // Dragged far off, the shape stops where it still touches the picture.
    press(QPoint(14, 13));
    // 44 columns to the left, far more than the rectangle has room for, so the move has to be cut
    // short.
    moveTo(QPoint(-30, 13));
    release(QPoint(-30, 13));
    QVERIFY(param->count > 0);

    // A click on nothing keeps the selection, without a signal: the table's
    // row and Delete still mean the same shape.
    const int before = selected.count();
    QTest::mouseClick(viewer.data(), Qt::LeftButton, {}, at(QPoint(28, 20)));
    QCOMPARE(selected.count(), before);
    QCOMPARE(viewer->selectedShapeObject(), rect);
    QSignalSpy removed(viewer.data(), SIGNAL(removedShape(const QObject*)));
    QTest::keyClick(viewer.data(), Qt::Key_Delete);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).value<const QObject *>(), rect);
    // Of the three shapes drawn, the dot and the covering rectangle remain.
    QCOMPARE(viewer->shapes().size(), 2);
}

void TestImageViewer::moveKeepsACoveredPixel_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("grip");   // where the drag takes hold
    QTest::addColumn<QPoint>("dragTo");

    // Where only the bounds would still touch the picture, nothing is covered.
    QTest::newRow("circle into the bottom right corner") << int(ToolCircle) << QPoint(16, 12) << QPoint(16, 15)
                                                         << QPoint(16, 12) << QPoint(60, 50);
    // A circle of radius 3 does not cover the corners of its own box: 3 across and 3 down give 18,
    // more than 9. Held back by its box alone, it could end with only such a corner on the picture
    // and nothing to measure.
    QTest::newRow("circle into the top left corner") << int(ToolCircle) << QPoint(16, 12) << QPoint(16, 15)
                                                     << QPoint(16, 12) << QPoint(-40, -40);
    // This line rises to the right, so the top left corner of its box is empty, and that corner is
    // the one left on the picture when the line is pushed down and to the right.
    QTest::newRow("rising line into the bottom right corner") << int(ToolLine) << QPoint(10, 14) << QPoint(14, 10)
                                                              << QPoint(12, 12) << QPoint(60, 50);
    // Drawn upwards, from row 10 to row 9, so the move must not take the first point for the top
    // left one.
    QTest::newRow("rectangle off the left edge") << int(ToolRectangle) << QPoint(10, 10) << QPoint(13, 9)
                                                 << QPoint(10, 10) << QPoint(-40, 10);
}

void TestImageViewer::moveKeepsACoveredPixel()
{
    QFETCH(int, tool);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, grip);
    QFETCH(QPoint, dragTo);

    drawShape(tool, from, to);
    QObject *shape = lastShape();
    SelParam *param = paramOf(shape);
    QVERIFY(param);
    viewer->setTool(ToolSelect);
    press(grip);
    QCOMPARE(viewer->selectedShapeObject(), shape);
    // A stop halfway, already off the picture in each row of the table, so the limit is tried
    // during the drag as well as at its end.
    moveTo((grip + dragTo) / 2);
    QVERIFY(param->count > 0);
    moveTo(dragTo);
    release(dragTo);
    QVERIFY2(param->count > 0, QTest::currentDataTag());
    // With no pixel covered the figures would have no meaning; here they must lie within the
    // photo's range and in their natural order.
    QVERIFY(param->low >= 20.0 && param->high <= 50.0 && param->low <= param->avg && param->avg <= param->high);
}

void TestImageViewer::selectShapeFromTheTable()
{
    drawShape(ToolDot, QPoint(5, 5), QPoint(5, 5));
    drawShape(ToolDot, QPoint(9, 9), QPoint(9, 9));
    QObject *first = viewer->shapes().at(0);
    QSignalSpy selected(viewer.data(), SIGNAL(selectedShape(const QObject*)));
    // A selection made by a call is not signalled back. The table that made the call already
    // knows, and only selections made on the view are told.
    QVERIFY(viewer->selectShape(first));
    QCOMPARE(viewer->selectedShapeObject(), first);
    QCOMPARE(selected.count(), 0);
    QObject stranger;
    // An object that is no shape of this viewer is refused, and the selection stays as it was.
    QVERIFY(!viewer->selectShape(&stranger));
    QCOMPARE(viewer->selectedShapeObject(), first);
    // None: the table's Escape lets go of the shape, and Remove then takes nothing.
    QVERIFY(viewer->selectShape(nullptr));
    QCOMPARE(viewer->selectedShapeObject(), nullptr);
    viewer->removeSelectedShape();
    QCOMPARE(viewer->shapes().size(), 2);
    QCOMPARE(selected.count(), 0);
    QVERIFY(viewer->selectShape(first));
    viewer->removeSelectedShape();
    QCOMPARE(viewer->shapes().size(), 1);
    // With the selection set by the call, the eraser takes the first dot and not the newest one.
    QVERIFY(viewer->shapes().at(0) != first);
}

void TestImageViewer::fileUpdatedFollowsEverySet()
{
    QSignalSpy spy(viewer.data(), SIGNAL(fileUpdated(IImageFile*)));
    QVERIFY(spy.isValid());
    viewer->setImageFile(nullptr);
    viewer->setImageFile(file.data());
    // The same photo set again is no shortcut: it signals once more, and other tests use such a
    // call to make the viewer read a changed record.
    viewer->setImageFile(file.data());
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).value<IImageFile *>(), nullptr);
    QCOMPARE(spy.at(1).at(0).value<IImageFile *>(), file.data());
    QCOMPARE(spy.at(2).at(0).value<IImageFile *>(), file.data());
    QCOMPARE(viewer->imageFile(), file.data());
    viewer->setImageFile(nullptr);
    // Without a photo both pictures are null, not blank ones of some size.
    QVERIFY(viewer->picture().isNull());
    QVERIFY(viewer->snapshot().isNull());
}

// A visual photo of size w x h in one colour, with a rectangle of another.
QByteArray visualPhoto(const QSize &size, const QColor &colour, const QRect &inner = QRect(),
                       const QColor &innerColour = QColor())
{
    // Encoded into bytes, as the record holds a visual photo in its file format. PNG loses
    // nothing, so the colours can be compared exactly later on.
    QImage embedded(size, QImage::Format_RGB32);
    embedded.fill(colour);
    // Without an inner rectangle the photo stays in one colour; the default QRect is empty and
    // nothing is painted.
    if (!inner.isEmpty())
        QPainter(&embedded).fillRect(inner, innerColour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    embedded.save(&buffer, "PNG");
    return bytes;
}

void TestImageViewer::viewsTheVisualPhotoCanShow()
{
    ViewerActions *actions = viewer->actions();
    QVERIFY(actions->menuOrder().contains(actions->view));
    QCOMPARE(actions->view->menu()->actions().mid(0, VisualComposer::ViewCount),
             QList<QAction *>({actions->views[0], actions->views[1], actions->views[2], actions->views[3],
                               actions->views[4]}));
    QVERIFY(actions->viewGroup->isExclusive());
    // The fixture's photo brings no visual photo: Thermal only.
    const auto enabled = [actions] {
        // Takes the actions' state afresh on each call, in the order of the View menu, with
        // Thermal first.
        QVector<bool> on;
        for (QAction *a : actions->views)
            on.append(a->isEnabled());
        return on;
    };
    QCOMPARE(enabled(), QVector<bool>({true, false, false, false, false}));
    QVERIFY(!actions->alignVisual->isEnabled());

    FakeImageFile withVisual;
    fillRecord(withVisual);
    withVisual.record.radiometric.visualPicture = visualPhoto(QSize(W * 2, H * 2), QColor(10, 200, 30));
    viewer->setImageFile(&withVisual);
    QCOMPARE(enabled(), QVector<bool>({true, true, true, true, true}));
    QVERIFY(actions->alignVisual->isEnabled());
    // Choosing a view that uses the visual photo also opens the panel with the share's slider.
    actions->views[VisualComposer::Blend]->trigger();
    QCOMPARE(viewer->visualViews()->view(), VisualComposer::Blend);
    QVERIFY(viewer->visualPanel()->isVisible());

    // A photo without one shows Thermal; the choice comes back with the next
    // photo that has one.
    viewer->setImageFile(file.data());
    QCOMPARE(viewer->visualViews()->view(), VisualComposer::Thermal);
    QVERIFY(actions->views[VisualComposer::Thermal]->isChecked());
    QVERIFY(!viewer->visualPanel()->isVisible());
    // Bytes that are no picture are no visual photo.
    file->record.radiometric.visualPicture = QByteArray("\xFF\xD8 not a picture");
    // The bytes above begin the way a JPEG does, so a look at the first two alone would not be
    // enough to turn them down.
    viewer->setImageFile(file.data());
    QCOMPARE(enabled(), QVector<bool>({true, false, false, false, false}));
    viewer->setImageFile(&withVisual);
    QCOMPARE(viewer->visualViews()->view(), VisualComposer::Blend);
    QVERIFY(actions->views[VisualComposer::Blend]->isChecked());
    // Data that breaks off after a whole header: the views go grey once
    // drawing finds out, and the photo shows Thermal.
    const QByteArray whole = visualPhoto(QSize(W * 2, H * 2), QColor(10, 200, 30));
    // Half the file keeps the header with the size, which stands at the start of a PNG, but not
    // all of the pixels. The fault can therefore show only when the picture is really decoded.
    file->record.radiometric.visualPicture = whole.left(whole.size() / 2);
    viewer->setImageFile(file.data());
    // Drawing is what finds the broken data, so the actions are read after this call and not
    // before.
    viewer->snapshot();
    QCOMPARE(enabled(), QVector<bool>({true, false, false, false, false}));
    QCOMPARE(viewer->visualViews()->view(), VisualComposer::Thermal);
    viewer->setImageFile(&withVisual);

    // The share by the brackets' actions and the slider, within 0 to 100 %.
    QCOMPARE(viewer->visualViews()->blendShare(), 50);
    actions->moreThermal->trigger();
    QCOMPARE(viewer->visualViews()->blendShare(), 60);
    // The actions go in steps of 10 and stop at the ends: from 95 a step gives 100 and not 105,
    // and the twelve steps down from 100 below would reach -20 but stop at 0.
    viewer->visualPanel()->shareSlider()->setValue(95);
    QCOMPARE(viewer->visualViews()->blendShare(), 95);
    actions->moreThermal->trigger();
    QCOMPARE(viewer->visualViews()->blendShare(), 100);
    for (int i = 0; i < 12; ++i)
        actions->lessThermal->trigger();
    QCOMPARE(viewer->visualViews()->blendShare(), 0);
    // The slider follows the actions, so both always tell the same share.
    QCOMPARE(viewer->visualPanel()->shareSlider()->value(), 0);
    viewer->setImageFile(nullptr);
}

void TestImageViewer::viewsDrawTheAlignedVisualPhoto()
{
    // The visual photo's middle third is what the thermal picture covers.
    const QColor inside(10, 200, 30);
    const QColor outside(20, 40, 220);
    // 96 x 72 pixels with the inner colour in the middle 32 x 24. A ratio of 3 with no offset set
    // puts the thermal picture over exactly that middle, so any trace of the outer colour means a
    // wrong scale or position.
    file->record.radiometric.visualPicture = visualPhoto(QSize(W * 3, H * 3), outside, QRect(W, H, W, H), inside);
    file->record.radiometric.pip.present = true;
    file->record.radiometric.pip.real2IR = 3.0;
    viewer->setImageFile(file.data());
    // Kept as the reference for the thermal share of the blend, for the inset and for the way back
    // at the end.
    const QImage thermal = viewer->snapshot().toImage();
    ViewerActions *actions = viewer->actions();

    actions->views[VisualComposer::Visual]->trigger();
    const QImage visual = viewer->snapshot().toImage();
    // All views come in the same size, so one snapshot position means the same photo pixel in each
    // of them.
    QCOMPARE(visual.size(), thermal.size());
    // The snapshot draws each photo pixel twice as wide and high, its scale beside it.
    for (const QPoint &p : {QPoint(0, 0), QPoint(2 * W - 1, 2 * H - 1), QPoint(W, H)})
        QCOMPARE(visual.pixelColor(p), inside);

    actions->views[VisualComposer::Blend]->trigger();
    viewer->visualPanel()->shareSlider()->setValue(30);
    const QImage blend = viewer->snapshot().toImage();
    // 30 % of the thermal colour and 70 % of the visual one, within a level.
    const auto mix = [](int t, int v, int shown) { return qAbs((t * 30 + v * 70 + 50) / 100 - shown) <= 1; };
    // The corners and one point further in: (33, 7) in the snapshot is photo pixel (16, 3).
    for (const QPoint &p : {QPoint(0, 0), QPoint(2 * W - 1, 2 * H - 1), QPoint(W + 1, 7)}) {
        const QColor t = thermal.pixelColor(p);
        const QColor b = blend.pixelColor(p);
        QVERIFY2(mix(t.red(), inside.red(), b.red()) && mix(t.green(), inside.green(), b.green())
                     && mix(t.blue(), inside.blue(), b.blue()),
                 qPrintable(b.name()));
    }

    // Picture in picture: the thermal picture in the camera's crop, the
    // visual photo around it.
    file->record.radiometric.pip.x1 = 8;
    file->record.radiometric.pip.x2 = 23;
    file->record.radiometric.pip.y1 = 6;
    file->record.radiometric.pip.y2 = 17;
    // The record was changed behind the viewer's back; setting the photo again makes the viewer
    // read the crop.
    viewer->setImageFile(file.data());
    actions->views[VisualComposer::PictureInPicture]->trigger();
    const QImage pip = viewer->snapshot().toImage();
    for (int x = 0; x < W; ++x) {
        // Rows 5 and 18 lie just outside the crop and 6 and 17 just inside, and each is walked
        // over the full width, so all four limits are seen to be inclusive.
        for (int y : {5, 6, 17, 18}) {
            const QPoint p(2 * x, 2 * y);
            const bool in = x >= 8 && x <= 23 && y >= 6 && y <= 17;
            // Around the inset the picture shows the inner colour and never the outer one, since
            // the aligned part of the visual photo is the middle third.
            QCOMPARE(pip.pixelColor(p), in ? thermal.pixelColor(p) : inside);
        }
    }

    // Back to Thermal: the thermal picture exactly as before.
    actions->views[VisualComposer::Thermal]->trigger();
    QCOMPARE(viewer->snapshot().toImage(), thermal);
    file->record.radiometric = RadiometricData();
    viewer->setImageFile(nullptr);
}

void TestImageViewer::numbersStayThermalInEveryView_data()
{
    QTest::addColumn<int>("view");
    QTest::newRow("visual") << int(VisualComposer::Visual);
    QTest::newRow("blend") << int(VisualComposer::Blend);
    QTest::newRow("picture in picture") << int(VisualComposer::PictureInPicture);
    QTest::newRow("edges") << int(VisualComposer::Edges);
}

void TestImageViewer::numbersStayThermalInEveryView()
{
    QFETCH(int, view);
    // A nearly white photo with a nearly black block: a view that measured the visual picture
    // would give figures far from the thermal ones.
    file->record.radiometric.visualPicture = visualPhoto(QSize(W * 4, H * 4), QColor(250, 250, 250),
                                                         QRect(W, H, W, H), QColor(5, 5, 5));
    viewer->setImageFile(file.data());
    QSignalSpy cursor(viewer.data(), SIGNAL(cursorInfo(QPoint,double,QString)));
    QVERIFY(cursor.isValid());
    const auto readout = [&](const QPoint &pixel) {
        // A detour over (0, 0), so that the next move is a change of pixel even if the cursor is
        // already there. The last read-out is taken off the spy; NaN means that none came.
        moveTo(QPoint(0, 0));
        moveTo(pixel);
        return cursor.isEmpty() ? std::nan("") : cursor.takeLast().at(1).toDouble();
    };
    drawShape(ToolRectangle, QPoint(3, 3), QPoint(20, 15));
    // A copy, because the viewer may rewrite its record while the comparison needs the figures of
    // the thermal view.
    const SelParam before = *reported.value(lastShape());
    const double hottest = readout(Hottest);
    const double plain = readout(QPoint(9, 11));
    // The rectangle is selected, so these are the spots within it; it includes the hottest pixel
    // at (20, 5).
    const ThermalStats::HotCold spots = viewer->hotColdSpots();

    // Only the view changes between the two sets of figures: the shape, the range and the unit
    // stay the same.
    viewer->actions()->views[view]->trigger();
    QCOMPARE(int(viewer->visualViews()->view()), view);
    QCOMPARE(readout(Hottest), hottest);
    QCOMPARE(readout(QPoint(9, 11)), plain);
    QCOMPARE(viewer->hotColdSpots().hot, spots.hot);
    QCOMPARE(viewer->hotColdSpots().cold, spots.cold);
    // A shape drawn in the view measures the thermal pixels it covers.
    drawShape(ToolRectangle, QPoint(3, 3), QPoint(20, 15));
    const SelParam *after = reported.value(lastShape());
    QVERIFY(after);
    QCOMPARE(after->high, before.high);
    QCOMPARE(after->low, before.low);
    QCOMPARE(after->avg, before.avg);
    viewer->actions()->views[VisualComposer::Thermal]->trigger();
    file->record.radiometric = RadiometricData();
    viewer->setImageFile(nullptr);
}

void TestImageViewer::alignmentIsOneUndoStepAndKept()
{
    FakeImageFile photo;
    fillRecord(photo);
    // The time in the bytes gives the photo a key that no earlier run has used, so no kept
    // alignment can come with it.
    photo.record.raw = QByteArray("align test photo ") + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    photo.record.radiometric.visualPicture = visualPhoto(QSize(W * 2, H * 2), QColor(10, 200, 30));
    photo.record.radiometric.pip.present = true;
    photo.record.radiometric.pip.real2IR = 1.5;
    photo.record.radiometric.pip.offsetX = 3;
    const QByteArray key = ShapeStore::keyOf(photo.record.raw);
    viewer->setImageFile(&photo);
    ViewerActions *actions = viewer->actions();
    const auto inForce = [this] {
        const PictureInPicture p = viewer->visualViews()->alignment();
        // Ratio and offsets in one list, so that each check below compares all three at once and
        // sees a key that moved the wrong one.
        return QVector<double>({p.real2IR, double(p.offsetX), double(p.offsetY)});
    };
    // This local hides the fixture's photo of the same name: it is the alignment from the file's
    // record, to which Reset has to return.
    const QVector<double> file{1.5, 3, 0};
    QCOMPARE(inForce(), file);
    QVERIFY(!actions->resetAlignment->isEnabled());

    // Aligning shows the visual photo: from Thermal it goes to Blend.
    actions->alignVisual->trigger();
    QVERIFY(viewer->visualAligner()->isActive());
    QCOMPARE(viewer->visualViews()->view(), VisualComposer::Blend);
    QVERIFY(viewer->visualPanel()->resetButton()->isVisible());
    // Counted once the mode is on, so that whatever starting it adds is not mistaken for a move.
    const int steps = viewer->undoStack()->count();
    // The visual photo goes right, so the covered part goes left.
    QTest::keyClick(viewer.data(), Qt::Key_Right);
    QCOMPARE(inForce(), QVector<double>({1.5, 2, 0}));
    // With Shift an arrow goes 10 pixels instead of 1. Moving the visual photo down lowers the
    // offset, here from 0 to -10.
    QTest::keyClick(viewer.data(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(inForce(), QVector<double>({1.5, 2, -10}));
    // One step of the scale is 1 %: 1.5 * 1.01 = 1.515. The offsets stay.
    QTest::keyClick(viewer.data(), Qt::Key_Plus);
    QCOMPARE(inForce(), QVector<double>({1.515, 2, -10}));
    QCOMPARE(viewer->undoStack()->count(), steps + 3);
    // A drag is one step however far it goes: 22.5 widget pixels a thermal
    // pixel, 2 * W / 1.515 / W visual pixels a thermal pixel.
    const QPoint from = viewer->widgetPoint(QPoint(10, 10));
    // 45 widget pixels are 2 thermal pixels, and at a ratio of 1.515 that is 2 * 2 / 1.515 = 2.64
    // visual pixels, rounded to 3. The offset therefore goes from 2 to -1.
    QTest::mousePress(viewer.data(), Qt::LeftButton, {}, from);
    QTest::mouseMove(viewer.data(), from + QPoint(10, 0));
    QTest::mouseMove(viewer.data(), from + QPoint(45, 0));
    // While the button is held the alignment is only tried out; the step goes onto the stack with
    // the release.
    QCOMPARE(viewer->undoStack()->count(), steps + 3);
    QTest::mouseRelease(viewer.data(), Qt::LeftButton, {}, from + QPoint(45, 0));
    QCOMPARE(viewer->undoStack()->count(), steps + 4);
    QCOMPARE(inForce(), QVector<double>({1.515, 2 - 3, -10}));
    QVERIFY(viewer->shapes().isEmpty());   // the drag drew nothing
    // Kept at once, not when the photo is closed: a store object of the test's own already finds
    // it.
    QVERIFY(ShapeStore().photo(key).ownAlignment);
    QCOMPARE(ShapeStore().photo(key).alignment.offsetX, -1);

    actions->undo->trigger();
    QCOMPARE(inForce(), QVector<double>({1.515, 2, -10}));
    // Undo writes to the store too, so what is kept always matches what is on show.
    QCOMPARE(ShapeStore().photo(key).alignment.offsetX, 2);
    actions->redo->trigger();
    QCOMPARE(inForce(), QVector<double>({1.515, -1, -10}));
    QTest::keyClick(viewer.data(), Qt::Key_Escape);
    QVERIFY(!viewer->visualAligner()->isActive());
    QVERIFY(!actions->alignVisual->isChecked());
    // Choosing Thermal ends the mode as well: the visual photo is out of sight.
    actions->alignVisual->trigger();
    QVERIFY(viewer->visualAligner()->isActive());
    actions->views[VisualComposer::Thermal]->trigger();
    QVERIFY(!viewer->visualAligner()->isActive());
    QVERIFY(!actions->alignVisual->isChecked());
    actions->views[VisualComposer::Blend]->trigger();
    // Keys go back to their usual work.
    QTest::keyClick(viewer.data(), Qt::Key_Right);
    // With the mode off, the arrow key leaves the alignment alone.
    QCOMPARE(inForce(), QVector<double>({1.515, -1, -10}));

    // Opening the photo again brings the alignment back, with nothing to undo.
    viewer->setImageFile(nullptr);
    // The photo is taken away and set again, which stands for closing and opening it; the
    // alignment can now come only from the store.
    viewer->setImageFile(&photo);
    QCOMPARE(inForce(), QVector<double>({1.515, -1, -10}));
    QVERIFY(!actions->undo->isEnabled());
    // Reset returns to the file's record, one step, and forgets the kept one.
    QVERIFY(actions->resetAlignment->isEnabled());
    actions->resetAlignment->trigger();
    QCOMPARE(inForce(), file);
    QVERIFY(!ShapeStore().photo(key).ownAlignment);
    actions->undo->trigger();
    QCOMPARE(inForce(), QVector<double>({1.515, -1, -10}));
    actions->views[VisualComposer::Thermal]->trigger();
    viewer->setImageFile(nullptr);
    // Removes what the test has kept under its key.
    ShapeStore().setPhoto(key, KeptPhoto());
}

void TestImageViewer::detailsFollowThePhotoAndTheUnit()
{
    RadiometricData &r = file->record.radiometric;
    // One raw value for each pixel, as a radiometric photo has them.
    r.rawValues = QVector<quint16>(W * H, 1000);
    r.cameraSerial = QStringLiteral("PG1-00042");
    r.camera.reflectedC = 20.0;
    viewer->setImageFile(file.data());
    auto *panel = viewer->findChild<DetailsPanel *>();
    QVERIFY(panel);
    QVERIFY(panel->isHidden());
    viewer->actions()->details->setChecked(true);
    QVERIFY(panel->isVisible());
    const auto value = [panel](const QString &label) {
        // Finds a row by its label and not by its position, since the number of rows depends on
        // what the photo tells. An absent label gives an empty string.
        for (int i = 0; i < panel->table()->rowCount(); ++i) {
            if (panel->table()->item(i, 0)->text() == label)
                return panel->table()->item(i, 1)->text();
        }
        return QString();
    };
    QCOMPARE(value("Serial Number"), QStringLiteral("PG1-00042"));
    QCOMPARE(value("Reflected Temperature"), QStringLiteral("20.0 ℃"));
    // The panel is open while the unit changes and has to rewrite its rows by itself.
    file->setUnit(1);
    QCOMPARE(value("Reflected Temperature"), QStringLiteral("68.0 ℉"));
    viewer->actions()->details->setChecked(false);
    QVERIFY(panel->isHidden());
}

void TestImageViewer::snapshotShowsShapesNamesAndMarkers()
{
    file->record.spot1X = 8;
    file->record.spot1Y = 20;
    // The marker's place is read when the photo is set, hence the second call after the record was
    // changed.
    viewer->setImageFile(file.data());
    viewer->setShapeColor(Green);
    const QImage bare = viewer->snapshot().toImage();
    // The picture at twice its size, and the colour scale beside it on the right.
    QCOMPARE(bare.height(), 2 * H);
    QVERIFY(bare.width() > 2 * W);
    QCOMPARE(countColour(bare, Green), 0);
    // Each photo pixel a crisp 2 x 2 block.
    const QImage picture = viewer->picture();
    for (const QPoint &p : {QPoint(0, 0), QPoint(3, 2), QPoint(W - 1, H - 1), QPoint(W - 1, 0)}) {
        for (const QPoint &d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
            QCOMPARE(bare.pixel(2 * p + d), picture.pixel(p));
    }
    // The marker: a white cross over the pixel.
    QVERIFY(bare.pixelColor(17, 41).lightness() > 230);
    // 15 x 15 pixels around the marker's centre: photo pixel (8, 20) has its middle at (17, 41) in
    // the doubled picture, so the cut begins 7 pixels up and left of it. More than 8 white pixels
    // mean a cross with arms and not a single dot.
    QCOMPARE(countColour(bare.copy(10, 34, 15, 15), Qt::white, 30) > 8, true);

    drawShape(ToolRectangle, QPoint(4, 4), QPoint(14, 10));
    // The export works the same when the viewer is small or hidden.
    viewer->resize(90, 50);
    viewer->hide();
    const QImage shaped = viewer->snapshot().toImage();
    QCOMPARE(shaped.size(), bare.size());
    // Counted with the default tolerance here and again after naming, so that the difference is
    // the label alone.
    const int outline = countColour(shaped, Green);
    QVERIFY2(outline > 40, qPrintable(QString::number(outline)));
    QVERIFY(countColour(shaped, Green, 60) > 0);
    // The left edge of the rectangle runs down column 8 of the snapshot.
    QVERIFY(countColour(shaped.copy(7, 10, 3, 8), Green, 90) > 0);

    // The name is a property set from outside, as the main window does it; the viewer reads it
    // while drawing.
    lastShape()->setProperty("name", QStringLiteral("S1"));
    const QImage named = viewer->snapshot().toImage();
    QVERIFY(countColour(named, Green) > outline);   // the label is drawn in the shape colour
    QVERIFY(named != shaped);

    viewer->removeAllShapes();
    QCOMPARE(countColour(viewer->snapshot().toImage(), Green), 0);
}

void TestImageViewer::shapeColourRepaints()
{
    viewer->setShapeColor(Green);
    drawShape(ToolCircle, QPoint(16, 12), QPoint(22, 12));
    // The strict tolerance of 10 counts nearly pure green only. It is the same after the change of
    // colour, where not a single such pixel may remain.
    QVERIFY(countColour(viewer->grab().toImage(), Green, 10) > 100);
    viewer->setShapeColor(Magenta);
    QCOMPARE(viewer->shapeColor(), Magenta);
    const QImage shown = viewer->grab().toImage();
    QCOMPARE(countColour(shown, Green, 10), 0);
    QVERIFY(countColour(shown, Magenta, 10) > 100);
    viewer->setShapeColor(QColor());   // an invalid colour is refused
    QCOMPARE(viewer->shapeColor(), Magenta);
}

void TestImageViewer::photoWithoutSamplesShowsItsBmp()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("IMG_7.bmp"));
    QImage bmp(320, 240, QImage::Format_RGB32);
    bmp.fill(QColor(30, 120, 200));
    // A yellow diagonal on blue makes the picture differ from its mirror images and from a shifted
    // copy. x % 240 starts the line at the top again for the columns beyond the height.
    for (int x = 0; x < 320; ++x)
        bmp.setPixelColor(x, x % 240, QColor(250, 250, 0));
    QVERIFY(bmp.save(path, "BMP"));

    // The path matters here: with no samples in the record, the BMP file itself is the only source
    // of the picture.
    FakeImageFile unknown{QFileInfo(path)};
    unknown.record.width = 320;
    unknown.record.height = 240;
    unknown.record.modelCode = 7;
    unknown.record.unitText = QStringLiteral("℃");
    viewer->setImageFile(&unknown);
    // No samples means no temperatures, so there is no read-out and the tools draw nothing,
    // although the picture can be seen.
    QVERIFY(!viewer->hasTemperatures());
    QCOMPARE(viewer->picture(), bmp);

    QSignalSpy cursor(viewer.data(), SIGNAL(cursorInfo(QPoint,double,QString)));
    QSignalSpy params(viewer.data(), SIGNAL(shapeParamUpdate(QObject*,SelParam*)));
    moveTo(QPoint(100, 100));
    drawShape(ToolDot, QPoint(100, 100), QPoint(100, 100));
    drawShape(ToolRectangle, QPoint(10, 10), QPoint(200, 100));
    QCOMPARE(cursor.count(), 0);
    QCOMPARE(params.count(), 0);
    QVERIFY(viewer->shapes().isEmpty());
    // Exactly twice 320 x 240: a photo without temperatures has no colour scale beside it.
    QCOMPARE(viewer->snapshot().size(), QSize(640, 480));
    unknown.setUnit(1);   // passes on, and recomputes nothing
}

void TestImageViewer::badInputIsHarmless()
{
    // A record whose arrays disagree with its size: shown as far as it can be,
    // never read past its end.
    FakeImageFile broken{QFileInfo(QStringLiteral("/nonexistent/IMG.bmp"))};
    fillRecord(broken);
    // 10 temperatures for 768 pixels. The samples are still complete, so the picture can be drawn,
    // but no temperature may be read.
    broken.record.celsius.resize(10);
    viewer->setImageFile(&broken);
    QVERIFY(!viewer->picture().isNull());
    QVERIFY(!viewer->hasTemperatures());
    drawShape(ToolDot, QPoint(3, 3), QPoint(3, 3));
    QVERIFY(viewer->shapes().isEmpty());

    // With one sample short the array no longer fills 32 x 24, and the way back to the BMP is
    // closed too, as its path does not exist.
    broken.record.samples.chop(1);
    viewer->setImageFile(&broken);
    QVERIFY(viewer->picture().isNull());   // no samples and no readable BMP

    viewer->setRange(-20, 999);   // clamped and put in order
    viewer->setTool(42);          // unknown tool ignored
    // Still the tool that drawShape() set last, so an unknown number does not fall back to some
    // default either.
    QCOMPARE(viewer->tool(), int(ToolDot));

    // The photo object going away while shown leaves the viewer empty, not dangling.
    {
        // Lives in this block only and is destroyed while the viewer shows it, with a shape drawn
        // on it.
        FakeImageFile shortLived;
        fillRecord(shortLived);
        viewer->setImageFile(&shortLived);
        drawShape(ToolDot, QPoint(3, 3), QPoint(3, 3));
    }
    QCOMPARE(viewer->imageFile(), nullptr);
    // With no photo, the range, the snapshot, the painting and the mouse must all get along with
    // nothing to work on.
    viewer->setRange(200, 10);
    viewer->snapshot();
    viewer->grab();
    moveTo(QPoint(3, 3));
}

void TestImageViewer::generatedPhotos_data()
{
    QTest::addColumn<int>("modelCode");
    QTest::addColumn<int>("unitFlag");

    QTest::newRow("rotated layout, Celsius") << 1 << 0;
    QTest::newRow("reversed layout, Fahrenheit") << 5 << 1;
    QTest::newRow("rotated layout 6") << 6 << 0;
}

void TestImageViewer::generatedPhotos()
{
    QFETCH(int, modelCode);
    QFETCH(int, unitFlag);
    QObject *plugin = TestUtils::loadPlugin(QStringLiteral("Pictora"));
    IPictora *pictora = qobject_cast<IPictora *>(plugin);
    if (!pictora)
        QSKIP("the reader plug-in is not built");

    QTemporaryDir dir;
    PhotoGen::PhotoSpec recipe;
    recipe.modelCode = modelCode;
    recipe.unitFlag = quint8(unitFlag);
    recipe.seed = 7;
    const QPoint hot(250, 40), cold(60, 200);
    // One spot with sample 255 and one with sample 0, so the scene reaches both ends of the range
    // and the file's highest and lowest temperature can be checked at known pixels.
    recipe.spots = {{hot, 4, 255}, {cold, 4, 0}};
    QVERIFY(PhotoGen::writePhoto(dir.filePath(QStringLiteral("IMG_1.bmp")), recipe));
    QVERIFY(pictora->setFolder(dir.path(), true));
    IImageFile *photo = pictora->file(0);
    QVERIFY(photo && photo->load());
    viewer->setImageFile(photo);
    QVERIFY(viewer->hasTemperatures());

    // The scene as the generator meant it, row by row, independent of how the layout of the model
    // arranges it in the file. It shows whether the reader has put each pixel back in its place.
    const QByteArray grid = PhotoGen::sceneGrid(recipe);
    QCOMPARE(grid.size(), 320 * 240);
    auto degrees = [&](int x, int y) {
        // The cast matters: the array holds plain char, and a sample above 127 could otherwise
        // come out negative.
        const double c = PhotoGen::celsiusOf(recipe, quint8(grid.at(y * 320 + x)));
        return unitFlag ? c * 1.8 + 32 : c;
    };
    // The recipe keeps its limits in tenths of a degree Celsius; a photo flagged as Fahrenheit is
    // expected in that unit.
    const double fileHigh = unitFlag ? recipe.highTemp / 10.0 * 1.8 + 32 : recipe.highTemp / 10.0;
    const double fileLow = unitFlag ? recipe.lowTemp / 10.0 * 1.8 + 32 : recipe.lowTemp / 10.0;

    // What a person sees agrees with the camera's own picture in the file.
    QVERIFY(TestUtils::fuzzyCompare(viewer->picture(),
                                    QImage(dir.filePath(QStringLiteral("IMG_1.bmp"))).convertToFormat(QImage::Format_RGB32),
                                    12));

    drawShape(ToolDot, hot, hot);
    QVERIFY(qAbs(paramOf(lastShape())->high - fileHigh) < 1e-9);

    // From corner to corner, 76800 pixels. At this photo's size the viewer has 540 / 240 = 2.25
    // widget pixels for each of them, and both ends must still be hit exactly.
    drawShape(ToolRectangle, QPoint(0, 0), QPoint(319, 239));
    SelParam *all = paramOf(lastShape());
    double sum = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x)
            sum += degrees(x, y);
    }
    QCOMPARE(all->count, 320 * 240);
    QVERIFY(qAbs(all->high - fileHigh) < 1e-9);
    QVERIFY(qAbs(all->low - fileLow) < 1e-9);
    // A wider bound than for the extremes, because 76800 additions gather more rounding than a
    // single value.
    QVERIFY(qAbs(all->avg - sum / (320 * 240)) < 1e-6);

    QSignalSpy cursor(viewer.data(), SIGNAL(cursorInfo(QPoint,double,QString)));
    // Three places far apart, away from the picture's centre, so a mirrored or rotated reading
    // would name other temperatures.
    for (const QPoint &p : {QPoint(17, 33), cold, QPoint(300, 220)}) {
        moveTo(p);
        QCOMPARE(cursor.last().at(0).toPoint(), p);
        QVERIFY(qAbs(cursor.last().at(1).toDouble() - degrees(p.x(), p.y())) < 1e-9);
    }
    viewer->setImageFile(nullptr);
}

// --- Palettes ---

void TestImageViewer::paletteMenuByPhotoKind_data()
{
    // menu says whether the palette menu can be used, camera whether its Camera entry can, and
    // shown which entry is ticked.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("menu");
    QTest::addColumn<bool>("camera");
    QTest::addColumn<int>("shown");
    QTest::newRow("BMP photo: its stored palette") << "bmp" << true << true << int(ColourPalette::Camera);
    QTest::newRow("radiometric with a palette record") << "record" << true << true << int(ColourPalette::Camera);
    QTest::newRow("radiometric without one: iron") << "norecord" << true << false << int(ColourPalette::Iron);
    QTest::newRow("no samples: the BMP picture as it is") << "nosamples" << false << true << int(ColourPalette::Camera);
    QTest::newRow("no photo") << "none" << false << false << int(ColourPalette::Iron);
}

void TestImageViewer::paletteMenuByPhotoKind()
{
    QFETCH(QString, kind);
    QFETCH(bool, menu);
    QFETCH(bool, camera);
    QFETCH(int, shown);
    FakeImageFile other;
    fillRecord(other);
    if (kind == QLatin1String("record") || kind == QLatin1String("norecord")) {
        // fill() with a size also makes the array that long, so this alone turns the record into a
        // radiometric one.
        other.record.radiometric.rawValues.fill(1, W * H);
        other.record.radiometric.cameraPalette = kind == QLatin1String("record");
    } else if (kind == QLatin1String("nosamples")) {
        // With the samples gone there is nothing to recolour: the menu goes grey, while Camera
        // stays ticked for the BMP's own picture.
        other.record.samples.clear();
    }
    // Made before the photo is set, so that the one signal the change must send is caught.
    QSignalSpy colours(viewer.data(), &ImageViewer::paletteChanged);
    QVERIFY(colours.isValid());
    viewer->setImageFile(kind == QLatin1String("none") ? nullptr : &other);
    const ViewerActions *actions = viewer->actions();
    QCOMPARE(actions->palette->isEnabled(), menu);
    QCOMPARE(actions->paletteCamera->isEnabled(), camera);
    // Read on the entry itself: it stays enabled even where the menu that holds it is grey.
    QVERIFY(actions->paletteGrey->isEnabled());
    QCOMPARE(actions->palettes->checkedAction()->data().toInt(), shown);
    // The plate is told the colours the photo is drawn in.
    QCOMPARE(colours.count(), 1);
    const auto sent = colours.last().at(0).value<QVector<QColor>>();
    if (kind == QLatin1String("none")) {
        QVERIFY(sent.isEmpty());
    } else {
        QCOMPARE(sent.size(), 256);
        // The list begins at the hot end, as the plate does, so its first colour belongs to sample
        // 255 and not to sample 0.
        QCOMPARE(sent.first(), camera ? other.record.paletteColors.first()
                                      : QColor(ColourPalette::colour(ColourPalette::Iron, 255)));
    }
    viewer->setImageFile(nullptr);
}

void TestImageViewer::paletteRecoloursNotTheTemperatures()
{
    QSignalSpy cursor(viewer.data(), &ImageViewer::cursorInfo);
    QVERIFY(cursor.isValid());
    QSignalSpy colours(viewer.data(), &ImageViewer::paletteChanged);
    QVERIFY(colours.isValid());
    drawShape(ToolRectangle, QPoint(2, 2), QPoint(25, 20));
    // Copied, since the pointer would show the same record before and after and the comparison
    // would prove nothing.
    const SelParam before = *paramOf(lastShape());
    viewer->setRange(200, 40);   // a narrowed range stays narrowed
    // The range 200, 40 stands for samples 55 to 215, so the hottest pixel lies beyond it and
    // takes the last entry of whichever palette is in force.
    const QColor fileColour = viewer->picture().pixelColor(Hottest);

    viewer->actions()->paletteGrey->trigger();
    QCOMPARE(viewer->paletteChoice(), ColourPalette::Grey);
    QVERIFY(viewer->actions()->paletteGrey->isChecked());
    // Grey, white hot: the hottest pixel white, the coldest black, on the
    // picture and on the screen alike.
    QCOMPARE(viewer->picture().pixelColor(Hottest), QColor(Qt::white));
    QCOMPARE(viewer->picture().pixelColor(Coldest), QColor(Qt::black));
    QVERIFY(viewer->picture().pixelColor(Hottest) != fileColour);
    QCOMPARE(viewer->grab().toImage().pixelColor(at(Hottest)), QColor(Qt::white));
    // Inside the range, samples spread over the palette as before.
    const int s = sampleAt(10, 10);
    // Sample 90 at (10, 10) lies within 55 to 215 and becomes (90 - 55) * 255 / 160 = 55.8, entry
    // 56. The mask takes the blue channel, which in a grey equals the other two.
    const int grey = ColourPalette::colour(ColourPalette::Grey, ThermalPicture::paletteEntry(s, 200, 40)) & 0xFF;
    QCOMPARE(viewer->picture().pixelColor(10, 10), QColor(grey, grey, grey));
    // One choice sends the plate one new list of colours, and the change of range before it is not
    // among them, although the spy was already listening.
    QCOMPARE(colours.count(), 1);
    QCOMPARE(colours.last().at(0).value<QVector<QColor>>().first(), QColor(Qt::white));

    // The figures are the photo's own whatever the colours.
    const SelParam after = *paramOf(lastShape());
    QCOMPARE(after.high, before.high);
    QCOMPARE(after.low, before.low);
    QCOMPARE(after.avg, before.avg);
    moveTo(Hottest);
    QVERIFY(!cursor.isEmpty());
    QCOMPARE(cursor.last().at(1).toDouble(), celsiusOf(255));
    // The report's picture has the same colours.
    const QImage snap = viewer->snapshot().toImage();
    // The snapshot draws each photo pixel as a 2 x 2 block, so twice the position is the block's
    // top left pixel.
    QCOMPARE(snap.pixelColor(Hottest * 2), QColor(Qt::white));

    // Back to the file's own colours, at the same range.
    viewer->actions()->paletteCamera->trigger();
    QCOMPARE(viewer->picture().pixelColor(Hottest), fileColour);
}

void TestImageViewer::paletteChoiceCarriesOn()
{
    FakeImageFile plain;   // a radiometric photo without a palette record
    fillRecord(plain);
    // Raw values but no palette record: the kind of photo for which Camera has no colours to
    // offer.
    plain.record.radiometric.rawValues.fill(1, W * H);
    plain.record.pixelColors.clear();

    viewer->actions()->paletteRainbow->trigger();
    // The next photo, and a viewer of the next session, start in the choice.
    viewer->setImageFile(&plain);
    QCOMPARE(viewer->shownPalette(), ColourPalette::Rainbow);
    QCOMPARE(viewer->picture().pixelColor(Coldest), QColor(ColourPalette::colour(ColourPalette::Rainbow, 0)));
    // A second viewer that never met the first one. It can know the choice only from the settings
    // file, so the choice must be written when it is made.
    ImageViewer next;
    QCOMPARE(next.paletteChoice(), ColourPalette::Rainbow);

    // Camera asked for on a photo with colours of its own: iron where a
    // photo has none, and the photo's own colours again on the next that has them.
    viewer->setImageFile(file.data());
    QCOMPARE(viewer->shownPalette(), ColourPalette::Rainbow);
    viewer->actions()->paletteCamera->trigger();
    QCOMPARE(viewer->picture().pixelColor(Coldest), storedEntry(0));
    viewer->setImageFile(&plain);
    // Choice and shown palette part here: the wish for Camera is remembered, and iron stands in
    // only while this photo is on show. Overwriting the choice with iron would lose the next
    // photo's own colours.
    QCOMPARE(viewer->paletteChoice(), ColourPalette::Camera);
    QCOMPARE(viewer->shownPalette(), ColourPalette::Iron);
    QVERIFY(viewer->actions()->paletteIron->isChecked());
    QCOMPARE(viewer->picture().pixelColor(Coldest), QColor(ColourPalette::colour(ColourPalette::Iron, 0)));
    viewer->setImageFile(file.data());
    QCOMPARE(viewer->shownPalette(), ColourPalette::Camera);
    QVERIFY(viewer->actions()->paletteCamera->isChecked());
    QCOMPARE(viewer->picture().pixelColor(Coldest), storedEntry(0));

    // A kept file that is no setting of ours starts with Camera.
    QFile kept(ImageViewer::settingsPath());
    // WriteOnly empties the file first, so each text stands there alone. It is closed before a
    // viewer is made, as the text may otherwise still be in the buffer.
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("{\"palette\": \"lava\"}");
    kept.close();
    // An unknown name in otherwise sound JSON, and below a text that is no JSON at all: both must
    // end in the default and not in an error.
    QCOMPARE(ImageViewer().paletteChoice(), ColourPalette::Camera);
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("not json at all");
    kept.close();
    QCOMPARE(ImageViewer().paletteChoice(), ColourPalette::Camera);
}

// --- The analysis tools ---

void TestImageViewer::wheel(const QPoint &widgetPos, int notches)
{
    // One event for each notch, as a real wheel sends them, so the zoom goes through every step.
    // 120 is what Qt reports for one notch; a positive count zooms in, a negative one out.
    for (int i = 0; i < qAbs(notches); ++i) {
        QWheelEvent event(QPointF(widgetPos), QPointF(viewer->mapToGlobal(widgetPos)), QPoint(),
                          QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewer.data(), &event);
    }
}

QVector<double> TestImageViewer::lineValues(const QPoint &from, const QPoint &to) const
{
    // Straight along a row or a column, the pixels are plain to see.
    QVector<double> values;
    // Each difference of comparisons gives -1, 0 or 1, so (20, 20) to (20, 3) steps by (0, -1).
    // The loop ends only on `to` itself, hence the ends must share a row, a column or a diagonal
    // of 45 degrees. Equal ends give one value.
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
    for (QPoint p = from;; p += step) {
        values.append(celsiusOf(sampleAt(p.x(), p.y())));
        if (p == to)
            break;
    }
    return values;
}

void TestImageViewer::contextMenuEntries()
{
    const QStringList expected = {"Zoom In", "Zoom Out", "Fit to Window", "Actual Pixels", "Palette", "|", "Undo", "Redo", "Note", "|",
                                  "Hot and Cold Spots", "Isotherm…", "Dew Point", "Mould Risk", "Insulation",
                                  "Alarm Limits…", "Line Profile", "Histogram", "View", "Findings",
                                  "Details", "Object Parameters…", "|",
                                  "Copy Picture", "Export Temperatures (CSV)…", "Export Measurements (CSV)…",
                                  "Inspection Report…"};
    const QPoint pos = at(QPoint(5, 5));
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewer->mapToGlobal(pos));
    // sendEvent() returns once the event is handled, so the menu already exists when it is looked
    // up as a child of the viewer.
    QApplication::sendEvent(viewer.data(), &event);
    QMenu *menu = viewer->findChild<QMenu *>();
    QVERIFY(menu);
    QStringList texts;
    // Separators have no text of their own and are written as a bar, so that the grouping is
    // compared along with the entries.
    for (QAction *a : menu->actions())
        texts.append(a->isSeparator() ? QStringLiteral("|") : a->text());
    QCOMPARE(texts, expected);
    menu->close();

    const ViewerActions *actions = viewer->actions();
    for (QAction *a : actions->menuOrder()) {
        // menuOrder() marks a separator with a null pointer.
        if (!a)
            continue;
        // The entries that switch something on and off. A new switch in the menu has to be added
        // here, or the comparison below fails.
        const bool checkable = a == actions->hotColdSpots || a == actions->lineProfile || a == actions->histogram
            || a == actions->findings || a == actions->details || a == actions->note
            || a == actions->dewPointAlarm || a == actions->mouldAlarm || a == actions->insulationAlarm;
        QCOMPARE(a->isCheckable(), checkable);
        // Limited to the viewer and its children, so the keys do not reach into the rest of the
        // window, where they may have other work.
        QCOMPARE(a->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    }
    // Ctrl+= comes on top of the platform's own keys: on many keyboards the plus sign needs Shift,
    // and the key pressed is then the equals sign.
    QCOMPARE(actions->zoomIn->shortcuts(),
             QKeySequence::keyBindings(QKeySequence::ZoomIn) << QKeySequence(Qt::CTRL + Qt::Key_Equal));
    QCOMPARE(actions->removeShape->shortcuts(), QKeySequence::keyBindings(QKeySequence::Delete));
    QCOMPARE(actions->zoomOut->shortcuts(), QKeySequence::keyBindings(QKeySequence::ZoomOut));
    QCOMPARE(actions->undo->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    QCOMPARE(actions->redo->shortcuts(), QKeySequence::keyBindings(QKeySequence::Redo));
    QCOMPARE(actions->copyPicture->shortcuts(), QKeySequence::keyBindings(QKeySequence::Copy));
    QCOMPARE(actions->fitToWindow->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    // No standard key fits the blend's share: the brackets, free in the viewer.
    QCOMPARE(actions->moreThermal->shortcut(), QKeySequence(Qt::Key_BracketRight));
    QCOMPARE(actions->lessThermal->shortcut(), QKeySequence(Qt::Key_BracketLeft));
    QCOMPARE(actions->actualPixels->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
    // Nothing to undo yet.
    QVERIFY(!actions->undo->isEnabled());
    QVERIFY(!actions->redo->isEnabled());
    QVERIFY(actions->exportTemperatures->isEnabled());
    // Without a photo, nothing to look at or export.
    viewer->setImageFile(nullptr);
    for (QAction *a : {actions->zoomIn, actions->copyPicture, actions->hotColdSpots, actions->isotherm,
                       actions->exportTemperatures, actions->exportMeasurements, actions->dewPointAlarm,
                       actions->mouldAlarm, actions->insulationAlarm})
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    // The panel can be opened at any time and shows a hint until there is a line to plot.
    QVERIFY(actions->lineProfile->isEnabled());
}

void TestImageViewer::rightClickOnAShape()
{
    drawShape(ToolRectangle, QPoint(2, 2), QPoint(9, 8));
    QObject *rect = lastShape();
    drawShape(ToolDot, QPoint(20, 20), QPoint(20, 20));
    QObject *dot = lastShape();
    QCOMPARE(viewer->selectedShapeObject(), dot);
    QSignalSpy selected(viewer.data(), SIGNAL(selectedShape(const QObject*)));
    QSignalSpy removed(viewer.data(), SIGNAL(removedShape(const QObject*)));
    const auto openMenu = [this](QContextMenuEvent::Reason reason, const QPoint &pixel) -> QStringList {
        // Opens the menu at a pixel and returns its entries. The menu is deleted at the end,
        // because findChild() would find the old one again on the next call.
        const QPoint pos = at(pixel);
        QContextMenuEvent event(reason, pos, viewer->mapToGlobal(pos));
        QApplication::sendEvent(viewer.data(), &event);
        QMenu *menu = viewer->findChild<QMenu *>();
        if (!menu)
            return {};
        QStringList texts;
        for (QAction *a : menu->actions())
            texts.append(a->isSeparator() ? QStringLiteral("|") : a->text());
        delete menu;
        return texts;
    };

    // On the rectangle's inside: it is selected and its entry comes first.
    QStringList texts = openMenu(QContextMenuEvent::Mouse, QPoint(5, 5));
    QCOMPARE(texts.mid(0, 6), QStringList({"Remove Shape", "Shape Parameters…", "Reference",
                                           "Measure Reflected Temperature", "|", "Zoom In"}));
    // The 27 entries and separators of the plain menu, with four entries for the shape and one
    // separator before them.
    QCOMPARE(texts.size(), 32);
    QCOMPARE(viewer->selectedShapeObject(), rect);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).value<const QObject *>(), rect);
    viewer->actions()->removeShape->trigger();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).value<const QObject *>(), static_cast<const QObject *>(rect));
    // The entry acts on the shape that was clicked, not on the dot that had been selected before
    // it.
    QCOMPARE(viewer->shapes(), QList<QObject *>({dot}));
    viewer->actions()->undo->trigger();
    QCOMPARE(viewer->shapes().size(), 2);

    // Beside every shape: the menu as ever, the selection kept.
    selected.clear();
    texts = openMenu(QContextMenuEvent::Mouse, QPoint(30, 2));
    QCOMPARE(texts.first(), QStringLiteral("Zoom In"));
    // 27 again: without a shape under the mouse the first five are missing, although a shape is
    // still selected.
    QCOMPARE(texts.size(), 27);
    QVERIFY(selected.isEmpty());

    // From the keyboard's menu key: the selected shape's entry.
    viewer->selectShape(dot);
    // The position given is the same empty spot as above, so the shape's entries can come only
    // from the selection.
    texts = openMenu(QContextMenuEvent::Keyboard, QPoint(30, 2));
    QCOMPARE(texts.first(), QStringLiteral("Remove Shape"));
    QCOMPARE(viewer->selectedShapeObject(), dot);
}

void TestImageViewer::wheelZoomKeepsThePixelUnderTheCursor_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QPoint>("offset");   // from the pixel's centre, widget pixels

    // The offsets stay below 11.25, half of a picture pixel's 22.5, so the point is off the centre
    // but still within the pixel.
    QTest::newRow("hottest pixel") << Hottest << QPoint(0, 0);
    QTest::newRow("near the top left") << QPoint(2, 1) << QPoint(-9, 8);
    QTest::newRow("near the bottom right") << QPoint(30, 22) << QPoint(10, -10);
    QTest::newRow("centre, off the pixel's centre") << QPoint(16, 12) << QPoint(7, -4);
}

void TestImageViewer::wheelZoomKeepsThePixelUnderTheCursor()
{
    QFETCH(QPoint, pixel);
    QFETCH(QPoint, offset);
    const QPoint pos = at(pixel) + offset;
    QCOMPARE(viewer->pixelAt(pos), pixel);
    // 60 widget pixels hold about 60 / 22.5 = 2.7 picture pixels while the picture is fitted, and
    // fewer once it is larger. That makes the distance a measure of the zoom that does not ask for
    // the scale.
    const int acrossBefore = viewer->pixelAt(pos + QPoint(60, 0)).x() - pixel.x();
    QSignalSpy cursor(viewer.data(), SIGNAL(cursorInfo(QPoint,double,QString)));

    for (int step = 1; step <= 3; ++step) {
        wheel(pos, 1);
        // Checked after each step and not just at the end, because small errors in the position
        // add up from one notch to the next.
        QCOMPARE(viewer->pixelAt(pos), pixel);
    }
    QVERIFY(!viewer->view().isFit());
    const int acrossAfter = viewer->pixelAt(pos + QPoint(60, 0)).x() - pixel.x();
    QVERIFY2(acrossAfter < acrossBefore, qPrintable(QStringLiteral("%1 %2").arg(acrossBefore).arg(acrossAfter)));
    // The widget point shows that pixel, and the read-out names it.
    const QImage shown = viewer->grab().toImage();
    QCOMPARE(shown.pixel(pos), viewer->picture().pixel(pixel));
    // One pixel aside and back, so that a move really arrives at the point where the mouse may
    // already be.
    QTest::mouseMove(viewer.data(), pos + QPoint(1, 0));
    QTest::mouseMove(viewer.data(), pos);
    QCOMPARE(cursor.last().at(0).toPoint(), pixel);

    viewer->actions()->fitToWindow->trigger();
    QVERIFY(viewer->view().isFit());
    QCOMPARE(viewer->pictureRect(), QRect(40, 0, 720, 540));
    // Zooming out never goes past the fitted view.
    wheel(pos, -3);
    QCOMPARE(viewer->pictureRect(), QRect(40, 0, 720, 540));
    // Actual pixels: one picture pixel per device pixel, 32 x 24 at ratio 1.
    viewer->actions()->actualPixels->trigger();
    QCOMPARE(viewer->view().pictureRect().size(), QSizeF(W, H) / viewer->devicePixelRatioF());
}

void TestImageViewer::toolsWorkWhenZoomed()
{
    wheel(at(QPoint(16, 12)), 3);
    // Fitted, the scale is 22.5, so anything above 30 proves that the three notches took effect
    // before the tools are tried.
    QVERIFY2(viewer->view().scale() > 30, qPrintable(QString::number(viewer->view().scale())));
    drawShape(ToolRectangle, QPoint(12, 9), QPoint(18, 14));
    SelParam *param = paramOf(lastShape());
    QVERIFY(param);
    // Columns 12 to 18 and rows 9 to 14, 7 x 6 = 42 pixels, the same as they would be without
    // zoom.
    const Stats expected = statsWhere([](int x, int y) { return x >= 12 && x <= 18 && y >= 9 && y <= 14; });
    QCOMPARE(param->count, expected.count);
    QVERIFY(near(param->avg, expected.avg));
    QObject *rect = lastShape();
    drawShape(ToolDot, QPoint(20, 10), QPoint(20, 10));
    viewer->setTool(ToolSelect);
    QTest::mouseClick(viewer.data(), Qt::LeftButton, {}, at(QPoint(14, 11)));
    QCOMPARE(viewer->selectedShapeObject(), rect);
    // A dot on a pixel scrolled out of view cannot be drawn there.
    viewer->setTool(ToolDot);
    const int before = viewer->shapes().size();
    QVERIFY(!viewer->viewArea().contains(at(QPoint(1, 1))));
    QCOMPARE(viewer->shapes().size(), before);
}

void TestImageViewer::panWithMiddleButtonSpaceAndKeys()
{
    // Taken before zooming. The wheel keeps the pixel under it in place, so the point stays over
    // the picture afterwards.
    const QPoint centre = at(QPoint(16, 12));
    wheel(centre, 3);
    // The view's rectangle in fractions of a pixel; rounded to whole pixels it could hide a small
    // drift.
    const QRectF start = viewer->view().pictureRect();

    QTest::mousePress(viewer.data(), Qt::MiddleButton, {}, centre);
    QTest::mouseMove(viewer.data(), centre + QPoint(-100, -50));
    QTest::mouseRelease(viewer.data(), Qt::MiddleButton, {}, centre + QPoint(-100, -50));
    // The picture follows the mouse one to one, without any scaling by the zoom.
    QCOMPARE(viewer->view().pictureRect(), start.translated(-100, -50));

    // Left button with Space held pans and draws nothing.
    viewer->setFocus();
    QTest::keyPress(viewer.data(), Qt::Key_Space);
    QTest::mousePress(viewer.data(), Qt::LeftButton, {}, centre);
    QTest::mouseMove(viewer.data(), centre + QPoint(100, 50));
    QTest::mouseRelease(viewer.data(), Qt::LeftButton, {}, centre + QPoint(100, 50));
    QTest::keyRelease(viewer.data(), Qt::Key_Space);
    // The second drag goes back by the same amount, so the picture must be exactly where it
    // started.
    QCOMPARE(viewer->view().pictureRect(), start);
    QVERIFY(viewer->shapes().isEmpty());

    // Keys scroll as a scroll bar's would.
    QTest::keyClick(viewer.data(), Qt::Key_Right);
    // Right moves the view to the right by 80 widget pixels, so the picture itself goes left.
    QCOMPARE(viewer->view().pictureRect(), start.translated(-80, 0));
    // Scrolled to an end, the picture leaves no more room than fitted.
    QTest::keyClick(viewer.data(), Qt::Key_Home);
    QCOMPARE(viewer->view().pictureRect().topLeft(), QPointF(40, 0));
    QTest::keyClick(viewer.data(), Qt::Key_End);
    // 760 is 40 + 720 and 540 the viewer's height, the far corner of the fitted picture: a zoomed
    // picture keeps the margins it has when fitted.
    QCOMPARE(viewer->view().pictureRect().bottomRight(), QPointF(760, 540));
    QCOMPARE(viewer->pixelAt(QPoint(759, 539)), QPoint(W - 1, H - 1));
    viewer->fitToWindow();
    QTest::keyClick(viewer.data(), Qt::Key_Right);
    // While the picture is fitted there is nowhere to scroll to, and the key changes nothing.
    QCOMPARE(viewer->pictureRect(), QRect(40, 0, 720, 540));
}

void TestImageViewer::undoRedoSequences_data()
{
    // `steps` is a small script that the test below plays, and `table` is what the shape table
    // must hold at its end, row by row.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("table");

    QTest::newRow("draw, undo") << QStringList{"dot", "undo"} << QStringList();
    QTest::newRow("draw, undo, redo") << QStringList{"dot", "undo", "redo"} << QStringList{"S1 Dot"};
    QTest::newRow("two drawn, one undone") << QStringList{"dot", "rect", "undo"} << QStringList{"S1 Dot"};
    QTest::newRow("both undone and redone") << QStringList{"dot", "rect", "undo", "undo", "redo", "redo"}
                                            << QStringList{"S1 Dot", "S2 Rectangle"};
    QTest::newRow("erased, undone") << QStringList{"dot", "rect", "erase", "undo"}
                                    << QStringList{"S1 Dot", "S2 Rectangle"};
    // A shape brought back is reported like a new one and lands in the last row, but it keeps its
    // name, so S1 stands below S2.
    QTest::newRow("first erased, undone") << QStringList{"dot", "rect", "select first", "erase", "undo"}
                                          << QStringList{"S2 Rectangle", "S1 Dot"};
    QTest::newRow("erased, undone, redone") << QStringList{"dot", "rect", "erase", "undo", "redo"}
                                            << QStringList{"S1 Dot"};
    QTest::newRow("remove all, undo") << QStringList{"dot", "line", "all", "undo"}
                                      << QStringList{"S1 Dot", "S2 Line"};
    QTest::newRow("remove all, undo, redo") << QStringList{"dot", "line", "all", "undo", "redo"} << QStringList();
    // The line is the third shape drawn and gets S3, although S2 is off show. The drawing has
    // dropped what could be redone, so the final redo does nothing.
    QTest::newRow("a new drawing drops the redo") << QStringList{"dot", "rect", "undo", "line", "redo"}
                                                  << QStringList{"S1 Dot", "S3 Line"};
    QTest::newRow("undo with nothing to undo") << QStringList{"undo", "redo", "dot"} << QStringList{"S1 Dot"};
}

void TestImageViewer::undoRedoSequences()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, table);

    // The shape table as the window keeps it: a report for the last row's
    // shape updates it, any other appends a row named S<n> unless the
    // shape already carries a name; a removal drops the shape's row.
    struct Row { QObject *shape; SelParam *param; };
    QList<Row> rows;
    int counter = 0;
    connect(viewer.data(), &ImageViewer::shapeParamUpdate, this, [&](QObject *shape, SelParam *param) {
        // Only the last row is compared, as a shape being drawn is always the newest one. A report
        // for any other shape adds a row, which is why a shape brought back ends up at the bottom.
        if (!rows.isEmpty() && rows.last().shape == shape) {
            rows.last().param = param;
            return;
        }
        ++counter;
        // A name already given is left alone although the counter goes on. After an undo and a
        // redo the dot is still S1, while the next new shape skips a number.
        if (shape->property("name").toString().isEmpty())
            shape->setProperty("name", QStringLiteral("S%1").arg(counter));
        rows.append({shape, param});
    });
    connect(viewer.data(), &ImageViewer::removedShape, this, [&](const QObject *shape) {
        // Not finding the shape is a normal case: for "all" the rows are cleared before the viewer
        // reports its removals.
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).shape == shape) {
                rows.removeAt(i);
                return;
            }
        }
    });
    // What each shape measured when it was drawn.
    QHash<QObject *, QPair<double, int>> measured;
    for (const QString &step : steps) {
        if (step == QLatin1String("dot"))
            drawShape(ToolDot, Hottest, Hottest);
        else if (step == QLatin1String("rect"))
            drawShape(ToolRectangle, QPoint(2, 3), QPoint(9, 8));
        else if (step == QLatin1String("line"))
            drawShape(ToolLine, QPoint(1, 20), QPoint(25, 20));
        else if (step == QLatin1String("undo"))
            viewer->actions()->undo->trigger();
        else if (step == QLatin1String("redo"))
            viewer->actions()->redo->trigger();
        else if (step == QLatin1String("erase"))
            viewer->removeSelectedShape();
        else if (step == QLatin1String("select first"))
            QVERIFY(viewer->selectShape(viewer->shapes().first()));
        else if (step == QLatin1String("all")) {
            rows.clear();   // the window empties its table first
            viewer->removeAllShapes();
        }
        for (QObject *s : viewer->shapes()) {
            // Only the first sight of a shape is noted, so later steps cannot overwrite the
            // figures that a redo has to bring back.
            if (!measured.contains(s))
                measured.insert(s, qMakePair(paramOf(s)->avg, paramOf(s)->count));
        }
    }

    QStringList shown;
    for (const Row &row : rows)
        shown.append(row.shape->property("name").toString() + QLatin1Char(' ') + row.shape->metaObject()->className());
    QCOMPARE(shown, table);
    // The table and the viewer agree, and a shape brought back measures
    // what it measured when drawn.
    QCOMPARE(rows.size(), viewer->shapes().size());
    for (const Row &row : rows) {
        QVERIFY(viewer->shapes().contains(row.shape));
        QCOMPARE(row.param, paramOf(row.shape));
        QCOMPARE(row.param->avg, measured.value(row.shape).first);
        QCOMPARE(row.param->count, measured.value(row.shape).second);
    }
}

void TestImageViewer::undoOfAMoveIsOneStep()
{
    drawShape(ToolRectangle, QPoint(10, 10), QPoint(15, 14));
    QObject *rect = lastShape();
    SelParam *param = paramOf(rect);
    const double avgBefore = param->avg;
    // Drawing has already added a step, so the count is compared with this one and not with zero.
    const int steps = viewer->undoStack()->count();
    viewer->setTool(ToolSelect);
    press(QPoint(12, 12));
    moveTo(QPoint(13, 12));
    moveTo(QPoint(14, 13));
    // Three moves with different targets, 4 columns and 3 rows in all. If each became a step of
    // its own, one undo would take the shape back only to (14, 13).
    moveTo(QPoint(16, 15));
    release(QPoint(16, 15));
    QCOMPARE(viewer->undoStack()->count(), steps + 1);
    const double avgMoved = param->avg;
    // Makes sure that the move has changed the figure, as otherwise the checks after undo and redo
    // would prove nothing.
    QVERIFY(avgMoved != avgBefore);

    QSignalSpy params(viewer.data(), SIGNAL(shapeParamUpdate(QObject*,SelParam*)));
    viewer->actions()->undo->trigger();
    // The undo reports the shape once, with the record it had before, so the table's row is
    // brought up to date without a new one.
    QCOMPARE(params.count(), 1);
    QCOMPARE(params.at(0).at(0).value<QObject *>(), rect);
    QCOMPARE(param->avg, avgBefore);
    const Stats expected = statsWhere([](int x, int y) { return x >= 10 && x <= 15 && y >= 10 && y <= 14; });
    QVERIFY(near(param->avg, expected.avg));
    viewer->actions()->redo->trigger();
    QCOMPARE(param->avg, avgMoved);
    // A click that moves nothing adds no step.
    press(QPoint(14, 14));
    // After the redo the rectangle covers columns 14 to 19 and rows 13 to 17, so this click does
    // hit it.
    release(QPoint(14, 14));
    QCOMPARE(viewer->undoStack()->count(), steps + 1);
}

void TestImageViewer::undoOnKeys()
{
    window->activateWindow();
    // Qt passes shortcuts only to a widget in the active window, so the test waits until the
    // window is active before it sends keys.
    QVERIFY(QTest::qWaitForWindowActive(window.data()));
    viewer->setFocus();
    QSignalSpy removed(viewer.data(), SIGNAL(removedShape(const QObject*)));
    QSignalSpy params(viewer.data(), SIGNAL(shapeParamUpdate(QObject*,SelParam*)));
    drawShape(ToolDot, Hottest, Hottest);
    QObject *dot = lastShape();
    // Named as the main window would do it, to see below that the name survives the undo and the
    // redo.
    dot->setProperty("name", QStringLiteral("S1"));
    // The platform's own first binding is used here. Ctrl+Z is sent by itself further down, for
    // the platforms where it is not the first.
    QTest::keySequence(viewer.data(), QKeySequence::keyBindings(QKeySequence::Undo).first());
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).value<const QObject *>(), dot);
    QVERIFY(viewer->shapes().isEmpty());
    QTest::keySequence(viewer.data(), QKeySequence::keyBindings(QKeySequence::Redo).first());
    QCOMPARE(viewer->shapes(), QList<QObject *>{dot});
    // The very same object comes back and not a copy, so pointers held by listeners stay good.
    QCOMPARE(params.last().at(0).value<QObject *>(), dot);
    QCOMPARE(params.last().at(1).value<SelParam *>()->high, 50.0);
    QCOMPARE(dot->property("name").toString(), QStringLiteral("S1"));
    QTest::keyClick(viewer.data(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(removed.count(), 2);
    QVERIFY(viewer->shapes().isEmpty());

    // Delete takes the selected shape.
    drawShape(ToolDot, Coldest, Coldest);
    QTest::keyClick(viewer.data(), Qt::Key_Delete);
    QVERIFY(viewer->shapes().isEmpty());

    // Zoom keys and the fitted view; Ctrl+= zooms in as Ctrl++ does.
    QTest::keySequence(viewer.data(), QKeySequence::keyBindings(QKeySequence::ZoomIn).first());
    QVERIFY(!viewer->view().isFit());
    QTest::keyClick(viewer.data(), Qt::Key_0, Qt::ControlModifier);
    QVERIFY(viewer->view().isFit());
    QTest::keyClick(viewer.data(), Qt::Key_Equal, Qt::ControlModifier);
    QVERIFY(!viewer->view().isFit());
}

// Once a shape is drawn it is selected; Escape lets go of it, and the spots
// and both panels describe the whole photo again, each saying so.
void TestImageViewer::escapeLetsGoOfTheShape()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.data()));
    viewer->setFocus();
    // Both panels and the spots are switched on before anything is drawn, so each has to follow
    // the selection from one shape to the next.
    viewer->actions()->histogram->trigger();
    viewer->actions()->lineProfile->trigger();
    viewer->actions()->hotColdSpots->trigger();
    HistogramPlot *histogram = viewer->histogramPlot();
    QCOMPARE(histogram->title(), QStringLiteral("Whole photo"));
    QCOMPARE(viewer->regionName(), QStringLiteral("Whole photo"));

    drawShape(ToolLine, QPoint(2, 5), QPoint(12, 5));
    lastShape()->setProperty("name", QStringLiteral("S1"));
    QCOMPARE(viewer->profilePlot()->title(), QStringLiteral("S1"));
    drawShape(ToolRectangle, QPoint(2, 2), QPoint(9, 8));
    QObject *rectangle = lastShape();
    rectangle->setProperty("name", QStringLiteral("S2"));
    QCOMPARE(viewer->selectedShapeObject(), rectangle);
    QCOMPARE(histogram->title(), QStringLiteral("S2"));
    // Columns 2 to 9 and rows 2 to 8, both ends included, make 8 x 7 = 56 pixels.
    QCOMPARE(histogram->histogram().count, 8 * 7);
    QVERIFY(QRect(2, 2, 8, 7).contains(viewer->hotColdSpots().hot));
    // Taken while the rectangle is selected, to show later that letting go can be seen on the view
    // as well.
    const QImage onShape = viewer->grab().toImage();

    // Escape during a drawing breaks the drawing off, and only that.
    viewer->setTool(ToolCircle);
    press(QPoint(20, 12));
    moveTo(QPoint(23, 12));
    // The button is still held here, so Escape belongs to the unfinished circle; the release that
    // follows must not finish it either.
    QTest::keyClick(viewer.data(), Qt::Key_Escape);
    QCOMPARE(viewer->shapes().size(), 2);
    release(QPoint(23, 12));
    // Selected again by a call, so that the next Escape starts from a known shape whatever the
    // broken drawing did to the selection.
    QVERIFY(viewer->selectShape(rectangle));

    QSignalSpy selected(viewer.data(), SIGNAL(selectedShape(const QObject*)));
    QTest::keyClick(viewer.data(), Qt::Key_Escape);
    QCOMPARE(viewer->selectedShapeObject(), nullptr);
    QCOMPARE(selected.count(), 1);
    // Letting go is signalled with a null shape, so the table can drop its marked row.
    QCOMPARE(selected.at(0).at(0).value<const QObject *>(), nullptr);
    QCOMPARE(viewer->hotColdSpots().hot, Hottest);
    QCOMPARE(viewer->hotColdSpots().cold, Coldest);
    QCOMPARE(histogram->histogram().count, W * H);
    QCOMPARE(histogram->title(), QStringLiteral("Whole photo"));
    QCOMPARE(viewer->regionName(), QStringLiteral("Whole photo"));
    // The profile still shows the last line, by its name.
    QCOMPARE(viewer->profilePlot()->title(), QStringLiteral("S1"));
    QVERIFY(viewer->grab().toImage() != onShape);
    // Nothing selected, Escape again changes nothing.
    QTest::keyClick(viewer.data(), Qt::Key_Escape);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(viewer->shapes().size(), 2);
}

void TestImageViewer::anotherPhotoEmptiesTheUndoStack()
{
    drawShape(ToolDot, Hottest, Hottest);
    drawShape(ToolDot, Coldest, Coldest);
    // Two drawings and one removal are on the stack now, so there are drawn shapes as well as one
    // that lives only for Undo.
    viewer->removeSelectedShape();
    QVERIFY(viewer->actions()->undo->isEnabled());
    FakeImageFile other;
    fillRecord(other);
    viewer->setImageFile(&other);
    QCOMPARE(viewer->undoStack()->count(), 0);
    QVERIFY(!viewer->actions()->undo->isEnabled());
    QVERIFY(!viewer->actions()->redo->isEnabled());
    QSignalSpy params(viewer.data(), SIGNAL(shapeParamUpdate(QObject*,SelParam*)));
    viewer->actions()->undo->trigger();
    // Triggered although it is disabled: no step of the old photo may reach the new one, whose
    // viewer no longer has those shapes.
    QCOMPARE(params.count(), 0);
    QVERIFY(viewer->shapes().isEmpty());
    viewer->setImageFile(nullptr);
}

void TestImageViewer::undoneShapesAreNotKept()
{
    // A photo with bytes has a key in the store of kept shapes.
    FakeImageFile photo;
    fillRecord(photo);
    // The time makes the bytes, and with them the key, new in each run, so the store starts
    // without shapes for this photo.
    photo.record.raw = QByteArray("undo test photo ") + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    const QByteArray key = ShapeStore::keyOf(photo.record.raw);
    viewer->setImageFile(&photo);
    const auto kept = [&key] {
        QStringList names;
        // A store object of its own for every look, so the names are what has been kept and not
        // what the viewer has in mind.
        for (const KeptShape &k : ShapeStore().shapes(key))
            names.append(k.name);
        return names;
    };
    connect(viewer.data(), &ImageViewer::shapeParamUpdate, this, [](QObject *shape, SelParam *) {
        // Stands for the main window, which names shapes as it hears of them. Every report comes
        // through here, so only a shape without a name gets one.
        if (shape->property("name").toString().isEmpty())
            shape->setProperty("name", QStringLiteral("S%1").arg(shape->parent()->children().size()));
    });
    drawShape(ToolDot, Hottest, Hottest);
    const QString name = lastShape()->property("name").toString();
    drawShape(ToolRectangle, QPoint(2, 2), QPoint(6, 6));
    // Both shapes are kept right after drawing, with no step such as saving or closing in between.
    QCOMPARE(kept().size(), 2);
    viewer->actions()->undo->trigger();
    QCOMPARE(kept(), QStringList{name});
    viewer->actions()->undo->trigger();
    QCOMPARE(kept(), QStringList());
    viewer->actions()->redo->trigger();
    QCOMPARE(kept(), QStringList{name});
    viewer->removeAllShapes();
    QCOMPARE(kept(), QStringList());
    viewer->actions()->undo->trigger();
    // One step back from Remove All restores what was on show before it, which is the dot alone:
    // the rectangle had been undone already.
    QCOMPARE(kept(), QStringList{name});
    // Opening the photo again brings back what was on show, and nothing to undo.
    viewer->setImageFile(&photo);
    // Opened anew, the shapes come from the store. The steps that led to them are gone, so Undo
    // has nothing to offer.
    QCOMPARE(viewer->shapes().size(), 1);
    QVERIFY(!viewer->actions()->undo->isEnabled());
    viewer->setImageFile(nullptr);
    // Leaves nothing behind under the key of this run.
    ShapeStore().setShapes(key, {});
}

// A store that cannot be written is told on the view, not in a dialog, until
// a later change is kept.
void TestImageViewer::unkeptShapesShowANotice()
{
    FakeImageFile photo;
    fillRecord(photo);
    photo.record.raw = QByteArray("notice test photo ") + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    const QByteArray key = ShapeStore::keyOf(photo.record.raw);
    const QString folder = ShapeStore::defaultFolder();
    const QString away = folder + QStringLiteral(".away");
    // The folder must exist before it can be moved aside. Moving it keeps the shapes in it, and
    // the path is free for the file that blocks it.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().rename(folder, away));
    {
        // A file where the store's folder should be.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    viewer->setImageFile(&photo);
    // Opening a photo writes nothing, so nothing has failed yet and there is nothing to tell.
    QCOMPARE(viewer->notice(), QString());
    drawShape(ToolDot, Hottest, Hottest);
    const QString notice = viewer->notice();
    QVERIFY2(notice.startsWith(QStringLiteral("Your shapes cannot be kept: ")), qPrintable(notice));
    QVERIFY2(notice.contains(QDir::toNativeSeparators(folder)), qPrintable(notice));
    drawShape(ToolDot, Coldest, Coldest);
    // A second failure repeats the same notice and does not pile up, and no message box has been
    // asked for either.
    QCOMPARE(viewer->notice(), notice);
    QVERIFY(viewer.data()->messages.isEmpty());

    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().rename(away, folder));
    drawShape(ToolRectangle, QPoint(2, 2), QPoint(6, 6));
    QCOMPARE(viewer->notice(), QString());
    // The two shapes that could not be kept are there too: each change writes all shapes of the
    // photo and not just the new one.
    QCOMPARE(ShapeStore().shapes(key).size(), 3);
    viewer->setImageFile(nullptr);
    ShapeStore().setShapes(key, {});
}

void TestImageViewer::hotAndColdSpots()
{
    const QImage plain = viewer->grab().toImage();
    const QImage plainSnapshot = viewer->snapshot().toImage();
    // The spots are worked out whether or not they are shown; the action only decides whether they
    // are drawn.
    ThermalStats::HotCold spots = viewer->hotColdSpots();
    QVERIFY(spots.valid);
    QCOMPARE(spots.hot, Hottest);
    QCOMPARE(spots.cold, Coldest);
    QCOMPARE(spots.high, 50.0);
    QCOMPARE(spots.low, 20.0);

    viewer->actions()->hotColdSpots->trigger();
    QVERIFY(viewer->grab().toImage() != plain);
    // The spots are part of the exported picture too, not just of the view.
    QVERIFY(viewer->snapshot().toImage() != plainSnapshot);

    // Within a selected shape: its own hottest and coldest pixel.
    drawShape(ToolRectangle, QPoint(2, 2), QPoint(9, 8));
    spots = viewer->hotColdSpots();
    const Stats inside = statsWhere([](int x, int y) { return x >= 2 && x <= 9 && y >= 2 && y <= 8; });
    QCOMPARE(spots.high, inside.high);
    QCOMPARE(spots.low, inside.low);
    // Several pixels may share a sample within the rectangle, so the test asks for the temperature
    // at the spot instead of a fixed position.
    QCOMPARE(celsiusOf(sampleAt(spots.hot.x(), spots.hot.y())), inside.high);
    QVERIFY(QRect(2, 2, 8, 7).contains(spots.hot));
    QVERIFY(QRect(2, 2, 8, 7).contains(spots.cold));
    // In the unit shown.
    file->setUnit(1);
    QCOMPARE(viewer->hotColdSpots().high, statsWhere([](int x, int y) { return x >= 2 && x <= 9 && y >= 2 && y <= 8; }, true).high);
    viewer->actions()->hotColdSpots->trigger();
    QVERIFY(!viewer->actions()->hotColdSpots->isChecked());
}

void TestImageViewer::isotherm_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<QString>("words");

    // 45 °C corresponds to sample 212.5, and apart from the hottest pixel no sample goes beyond
    // 209, so exactly one pixel matches: 100 / 768 = 0.13, shown as 0.1 %.
    QTest::newRow("above 45 C") << 0 << int(ThermalStats::Isotherm::Above) << 45.0 << 0.0 << "above 45.0 ℃";
    QTest::newRow("below 25 C") << 0 << int(ThermalStats::Isotherm::Below) << 25.0 << 0.0 << "below 25.0 ℃";
    // The higher threshold is given first on purpose; the text and the match must put the two in
    // order themselves.
    QTest::newRow("between 30 and 40 C") << 0 << int(ThermalStats::Isotherm::Between) << 40.0 << 30.0
                                         << "between 30.0 ℃ and 40.0 ℃";
    QTest::newRow("above 113 F") << 1 << int(ThermalStats::Isotherm::Above) << 113.0 << 0.0 << "above 113.0 ℉";
}

void TestImageViewer::isotherm()
{
    QFETCH(int, unit);
    QFETCH(int, mode);
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(QString, words);
    file->setUnit(unit);
    const QImage plain = viewer->grab().toImage();
    // Nothing in the photo comes near magenta, so every such pixel counted later has been painted
    // by the isotherm.
    QCOMPARE(countColour(plain, Magenta, 10), 0);

    ThermalStats::Isotherm iso;
    iso.mode = ThermalStats::Isotherm::Mode(mode);
    iso.first = first;
    iso.second = second;
    viewer->setIsotherm(true, iso, Magenta);
    int matching = 0;
    int matchingBelowLegend = 0;   // rows 2 and on, clear of the share's plate
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const double v = unit ? fahrenheitOf(sampleAt(x, y)) : celsiusOf(sampleAt(x, y));
            // The thresholds belong to the matching side, and the 1e-9 keeps a pixel exactly on
            // one from being lost to rounding.
            const bool hit = mode == ThermalStats::Isotherm::Above ? v >= first - 1e-9
                           : mode == ThermalStats::Isotherm::Below ? v <= first + 1e-9
                           : v >= qMin(first, second) && v <= qMax(first, second);
            matching += hit;
            matchingBelowLegend += hit && y >= 2;
        }
    }
    QVERIFY(matching > 0 && matching < W * H);
    const QString percent = QString::number(100.0 * matching / (W * H), 'f', 1);
    QCOMPARE(viewer->isothermText(), percent + QStringLiteral(" % ") + words);
    // The matching pixels are painted: each a block of 22.5 x 22.5.
    const int painted = countColour(viewer->grab().toImage().copy(40, 45, 720, 495), Magenta, 10);
    // A block is 506.25 widget pixels on average, but whole pixels have to be shared out between
    // neighbours, so about a tenth may be off for each matching pixel.
    QVERIFY2(qAbs(painted - matchingBelowLegend * 22.5 * 22.5) < matchingBelowLegend * 50,
             qPrintable(QString::number(painted)));

    // The other unit: the same pixels, the thresholds converted.
    file->setUnit(unit ? 0 : 1);
    QVERIFY(viewer->isothermText().startsWith(percent + QStringLiteral(" % ")));
    QVERIFY(viewer->isothermText().endsWith(unit ? QStringLiteral("℃") : QStringLiteral("℉")));
    QCOMPARE(countColour(viewer->grab().toImage().copy(40, 45, 720, 495), Magenta, 10), painted);

    // Off: the picture as before.
    viewer->setIsotherm(false, viewer->isotherm(), Magenta);
    // The unit goes back as well, because the picture to compare with was taken in the first one.
    file->setUnit(unit);
    QVERIFY(viewer->isothermText().isEmpty());
    QCOMPARE(viewer->grab().toImage(), plain);
}

void TestImageViewer::isothermDialogKeepsTheThresholds_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<double>("low");    // the plate's range
    QTest::addColumn<double>("high");

    // low and high are the range of the photo the dialog opens for. The thresholds may come from
    // another photo and lie far outside it.
    QTest::newRow("inside the range") << int(ThermalStats::Isotherm::Above) << 45.0 << 0.0 << 20.0 << 50.0;
    // Set on a hot switchboard, shown on a cool wall.
    QTest::newRow("far above the range, F") << int(ThermalStats::Isotherm::Above) << 248.0 << 0.0 << 50.0 << 77.0;
    QTest::newRow("far below the range") << int(ThermalStats::Isotherm::Below) << -40.0 << 0.0 << 150.0 << 300.0;
    QTest::newRow("between, around the range") << int(ThermalStats::Isotherm::Between) << -90.0 << 250.0 << 20.0
                                               << 30.0;
}

void TestImageViewer::isothermDialogKeepsTheThresholds()
{
    // OK without a change leaves the thresholds in force as they were.
    QFETCH(int, mode);
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(double, low);
    QFETCH(double, high);
    ThermalStats::Isotherm iso;
    iso.mode = ThermalStats::Isotherm::Mode(mode);
    iso.first = first;
    iso.second = second;
    IsothermDialog dialog;
    dialog.setIsotherm(iso, Magenta, true, QStringLiteral("℉"), low, high);
    // Compared exactly and not within a bound: a value cut to the range or rounded for display
    // would change the thresholds each time the dialog is confirmed.
    QCOMPARE(dialog.isotherm().mode, iso.mode);
    QCOMPARE(dialog.isotherm().first, first);
    QCOMPARE(dialog.isotherm().second, second);
}

void TestImageViewer::isothermProposedWithinThePhotosRange_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("emissivity");   // the photo's; empty: the camera's 0.95
    QTest::newRow("the camera's, C") << 0 << QString();
    QTest::newRow("the camera's, F") << 1 << QString();
    QTest::newRow("emissivity 0.5, C") << 0 << QStringLiteral("0.5");
    QTest::newRow("emissivity 0.5, F") << 1 << QStringLiteral("0.5");
}

void TestImageViewer::isothermProposedWithinThePhotosRange()
{
    // The isotherm is a figure of the whole photo: until the user chooses,
    // it is proposed three quarters up the photo's range under the photo's
    // parameters, in the unit shown.
    QFETCH(int, unit);
    QFETCH(QString, emissivity);
    file->setUnit(unit);
    ObjectParameters p;   // 0.95 and 20 °C, the camera's
    if (!emissivity.isEmpty()) {
        // The scripted viewer answers the parameter dialog with this text; an empty refusal
        // afterwards means that it was accepted.
        viewer->emissivity = emissivity;
        viewer->actions()->objectParameters->trigger();
        QVERIFY2(viewer->refusal.isEmpty(), qPrintable(viewer->refusal));
        p.emissivity = emissivity.toDouble();
    }
    // The photo was taken with 0.95. With that emissivity the correction changes nothing, while at
    // 0.5 the same radiation means a much hotter object.
    const double lowC = ObjectCorrection::correctedCelsius(celsiusOf(0), 0.95, p);
    const double highC = ObjectCorrection::correctedCelsius(celsiusOf(255), 0.95, p);
    // Makes sure that the correction really moves the range in the rows with another emissivity;
    // otherwise they would repeat the plain ones.
    QVERIFY(emissivity.isEmpty() ? highC == 50.0 : highC > 65.0);
    viewer->editIsotherm();
    QCOMPARE(viewer->isothermDialogs, 1);
    const ThermalStats::Isotherm offered = viewer->offeredIsotherm;
    // For 20 to 50 °C this is 20 + 0.75 * 30 = 42.5 °C, or 108.5 °F. The proposal is worked out in
    // Celsius and converted last.
    const double first = ThermalPicture::inUnit(lowC + 0.75 * (highC - lowC), unit != 0);
    // Corrected temperatures are solved to a thousandth of a kelvin.
    const double tolerance = emissivity.isEmpty() ? 1e-9 : 0.002 * 1.8;
    QVERIFY2(qAbs(offered.first - first) < tolerance,
             qPrintable(QStringLiteral("%1, not %2").arg(offered.first).arg(first)));
    // The second threshold is offered at the top of the range, so a choice of "between" starts
    // with the warmest quarter.
    QVERIFY(qAbs(offered.second - ThermalPicture::inUnit(highC, unit != 0)) < tolerance);
    if (emissivity.isEmpty())
        QVERIFY(near(offered.first, unit ? 108.5 : 42.5));

    // Thresholds the user chose stay, whatever the parameters become.
    ThermalStats::Isotherm chosen;
    chosen.first = unit ? 95.0 : 35.0;
    // Switched off, but the thresholds are stored all the same and count as chosen from now on.
    viewer->setIsotherm(false, chosen, Magenta);
    viewer->emissivity = QStringLiteral("0.6");
    viewer->actions()->objectParameters->trigger();
    viewer->editIsotherm();
    QCOMPARE(viewer->isothermDialogs, 2);
    // Unchanged after another emissivity, which would have moved a proposal.
    QVERIFY(near(viewer->offeredIsotherm.first, chosen.first));
}

void TestImageViewer::lineProfile()
{
    viewer->actions()->lineProfile->trigger();
    ProfilePlot *plot = viewer->profilePlot();
    QVERIFY(plot->isVisible());
    // No line has been drawn yet, so the plot is empty and says so with a hint instead of showing
    // bare axes.
    QVERIFY(plot->values().isEmpty());
    QVERIFY(!plot->hint().isEmpty());
    // The panel takes its room under the picture.
    QVERIFY(viewer->viewArea().height() < 540);
    // The picture is fitted anew into the room that is left, so the panel does not cover any of
    // it.
    QVERIFY(viewer->viewArea().contains(viewer->pictureRect()));

    drawShape(ToolLine, QPoint(2, 5), QPoint(12, 5));
    QObject *across = lastShape();
    across->setProperty("name", QStringLiteral("S1"));
    QCOMPARE(plot->values(), lineValues(QPoint(2, 5), QPoint(12, 5)));
    // The plot names its line and marks the distance along it in pixels.
    QCOMPARE(plot->title(), QStringLiteral("S1"));
    QCOMPARE(plot->distances().first(), 0.0);
    // Eleven pixels from column 2 to 12, but ten steps between the first and the last, so the
    // distance ends at 10.
    QCOMPARE(plot->distances().last(), 10.0);
    QCOMPARE(plot->distanceTicks(), QVector<double>({0, 2, 4, 6, 8, 10}));
    drawShape(ToolLine, QPoint(20, 20), QPoint(20, 3));   // up through the hottest pixel
    QCOMPARE(plot->values(), lineValues(QPoint(20, 20), QPoint(20, 3)));
    // The values run in the direction of drawing: from row 20 upwards, row 5 with the hottest
    // pixel is number 15.
    QCOMPARE(plot->values().at(15), 50.0);
    // The pixel under the mouse is marked along the line.
    moveTo(QPoint(20, 10));
    QCOMPARE(plot->marker(), 10);

    // The selected line wins over the last drawn; a drag is followed live.
    viewer->setTool(ToolSelect);
    // The press selects the first line, so the plot goes back to it although another was drawn
    // later.
    press(QPoint(7, 5));
    QCOMPARE(viewer->selectedShapeObject(), across);
    QCOMPARE(plot->values(), lineValues(QPoint(2, 5), QPoint(12, 5)));
    moveTo(QPoint(7, 9));
    // Four rows further down while the button is still held, so the plot follows each move and
    // does not wait for the release.
    QCOMPARE(plot->values(), lineValues(QPoint(2, 9), QPoint(12, 9)));
    release(QPoint(7, 9));
    // In the unit shown.
    file->setUnit(1);
    QCOMPARE(plot->values().first(), fahrenheitOf(sampleAt(2, 9)));

    viewer->actions()->lineProfile->trigger();
    QVERIFY(!plot->isVisible());
    // The room returns to the picture, which is fitted at its old size and place again.
    QCOMPARE(viewer->pictureRect(), QRect(40, 0, 720, 540));
}

void TestImageViewer::histogramPanel()
{
    viewer->actions()->histogram->trigger();
    HistogramPlot *plot = viewer->histogramPlot();
    QVERIFY(plot->isVisible());
    QVector<double> all;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            all.append(celsiusOf(sampleAt(x, y)));
    double sum = 0;
    for (double v : all)
        sum += v;
    // Sorted only now; the mean above does not depend on the order, but the median below does.
    std::sort(all.begin(), all.end());
    const ThermalStats::Histogram &h = plot->histogram();
    QCOMPARE(h.count, W * H);
    QVERIFY(near(h.mean, sum / all.size()));
    // 768 is an even number, so the median is the mean of the two middle values, the 384th and the
    // 385th.
    QCOMPARE(h.median, (all.at(all.size() / 2 - 1) + all.at(all.size() / 2)) / 2);
    QCOMPARE(h.low, 20.0);
    QCOMPARE(h.high, 50.0);
    QVERIFY(plot->figures().first().contains(QLocale().toString(h.mean, 'f', 1)));

    // The figures follow the unit, each with its sign: a spread in Fahrenheit
    // is 1.8 times the spread in Celsius, with no 32 added.
    const ThermalStats::Histogram c = h;
    QCOMPARE(plot->figures().at(2), QStringLiteral("Std. deviation %1 ℃").arg(QLocale().toString(c.deviation, 'f', 2)));
    file->setUnit(1);
    const ThermalStats::Histogram &f = plot->histogram();
    QVERIFY(near(f.mean, c.mean * 1.8 + 32));
    // A deviation is a difference between temperatures, so the 32 cancels out and only the factor
    // remains.
    QVERIFY(near(f.deviation, c.deviation * 1.8));
    QCOMPARE(plot->figures().at(0), QStringLiteral("Mean %1 ℉").arg(QLocale().toString(f.mean, 'f', 1)));
    QCOMPARE(plot->figures().at(2), QStringLiteral("Std. deviation %1 ℉").arg(QLocale().toString(f.deviation, 'f', 2)));
    file->setUnit(0);

    // The selected shape's pixels only.
    drawShape(ToolRectangle, QPoint(2, 2), QPoint(9, 8));
    QCOMPARE(plot->histogram().count, 8 * 7);
    const Stats inside = statsWhere([](int x, int y) { return x >= 2 && x <= 9 && y >= 2 && y <= 8; });
    QVERIFY(near(plot->histogram().mean, inside.avg));
    QVERIFY(plot->grab().toImage() != QImage());
    viewer->actions()->histogram->trigger();
    QVERIFY(!plot->isVisible());
}

// A photo's temperatures come in levels, one per sample value: each bin
// holds the same number of levels, so no bin is empty only because no level
// falls into it (a comb), in either unit; the counts have an axis.
void TestImageViewer::histogramFollowsTheLevels_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("unit");
    // `first` is the lowest sample used and `levels` how many follow each other from there: 40
    // with 41 means samples 40 to 80.
    QTest::newRow("41 levels") << 40 << 41 << 0;
    QTest::newRow("41 levels in Fahrenheit") << 40 << 41 << 1;
    QTest::newRow("100 levels") << 100 << 100 << 0;
    QTest::newRow("100 levels in Fahrenheit") << 100 << 100 << 1;
    QTest::newRow("all 256 levels") << 0 << 256 << 0;
    QTest::newRow("3 levels") << 120 << 3 << 1;
}

void TestImageViewer::histogramFollowsTheLevels()
{
    QFETCH(int, first);
    QFETCH(int, levels);
    QFETCH(int, unit);
    FakeImageFile photo;
    fillRecord(photo, unit);
    ImageFileData &d = photo.record;
    for (int i = 0; i < W * H; ++i) {
        // The levels take turns over the 768 pixels, so even with 256 of them each occurs three
        // times and no level is left without a pixel.
        const int s = first + i % levels;
        d.samples[i] = char(s);
        // Samples and both temperature arrays are changed together, since the record must describe
        // one and the same photo in either unit.
        d.celsius[i] = celsiusOf(s);
        d.fahrenheit[i] = fahrenheitOf(s);
    }
    viewer->setImageFile(&photo);
    viewer->actions()->histogram->trigger();
    const ThermalStats::Histogram &h = viewer->histogramPlot()->histogram();
    QCOMPARE(h.count, W * H);
    QVERIFY(h.bins.size() <= 64);
    // Up to 64 levels can have a bin each. With 100, at least two have to share one to stay within
    // 64, and 256 need at least four; still, the plot must not get coarser than 32 bins when there
    // are levels enough.
    QVERIFY(h.bins.size() >= qMin(levels, 32));
    for (int i = 0; i < h.bins.size(); ++i)
        QVERIFY2(h.bins.at(i) > 0, qPrintable(QString("bin %1 of %2 is empty").arg(i).arg(h.bins.size())));
    // The bins' edges lie between the levels, around the lowest and highest.
    const double step = (unit ? 1.8 : 1.0) * 30.0 / 255;
    // The first edge lies half a step below the lowest level, so rounding can't push a level over
    // an edge into the next bin.
    QVERIFY(near(h.binLow, h.low - step / 2));
    const double levelsPerBin = h.binWidth / step;
    // Each bin must be a whole number of steps wide. With 1.5 levels to a bin, every other bin
    // would hold twice as much and draw a comb that is not in the photo.
    QVERIFY(qAbs(levelsPerBin - qRound(levelsPerBin)) < 1e-9);
    QVERIFY(h.binLow + h.bins.size() * h.binWidth >= h.high);

    const QVector<double> counts = viewer->histogramPlot()->countTicks();
    QVERIFY(counts.size() >= 2);
    QCOMPARE(counts.first(), 0.0);
    // The highest tick stays at or below the tallest bin, so the axis does not run out of the
    // plot.
    QVERIFY(counts.last() <= *std::max_element(h.bins.cbegin(), h.bins.cend()));
    viewer->setImageFile(nullptr);
}

void TestImageViewer::exportsStartInDocumentsOrHome()
{
    QTemporaryDir home;
    // Both variables are saved, since the place of the documents folder is taken from the home and
    // from a file in the configuration folder.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    // Asked before the folder is made and again after it: the answer must follow what exists and
    // not a name alone.
    const QString withoutDocuments = ImageViewer::saveFolder();
    QVERIFY(QDir(home.path()).mkdir("Documents"));
    const QString withDocuments = ImageViewer::saveFolder();
    // The environment belongs to the whole process, so it is restored before the comparisons; a
    // failing one leaves the function at once.
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(withoutDocuments, home.path());
    QCOMPARE(withDocuments, home.filePath("Documents"));
}

void TestImageViewer::copyPicture()
{
    drawShape(ToolDot, Hottest, Hottest);
    // Emptied first, so that the picture found below cannot be one from before.
    QApplication::clipboard()->clear();
    viewer->actions()->copyPicture->trigger();
    const QImage copied = QApplication::clipboard()->image();
    QVERIFY(!copied.isNull());
    // Both sides go to one format, as a picture may come back from the clipboard in another than
    // it went in.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), viewer->snapshot().toImage().convertToFormat(QImage::Format_RGB32));
    // The same whatever the zoom.
    wheel(at(QPoint(16, 12)), 4);
    // Four notches of zoom change the view and not the picture for the clipboard, which is drawn
    // from the photo at twice its size.
    QCOMPARE(viewer->snapshot().toImage().size(), copied.size());
}

void TestImageViewer::exportTemperaturesAndMeasurements()
{
    auto *tv = viewer.data();
    QTemporaryDir dir;
    drawShape(ToolDot, Hottest, Hottest);
    lastShape()->setProperty("name", QStringLiteral("S1"));

    // The scripted viewer answers the save dialog with this path and collects the messages it
    // would have shown.
    tv->savePath = dir.filePath(QStringLiteral("t.csv"));
    viewer->actions()->exportTemperatures->trigger();
    QCOMPARE(tv->messages, QStringList{"ok: Data export successful."});
    QFile csv(tv->savePath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    // One line for each photo row, and an empty piece after the last line end, which split()
    // returns as well.
    QCOMPARE(lines.size(), H + 1);   // a final line end
    QCOMPARE(lines.at(Hottest.y()).split(',').size(), W);
    QCOMPARE(lines.at(Hottest.y()).split(',').at(Hottest.x()), QByteArray("50.00"));

    tv->savePath = dir.filePath(QStringLiteral("m.csv"));
    viewer->actions()->exportMeasurements->trigger();
    QCOMPARE(tv->messages.last(), QStringLiteral("ok: Data export successful."));
    QFile table(tv->savePath);
    QVERIFY(table.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = table.readAll().trimmed().split('\n');
    // A heading and one row for the single shape.
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows.at(1).contains("S1"));
    QVERIFY(rows.at(1).contains("50.0"));

    // Into a folder that is not there: told, and nothing written.
    tv->savePath = dir.filePath(QStringLiteral("missing/t.csv"));
    viewer->actions()->exportTemperatures->trigger();
    QCOMPARE(tv->messages.last(), QStringLiteral("failed: Data export failed."));
    QVERIFY(!QFile::exists(tv->savePath));
    // Cancelled: nothing at all.
    tv->savePath.clear();
    // An empty path stands for a cancelled dialog. The number of messages is noted, as the list
    // still holds those from before.
    const int told = tv->messages.size();
    viewer->actions()->exportMeasurements->trigger();
    QCOMPARE(tv->messages.size(), told);
}

void TestImageViewer::exportsNeverWriteOverAPhoto_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("measurements");
    QTest::newRow("temperatures over a photo") << "IR_0001.bmp" << false;
    // The name itself looks harmless and only the link's target is a photo, so the suffix alone
    // cannot decide.
    QTest::newRow("measurements through a link to a photo") << "link.csv" << true;
    // No such file exists here. The suffix is enough to refuse it, in capitals too.
    QTest::newRow("a new name with a photo's suffix") << "new.JPG" << false;
}

void TestImageViewer::exportsNeverWriteOverAPhoto()
{
    // A name typed in the save dialog that is a photo's, or a link to one:
    // refused with a message, and the photo stays as it was.
    QFETCH(QString, name);
    QFETCH(bool, measurements);
    auto *tv = viewer.data();
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("IR_0001.bmp"));
    // Any content will do: the bytes are compared afterwards and need not be a real picture.
    const QByteArray bytes(4096, 'p');
    {
        QFile f(photo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QVERIFY(QFile::link(photo, dir.filePath(QStringLiteral("link.csv"))));
    drawShape(ToolDot, Hottest, Hottest);

    // The messages are cleared next, so that the single one expected comes from this export.
    tv->savePath = dir.filePath(name);
    tv->messages.clear();
    (measurements ? viewer->actions()->exportMeasurements : viewer->actions()->exportTemperatures)->trigger();
    QCOMPARE(tv->messages.size(), 1);
    QVERIFY2(tv->messages.first().startsWith(QStringLiteral("failed: ")), qPrintable(tv->messages.first()));
    QVERIFY(tv->messages.first().contains(QStringLiteral("Photos are never written over")));
    QFile f(photo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The photo is compared byte by byte, which would also show an export that failed only after
    // it had begun to write.
    QCOMPARE(f.readAll(), bytes);
    // Just the photo and the link: neither a new file nor a temporary one is left over, hidden
    // files included.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 2);
}

void TestImageViewer::germanTexts()
{
    QTranslator translator;
    QVERIFY2(translator.load(QStringLiteral(PYRELLE_GER_QM)), PYRELLE_GER_QM);
    qApp->installTranslator(&translator);
    QWidget host;
    // Made after the translator is installed, because the actions get their texts when they are
    // created.
    ViewerActions actions(&host);
    QStringList texts;
    for (QAction *a : actions.menuOrder())
        texts.append(a ? a->text() : QStringLiteral("|"));
    texts.append(actions.removeShape->text());
    texts.append(actions.shapeParameters->text());
    texts.append(actions.reference->text());
    // The entries of the View submenu are not part of menuOrder() and are added one by one, its
    // separator included.
    for (QAction *a : actions.view->menu()->actions())
        texts.append(a->isSeparator() ? QStringLiteral("|") : a->text());
    VisualPanel panel;
    texts.append(panel.resetButton()->text());
    qApp->removeTranslator(&translator);
    // Read after the translator has gone: the actions keep the words they were created with.
    for (QAction *a : actions.palettes->actions())
        texts.append(a->text());
    QCOMPARE(texts, QStringList({"Vergrößern", "Verkleinern", "An Fenster anpassen", "Originalpixel", "Palette", "|",
                                 "Rückgängig", "Wiederholen", "Notiz", "|", "Heiß- und Kaltpunkte", "Isotherme…",
                                 "Taupunkt", "Schimmelrisiko", "Dämmung", "Alarmgrenzen…", "Linienprofil", "Histogramm",
                                 "Ansicht", "Befunde", "Details", "Objektparameter…", "|", "Bild kopieren",
                                 "Temperaturen exportieren (CSV)…", "Messwerte exportieren (CSV)…",
                                 "Prüfbericht…", "Messung entfernen", "Messungsparameter…", "Referenz",
                                 "Wärmebild", "Sichtbild", "Überblendung", "Bild im Bild", "Kanten", "|",
                                 "Mehr Wärmebild", "Weniger Wärmebild", "Sichtbild ausrichten…",
                                 "Ausrichtung zurücksetzen", "Zurücksetzen",
                                 "Kamera", "Eisen", "Grau", "Regenbogen"}));
}


// "1 pixel", not "1 pixels": the count's plural form comes from the
// catalogue, the English one as well as the German.
void TestImageViewer::pixelCountsInTheirPluralForm_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("many");
    QTest::newRow("English") << QStringLiteral(PYRELLE_ENG_QM) << "1 pixel" << "768 pixels";
    QTest::newRow("German") << QStringLiteral(PYRELLE_GER_QM) << "1 Pixel" << "768 Pixel";
}

void TestImageViewer::pixelCountsInTheirPluralForm()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, one);
    QFETCH(QString, many);
    QTranslator translator;
    QVERIFY2(translator.load(catalogue), qPrintable(catalogue));
    qApp->installTranslator(&translator);
    // Opened after the catalogue is installed, so the figures are written with its plural forms.
    viewer->actions()->histogram->trigger();
    // The pixel count is the last of the figures. With nothing selected it covers the whole photo,
    // 32 * 24 = 768.
    const QString whole = viewer->histogramPlot()->figures().last();
    // A dot is selected once drawn and covers one pixel, which is the case for the singular.
    drawShape(ToolDot, Hottest, Hottest);
    const QString dot = viewer->histogramPlot()->figures().last();
    qApp->removeTranslator(&translator);
    QCOMPARE(whole, many);
    QCOMPARE(dot, one);
}

QTEST_MAIN(TestImageViewer)
#include "tst_imageviewer.moc"
