/*
 * Checks the Gradix colour scale by its geometry, its painted pixels and the signals that mouse
 * drags cause. Each test starts from the fixture of init(): a plate of 120 by 548 pixels in a
 * taller window, and a fake photo whose 256 palette colours all differ, so that a single pixel
 * tells which band was drawn. A test hands a photo to the plate with setImageFile() and compares
 * the result with numbers worked out for that size, where the bar starts at y 23 and has two rows
 * per colour. cleanup() deletes the window, which takes its children along.
 */
#include <QBitmap>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "arrowhandle.h"
#include "fakeimagefile.h"
#include "gradix.h"
#include "testutils.h"

using Range = QPair<int, int>;   // (minV, maxV) of one rangeChanged

namespace {

// The grey of tick marks and of label text; expectedText() draws with it as well.
const QColor Tick(80, 80, 80);

// Palette colour i is (i, 0, 255 - i): every band differs and none is light.
void fillRecord(ImageFileData &record, qint16 high = 500, qint16 low = 200)
{
    // Temperatures are in tenths of a degree: the default 500 and 200 make a scale from 50.0 at
    // the top to 20.0 at the bottom.
    record.highTemp = high;
    record.lowTemp = low;
    record.unitText = QStringLiteral("℃");
    record.paletteColors.clear();
    // Red and blue add up to 255 and green is 0 in each colour, by which barNeverVanishes()
    // recognises a pixel of the palette.
    for (int i = 0; i < 256; ++i)
        record.paletteColors.append(QColor(i, 0, 255 - i));
}

// Turns the recorded signals into a list that can be compared with a data row in one step, number
// and order included.
QList<Range> ranges(const QSignalSpy &spy)
{
    QList<Range> out;
    for (const QList<QVariant> &args : spy)
        out.append({args.at(0).toInt(), args.at(1).toInt()});
    return out;
}

// A point inside the arrow's opaque triangle, in handle coordinates.
QPoint opaquePoint()
{
    const QImage arrow = QImage(QStringLiteral(":/image/arrow-2.png")).convertToFormat(QImage::Format_ARGB32);
    const int y = arrow.height() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < arrow.width(); ++x) {
        // The limit of 200 leaves out the soft edges of the picture. The middle between the first
        // and the last such pixel is returned: a run from x 4 to 20 gives 12.
        if (qAlpha(arrow.pixel(x, y)) > 200) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return QPoint((first + last) / 2, y);
}

// What the text in `rect` of a white plate of `plateSize` should look like,
// cut to the part of `rect` inside the plate.
QImage expectedText(const QFont &font, const QSize &plateSize, const QRect &rect,
                    const QString &text, Qt::Alignment align)
{
    // The expected picture is drawn on the spot with the plate's own font, so the test follows the
    // fonts of the machine and needs no stored images. Painting on the full plate size puts the
    // text at the same coordinates as in the grab, cut at the same edges.
    QImage image(plateSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Tick);
    painter.drawText(rect, int(align), text);
    painter.end();
    return image.copy(rect & image.rect());
}

} // namespace

class tst_Gradix : public QObject
{
    Q_OBJECT

private slots:
    // Both run around each test function and each data row, so fonts, frames or handle values
    // changed by one row are gone for the next.
    void init();
    void cleanup();

    void geometryOfTheWorkedExample();
    void paintsBandsAndTicks_data();
    void paintsBandsAndTicks();
    void paintsLabelsAndUnitSign_data();
    void paintsLabelsAndUnitSign();
    void dragging_data();
    void dragging();
    void handleColour_data();
    void handleColour();
    void setImageFileAnnouncesTheFullRange_data();
    void setImageFileAnnouncesTheFullRange();
    void unitSwitchReachesOnlyTheShownPhoto();
    void followsTheViewersPalette();
    void survivesPhotosWithoutDataAndTinyPlates();
    void barNeverVanishes_data();
    void barNeverVanishes();
    void largeFontKeepsSignAndLabelsWhole();
    void marginsComeOnTopOfTheFrame_data();
    void marginsComeOnTopOfTheFrame();

private:
    // Rectangle of label i of the scale, in plate coordinates.
    QRect labelRect(int i) const;
    bool paintedAs(const QImage &shot, const QRect &rect, const QString &text, Qt::Alignment align) const;
    void drag(ArrowHandle *handle, int toY);

    QWidget *window = nullptr;   // taller than the plate, so drags below it stay inside
    Gradix *plate = nullptr;
    FakeImageFile *photo = nullptr;
};

void tst_Gradix::init()
{
    // The arrow picture that opaquePoint() loads is a resource and has to be registered first.
    TestUtils::registerResources();
    window = new QWidget;
    window->resize(160, 700);
    // The worked example's 23-pixel top margin holds the unit sign of a font
    // up to 17 pixels high; taller fonts get more room.
    QFont font = window->font();
    // A size in pixels keeps the font independent of the screen's resolution.
    font.setPixelSize(12);
    window->setFont(font);
    // The sign needs 6 pixels besides its height, and 17 + 6 is just the 23 of the margin. A
    // machine with a taller font fails here instead of in the many numbers further on.
    QVERIFY(window->fontMetrics().height() <= 17);
    plate = new Gradix(nullptr, window);
    // The margins of 23 above and 13 below leave 512 of the 548 rows, two for each of the 256
    // colours.
    plate->setGeometry(0, 0, 120, 548);
    photo = new FakeImageFile(QFileInfo(), window);
    fillRecord(photo->record);
    window->show();
    // drag() sends its events to the native window, which has to exist and be on screen by then.
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void tst_Gradix::cleanup()
{
    // The plate and the photo are children of the window and go with it; init() sets both pointers
    // anew.
    delete window;
    window = nullptr;
}

QRect tst_Gradix::labelRect(int i) const
{
    // Label i is centred on the major tick i tenths down the bar. For i = 3 that is 23 + 153.6 +
    // 0.5, cut to 177. The rectangle starts at the left margin and ends 8 pixels before the bar,
    // which leaves 63 - 13 - 8 = 42 pixels of width.
    const int fontHeight = plate->fontMetrics().height();
    const int y = int(plate->bar.y() + i * plate->bar.height() / 10.0 + 0.5);
    return QRect(13, y - fontHeight / 2, plate->bar.left() - 13 - 8, fontHeight);
}

bool tst_Gradix::paintedAs(const QImage &shot, const QRect &rect, const QString &text,
                           Qt::Alignment align) const
{
    // Both pictures are cut to the part of rect inside the plate, so they have the same size even
    // where a label reaches over the edge.
    return TestUtils::fuzzyCompare(shot.copy(rect & shot.rect()),
                                   expectedText(plate->font(), shot.size(), rect, text, align), 0);
}

void tst_Gradix::drag(ArrowHandle *handle, int toY)
{
    // The plate lies in the window's corner, so plate coordinates such as the handle's position
    // and toY serve as window coordinates too.
    const QPoint grip = handle->pos() + opaquePoint();
    // Events sent to the native window let Qt find the widget under the pointer, as with a real
    // mouse.
    QWindow *w = window->windowHandle();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, grip);
    // The widget that was pressed keeps receiving the moves while the button is down, so toY may
    // lie above or below the plate.
    QTest::mouseMove(w, QPoint(grip.x(), toY));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(grip.x(), toY));
}

void tst_Gradix::geometryOfTheWorkedExample()
{
    plate->setImageFile(photo);
    // 120 - 13 - 3 leaves 104 columns. The bar starts 50 to the right of the contents, at 63, and
    // leaves 32 for the handles: 104 - 50 - 32 = 22.
    QCOMPARE(plate->contentsRect(), QRect(13, 23, 104, 512));
    QCOMPARE(plate->bar, QRect(63, 23, 22, 512));
    QCOMPARE(plate->scale, 2.0);
    QCOMPARE(plate->bands.size(), 256);
    // Band i starts at 23 + 2i and is 4 rows high, so it reaches two rows into the next one. The
    // last starts at 23 + 510 = 533 and ends two rows below the bar.
    QCOMPARE(plate->bands.first(), QRect(63, 23, 22, 4));
    QCOMPARE(plate->bands.last(), QRect(63, 533, 22, 4));
    // A handle of 32 by 32 is centred on its band: value 0 gives 23 + 0 + 1 - 16 = 8, value 255
    // gives 23 + 510 + 1 - 16 = 518.
    QCOMPARE(plate->maxHandle->geometry(), QRect(84, 8, 32, 32));
    QCOMPARE(plate->minHandle->geometry(), QRect(84, 518, 32, 32));
    QVERIFY(plate->maxHandle->isVisible());
    QVERIFY(plate->minHandle->isVisible());

    // A frame set afterwards narrows the contents and moves the bar with it.
    plate->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Two pixels on each side move the bar from (63, 23) to (65, 25) and take 4 from its width and
    // height.
    plate->setLineWidth(2);
    QCOMPARE(plate->bar, QRect(65, 25, 18, 508));
}

// The plate in a frame: its own margins (13, 23, 3, 13 for a small font,
// more for a tall one) lie inside the frame, in any order of font and frame
// changes, as a style sheet makes them.
void tst_Gradix::marginsComeOnTopOfTheFrame_data()
{
    // A row lists changes made one after the other. The outcome may depend only on the frame and
    // font in force at the end, not on the way there.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("frame") << QStringList{"frame"};
    QTest::newRow("frame, then font") << QStringList{"frame", "big font"};
    QTest::newRow("font, then frame") << QStringList{"big font", "frame"};
    QTest::newRow("frame, font, frame gone") << QStringList{"frame", "big font", "no frame"};
    QTest::newRow("frame, font, thick frame") << QStringList{"frame", "big font", "thick frame"};
    QTest::newRow("frame gone, font back") << QStringList{"frame", "no frame", "big font", "small font"};
    QTest::newRow("style sheet font after the frame") << QStringList{"frame", "style sheet"};
    QTest::newRow("style sheet, then frame gone") << QStringList{"frame", "style sheet", "no frame"};
}

void tst_Gradix::marginsComeOnTopOfTheFrame()
{
    QFETCH(QStringList, steps);
    plate->setImageFile(photo);
    QFont big = window->font();
    big.setPixelSize(30);
    for (const QString &step : steps) {
        if (step == QLatin1String("frame")) {
            plate->setFrameStyle(QFrame::Box | QFrame::Sunken);
        } else if (step == QLatin1String("thick frame")) {
            plate->setFrameStyle(QFrame::Box | QFrame::Plain);
            plate->setLineWidth(4);
        } else if (step == QLatin1String("no frame")) {
            plate->setFrameStyle(QFrame::NoFrame);
        } else if (step == QLatin1String("big font")) {
            // An explicit font on the plate, unlike the style sheet step, which reaches it through
            // the window.
            plate->setFont(big);
        } else if (step == QLatin1String("small font")) {
            plate->setFont(window->font());
        } else if (step == QLatin1String("style sheet")) {
            window->setStyleSheet(QStringLiteral("Gradix { font-size: 30px; }"));
        }
    }
    // The expectation is worked out from the final frame and font alone, whatever the steps were.
    const int frame = plate->frameWidth();
    const int fontHeight = plate->fontMetrics().height();
    // The top and bottom margins grow only when the font needs it: a height of 17 still gives 23
    // and 13, a height of 35 gives 41 and 18.
    const QMargins own(13, qMax(23, fontHeight + 6), 3, qMax(13, fontHeight / 2 + 1));
    const QRect contents = plate->rect().marginsRemoved(own + QMargins(frame, frame, frame, frame));
    QCOMPARE(plate->contentsRect(), contents);
    QCOMPARE(plate->bar, QRect(contents.left() + 50, contents.top(), contents.width() - 32 - 50, contents.height()));
    // Holds apart from the formula above: the bar must stay clear of the frame.
    QVERIFY(plate->bar.left() > frame);
    window->setStyleSheet(QString());
}

void tst_Gradix::paintsBandsAndTicks_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");

    // Band 0 covers rows 23 to 26, but band 1 is painted over it from row 25 on, so only the first
    // two rows keep colour 0.
    QTest::newRow("band 0, top row") << QPoint(70, 23) << QColor(0, 0, 255);
    QTest::newRow("band 1 covers the overlap of 0") << QPoint(70, 25) << QColor(1, 0, 254);
    QTest::newRow("band 128") << QPoint(64, 23 + 256) << QColor(128, 0, 127);
    QTest::newRow("band 255, bar bottom") << QPoint(83, 534) << QColor(255, 0, 0);
    // Band 255 covers rows 533 to 536, while the bar itself ends at row 534.
    QTest::newRow("band 255 overhangs the bar") << QPoint(70, 536) << QColor(255, 0, 0);
    QTest::newRow("below the last band") << QPoint(70, 537) << QColor(Qt::white);
    QTest::newRow("left of the bar") << QPoint(62, 100) << QColor(Qt::white);
    // A major tick covers x 59 to 61 and leaves column 62 white before the bar.
    QTest::newRow("major tick 0, left end") << QPoint(59, 23) << Tick;
    QTest::newRow("major tick 0, right end") << QPoint(61, 23) << Tick;
    QTest::newRow("major tick 0 stops before the bar") << QPoint(62, 23) << QColor(Qt::white);
    // Major ticks lie 51.2 rows apart: the first after the top is at 23 + 51.2 + 0.5, cut to 74,
    // and the tenth at 535, just below the bar.
    QTest::newRow("major tick 1") << QPoint(60, 74) << Tick;
    QTest::newRow("major tick 3 rounds down") << QPoint(60, 177) << Tick;
    QTest::newRow("major tick 10") << QPoint(60, 535) << Tick;
    // Minor dots divide the step between two major ticks into five parts, about 10 rows each, so
    // the first is expected at row 33 and the fourth at 63.
    QTest::newRow("first minor dot") << QPoint(61, 33) << Tick;
    QTest::newRow("minor dot is one pixel") << QPoint(60, 33) << QColor(Qt::white);
    QTest::newRow("fourth minor dot") << QPoint(61, 63) << Tick;
    QTest::newRow("no dot between") << QPoint(61, 38) << QColor(Qt::white);
    QTest::newRow("frame corner is plate white") << QPoint(0, 0) << QColor(Qt::white);
    QTest::newRow("right of the handles") << QPoint(118, 300) << QColor(Qt::white);
}

void tst_Gradix::paintsBandsAndTicks()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);

    plate->setImageFile(photo);
    // grab() renders the plate together with its child widgets, so the handles are in the picture
    // as well.
    const QImage shot = plate->grab().toImage();
    QCOMPARE(QColor(shot.pixel(pixel)), colour);

    // Without a photo nothing of it is drawn.
    plate->setImageFile(nullptr);
    const QImage empty = plate->grab().toImage();
    // Without a photo even the white around the bar goes, and each listed pixel shows the window
    // colour.
    QCOMPARE(QColor(empty.pixel(pixel)), plate->palette().color(QPalette::Window));
}

void tst_Gradix::paintsLabelsAndUnitSign_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QStringList>("labels");

    // Eleven labels in equal steps: (50.0 - 20.0) / 10 is 3.0 degrees Celsius, or 5.4 Fahrenheit
    // from 50.0 * 1.8 + 32 = 122.0 downwards.
    const QStringList celsius = {"50.0", "47.0", "44.0", "41.0", "38.0", "35.0",
                                 "32.0", "29.0", "26.0", "23.0", "20.0"};
    const QStringList fahrenheit = {"122.0", "116.6", "111.2", "105.8", "100.4", "95.0",
                                    "89.6", "84.2", "78.8", "73.4", "68.0"};
    QStringList german = celsius;
    german.replaceInStrings(".", ",");
    const QLocale english(QLocale::English, QLocale::UnitedStates);

    QTest::newRow("celsius") << english << 0 << "℃" << celsius;
    QTest::newRow("fahrenheit") << english << 1 << "℉" << fahrenheit;
    // Every unit other than Celsius is shown as Fahrenheit, so the
    // numbers must agree with the sign.
    QTest::newRow("unit 2 is fahrenheit too") << english << 2 << "℉" << fahrenheit;
    QTest::newRow("unknown unit stays celsius") << english << -1 << "" << celsius;
    QTest::newRow("german decimal comma") << QLocale(QLocale::German, QLocale::Germany) << 0 << "℃" << german;
}

void tst_Gradix::paintsLabelsAndUnitSign()
{
    QFETCH(QLocale, locale);
    QFETCH(int, unit);
    QFETCH(QString, sign);
    QFETCH(QStringList, labels);

    // The plate takes the default locale of the moment it is made.
    const QLocale saved;
    // The row's locale is the default only while the plate is made and is put back at once, so it
    // does not reach later tests.
    QLocale::setDefault(locale);
    Gradix localPlate(nullptr, window);
    QLocale::setDefault(saved);
    localPlate.setGeometry(0, 0, 120, 548);
    // labelRect() and paintedAs() read the member, so the local plate has to take the place of the
    // fixture's.
    delete plate;
    plate = &localPlate;

    photo->unitValue = unit;
    photo->record.unitText = sign;
    plate->setImageFile(photo);
    const QImage shot = plate->grab().toImage();

    for (int i = 0; i < labels.size(); ++i) {
        QVERIFY2(paintedAs(shot, labelRect(i), labels.at(i), Qt::AlignRight | Qt::AlignVCenter),
                 qPrintable(QStringLiteral("label %1 is not %2").arg(i).arg(labels.at(i))));
    }
    // The sign stands above the bar.
    const int fontHeight = plate->fontMetrics().height();
    // The sign's rectangle ends 6 pixels above the bar: with a font 15 pixels high it covers rows
    // 2 to 16, and the bar starts at 23.
    QVERIFY(paintedAs(shot, QRect(63, 23 - fontHeight - 6, 22, fontHeight), sign, Qt::AlignCenter));
    // The local plate is destroyed on return, so the member must not go on pointing at it.
    plate = nullptr;
}

void tst_Gradix::dragging_data()
{
    // A drag to y gives the value (y - 23) / 2, so 25 gives 1, 279 gives 128 and 423 gives 200;
    // beyond the bar it is held at 0 or 255. Colour 0 is at the top, so the max handle has the
    // smaller number. The pairs are (minV, maxV), hence (255, 0) for the full range.
    QTest::addColumn<bool>("dragMax");
    QTest::addColumn<int>("otherValue");     // the other handle, set beforehand
    QTest::addColumn<int>("toY");            // in plate coordinates
    QTest::addColumn<int>("expected");       // the dragged handle's value afterwards
    QTest::addColumn<QList<Range>>("announced");

    QTest::newRow("max to y 25") << true << 255 << 25 << 1 << QList<Range>{{255, 1}};
    QTest::newRow("max below the bar clamps to 255")
        << true << 255 << 600 << 255 << QList<Range>{{255, 255}};
    // The position below the bar is first held at 255, which lies past the min handle at 200. Such
    // a move is refused as a whole: the old value stays and no signal comes. Meeting on the same
    // band, as in the next row, is allowed.
    QTest::newRow("max would cross min") << true << 200 << 600 << 0 << QList<Range>{};
    QTest::newRow("max onto min's band") << true << 200 << 423 << 200 << QList<Range>{{200, 200}};
    QTest::newRow("max above the bar clamps to 0") << true << 255 << -40 << 0 << QList<Range>{{255, 0}};
    QTest::newRow("min to y 279") << false << 0 << 279 << 128 << QList<Range>{{128, 0}};
    QTest::newRow("min above the bar clamps to 0") << false << 0 << 5 << 0 << QList<Range>{{0, 0}};
    QTest::newRow("min would cross max") << false << 100 << 25 << 255 << QList<Range>{};
}

void tst_Gradix::dragging()
{
    QFETCH(bool, dragMax);
    QFETCH(int, otherValue);
    QFETCH(int, toY);
    QFETCH(int, expected);
    QFETCH(QList<Range>, announced);

    plate->setImageFile(photo);
    ArrowHandle *dragged = dragMax ? plate->maxHandle : plate->minHandle;
    ArrowHandle *other = dragMax ? plate->minHandle : plate->maxHandle;
    other->setValue(otherValue);
    // Brings the handles to the places their values call for, so that the drag grips them where
    // they belong.
    plate->placeHandles();
    const QPoint before = dragged->pos();

    // Created after setImageFile(), whose own announcements would otherwise be counted.
    QSignalSpy spy(plate, &Gradix::rangeChanged);
    QVERIFY(spy.isValid());
    drag(dragged, toY);

    QCOMPARE(dragged->value(), expected);
    QCOMPARE(ranges(spy), announced);
    // The release has to end the drag, or later mouse moves would still act on the handle.
    QCOMPARE(plate->dragHandle, nullptr);
    // A refused drag leaves the handle where it was. An accepted one centres it on its new band:
    // value 128 gives 256 + 23 + 1 - 16 = 264.
    if (announced.isEmpty())
        QCOMPARE(dragged->pos(), before);
    else
        QCOMPARE(dragged->pos(), QPoint(84, int(expected * 2.0 + 23 + 1) - 16));
}

void tst_Gradix::handleColour_data()
{
    // The numbers in the row names are the sum of red, green and blue. Above 690 the colour would
    // be lost against the white plate and becomes grey 230; 690 itself is kept.
    QTest::addColumn<QColor>("palette");
    QTest::addColumn<QColor>("handle");

    QTest::newRow("near white (748) turns grey") << QColor(248, 252, 248) << QColor(230, 230, 230);
    QTest::newRow("691 turns grey") << QColor(250, 250, 191) << QColor(230, 230, 230);
    QTest::newRow("exactly 690 stays") << QColor(250, 250, 190) << QColor(250, 250, 190);
    QTest::newRow("dark stays") << QColor(10, 20, 30) << QColor(10, 20, 30);
}

void tst_Gradix::handleColour()
{
    QFETCH(QColor, palette);
    QFETCH(QColor, handle);

    // With the full range the handles stand on bands 0 and 255, so both of these colours are set.
    photo->record.paletteColors[0] = palette;
    photo->record.paletteColors[255] = palette;
    plate->setImageFile(photo);
    QCOMPARE(plate->maxHandle->color(), handle);
    QCOMPARE(plate->minHandle->color(), handle);

    // Only the triangle of the handle is painted, in that colour.
    const QImage shot = plate->grab().toImage();
    QCOMPARE(QColor(shot.pixel(plate->minHandle->pos() + opaquePoint())), handle);
    // The upper right corner of the handle lies outside the triangle and lets the white plate show
    // through.
    QCOMPARE(QColor(shot.pixel(plate->minHandle->pos() + QPoint(31, 0))), QColor(Qt::white));

    // A dragged handle takes the colour of its new band.
    drag(plate->minHandle, 279);
    // y 279 belongs to band 128, whose colour the row has not touched.
    QCOMPARE(plate->minHandle->color(), QColor(128, 0, 127));
}

void tst_Gradix::setImageFileAnnouncesTheFullRange_data()
{
    QTest::addColumn<int>("draggedMin");     // -1: no drag before
    QTest::addColumn<bool>("withPhoto");
    QTest::addColumn<QList<Range>>("announced");

    // Two announcements come, one for each handle put back. After the drags the range is (128, 1):
    // the max handle goes to 0 first, giving (128, 0), then the min handle to 255. On a fresh
    // plate both are (255, 0).
    QTest::newRow("fresh plate") << -1 << true << QList<Range>{{255, 0}, {255, 0}};
    QTest::newRow("after a drag") << 279 << true << QList<Range>{{128, 0}, {255, 0}};
    QTest::newRow("null after a drag") << 279 << false << QList<Range>{};
    QTest::newRow("null on a fresh plate") << -1 << false << QList<Range>{};
}

void tst_Gradix::setImageFileAnnouncesTheFullRange()
{
    QFETCH(int, draggedMin);
    QFETCH(bool, withPhoto);
    QFETCH(QList<Range>, announced);

    FakeImageFile other(QFileInfo(), window);
    fillRecord(other.record, 300, -100);
    if (draggedMin >= 0) {
        plate->setImageFile(photo);
        drag(plate->maxHandle, 25);
        drag(plate->minHandle, draggedMin);
    }

    // The spy starts after the drags, so that only the change of photo is recorded.
    QSignalSpy spy(plate, &Gradix::rangeChanged);
    QVERIFY(spy.isValid());
    plate->setImageFile(withPhoto ? &other : nullptr);
    QCOMPARE(ranges(spy), announced);
    // The handles go back to the full range even for a null photo, only without a signal and
    // hidden.
    QCOMPARE(plate->maxHandle->value(), 0);
    QCOMPARE(plate->minHandle->value(), 255);
    QCOMPARE(plate->maxHandle->isVisible(), withPhoto);
    QCOMPARE(plate->minHandle->isVisible(), withPhoto);
    QCOMPARE(plate->maxHandle->pos(), QPoint(84, 8));
    QCOMPARE(plate->minHandle->pos(), QPoint(84, 518));
}

void tst_Gradix::unitSwitchReachesOnlyTheShownPhoto()
{
    FakeImageFile later(QFileInfo(), window);
    fillRecord(later.record);
    plate->setImageFile(photo);
    plate->setImageFile(&later);

    // The filter counts the plate's paint events and returns false, so they still reach the plate.
    int paints = 0;
    struct PaintCounter : QObject
    {
        int &count;
        explicit PaintCounter(int &c) : count(c) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
    } counter(paints);
    // Paints still pending from the change of photo are worked off before the counting starts.
    QCoreApplication::processEvents();
    plate->installEventFilter(&counter);

    // The first photo is no longer shown, so its unit must not cause a repaint.
    photo->setUnit(1);
    QCoreApplication::processEvents();
    QCOMPARE(paints, 0);

    later.setUnit(1);
    // The repaint comes through the event loop, so the test waits for it instead of looking at
    // once.
    QTRY_VERIFY(paints > 0);
    QVERIFY(paintedAs(plate->grab().toImage(), labelRect(0), "122.0", Qt::AlignRight | Qt::AlignVCenter));
    plate->removeEventFilter(&counter);
}

void tst_Gradix::followsTheViewersPalette()
{
    plate->setImageFile(photo);
    // Puts the min handle on band 128, so that its colour is distinct from those of the bar's
    // ends.
    drag(plate->minHandle, 279);
    QSignalSpy spy(plate, &Gradix::rangeChanged);
    QVERIFY(spy.isValid());
    // A grey palette, white at the hot top.
    QVector<QColor> grey;
    // Colour 128 is 255 - 128 = 127 here and colour 255 is black. Colour 0 is white, so its handle
    // turns grey 230.
    for (int i = 0; i < 256; ++i)
        grey.append(QColor(255 - i, 255 - i, 255 - i));
    plate->slotPaletteChanged(grey);
    QImage shot = plate->grab().toImage();
    QCOMPARE(QColor(shot.pixel(70, 23 + 256)), QColor(127, 127, 127));
    QCOMPARE(QColor(shot.pixel(83, 534)), QColor(0, 0, 0));
    // The handles take their bands' new colours; the range stays and is not announced again.
    QCOMPARE(plate->minHandle->color(), QColor(127, 127, 127));
    QCOMPARE(plate->maxHandle->color(), QColor(230, 230, 230));
    QCOMPARE(plate->minHandle->value(), 128);
    QVERIFY(spy.isEmpty());

    // Kept for the next photo, whichever of viewer and plate is told first.
    FakeImageFile next;
    fillRecord(next.record, 300, 100);
    // The photo's own last colour is red; black at the bottom of the bar shows that the palette
    // handed over goes before it.
    plate->setImageFile(&next);
    shot = plate->grab().toImage();
    QCOMPARE(QColor(shot.pixel(83, 534)), QColor(0, 0, 0));
    // Empty, or not a whole palette: the photo's own colours.
    for (const QVector<QColor> &own : {QVector<QColor>(), grey.mid(0, 10)}) {
        plate->slotPaletteChanged(own);
        shot = plate->grab().toImage();
        QCOMPARE(QColor(shot.pixel(83, 534)), QColor(255, 0, 0));
    }
    // The photo is a local object, so the plate lets go of it before it is destroyed.
    plate->setImageFile(nullptr);
}

void tst_Gradix::survivesPhotosWithoutDataAndTinyPlates()
{
    // A photo that was never decoded: no palette, no temperatures.
    FakeImageFile blank(QFileInfo(), window);
    QSignalSpy spy(plate, &Gradix::rangeChanged);
    plate->setImageFile(&blank);
    // A photo without data announces the full range twice, just as any other does on a fresh
    // plate.
    QCOMPARE(spy.count(), 2);
    // Without a palette there is no band colour to take, and the handles get the grey used for
    // light colours.
    QCOMPARE(plate->maxHandle->color(), QColor(230, 230, 230));
    QCOMPARE(QColor(plate->grab().toImage().pixel(70, 100)), QColor(Qt::white));

    // A plate too small for a bar ignores drags.
    plate->setImageFile(photo);
    // The margins alone need 16 columns and 36 rows, so a plate of 20 by 10 has no room for a bar.
    // It is enough that the drag and the painting get through.
    plate->resize(20, 10);
    drag(plate->maxHandle, 5);
    QVERIFY(!plate->grab().isNull());

    // A photo destroyed while on show is dropped, not read.
    auto *gone = new FakeImageFile(QFileInfo(), window);
    fillRecord(gone->record);
    plate->setImageFile(gone);
    delete gone;
    // The new size makes the plate work out its layout again and the grab makes it paint, both
    // with the photo already gone.
    plate->resize(120, 548);
    QVERIFY(!plate->grab().isNull());
    plate->setImageFile(photo);
}

void tst_Gradix::barNeverVanishes_data()
{
    // The margins take 36 rows, so the bars are 20, 114, 512 and 2964 rows high: from many colours
    // per row to more than eleven rows per colour.
    QTest::addColumn<int>("height");
    QTest::newRow("short: 20-pixel bar") << 56;
    QTest::newRow("shorter than half the palette") << 150;
    QTest::newRow("worked example") << 548;
    QTest::newRow("tall") << 3000;
}

// However high the plate, every row of the bar shows a palette colour, from
// colour 0 at the top to colour 255 at the bottom, and every band is drawn.
void tst_Gradix::barNeverVanishes()
{
    QFETCH(int, height);
    // The window grows along with the plate, so that the tall plate is not cut off by it.
    window->resize(160, height + 100);
    plate->setGeometry(0, 0, 120, height);
    plate->setImageFile(photo);
    QCOMPARE(plate->bar.height(), height - 23 - 13);
    // With 20 rows for 256 colours a band's share is below a tenth of a row, yet none may shrink
    // to nothing.
    for (const QRect &band : qAsConst(plate->bands))
        QVERIFY(band.height() >= 1);
    const QImage shot = plate->grab().toImage();
    const int x = plate->bar.center().x();
    for (int y = plate->bar.top(); y <= plate->bar.bottom(); ++y) {
        const QColor c = shot.pixelColor(x, y);
        // Any pixel of the palette fulfils this; white or the window colour would not, as their
        // green is not 0.
        QVERIFY2(c.green() == 0 && c.red() + c.blue() == 255, qPrintable(QStringLiteral("row %1").arg(y)));
    }
    // The top row shows the last band that starts there: colour 0 when the
    // bar has a row per band, one of the first few when it is shorter.
    QVERIFY(shot.pixelColor(x, plate->bar.top()).red() <= 256 / plate->bar.height());
    QCOMPARE(shot.pixelColor(x, plate->bar.bottom()), QColor(255, 0, 0));
}

// The unit sign's room above the bar and the last label's below it grow
// with the font, so neither is cut at the plate's edge.
void tst_Gradix::largeFontKeepsSignAndLabelsWhole()
{
    QFont big = plate->font();
    big.setPixelSize(40);
    plate->setFont(big);
    plate->setImageFile(photo);
    const int fontHeight = plate->fontMetrics().height();
    // Makes sure that the font really is too tall for the small font's margin; otherwise the test
    // would show nothing.
    QVERIFY(fontHeight > 23);
    QCOMPARE(plate->contentsMargins(), QMargins(13, fontHeight + 6, 3, fontHeight / 2 + 1));
    QCOMPARE(plate->bar.top(), fontHeight + 6);
    const QImage shot = plate->grab().toImage();
    const QRect sign(plate->bar.left(), plate->bar.top() - fontHeight - 6, plate->bar.width(), fontHeight);
    // paintedAs() compares only the part inside the plate, so a sign that is cut off could still
    // match. That it lies wholly inside has to be checked separately.
    QVERIFY(shot.rect().contains(sign));
    QVERIFY(paintedAs(shot, sign, QStringLiteral("℃"), Qt::AlignCenter));
    QVERIFY(shot.rect().contains(labelRect(10)));
    QVERIFY(paintedAs(shot, labelRect(10), QStringLiteral("20.0"), Qt::AlignRight | Qt::AlignVCenter));

    // Back to the small font, back to the worked example's margins.
    plate->setFont(window->font());
    // The margins must shrink again as well, and not keep the largest size they once had.
    QCOMPARE(plate->contentsMargins(), QMargins(13, 23, 3, 13));
}

QTEST_MAIN(tst_Gradix)
#include "tst_gradix.moc"
