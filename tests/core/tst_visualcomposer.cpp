#include <QtTest>

#include "imagefiledata.h"
#include "keptphoto.h"
#include "radiometricfile.h"
#include "radiometricjpeg.h"
#include "visualalignment.h"
#include "visualcomposer.h"

#include <QImage>

using RadiometricJpeg::Recipe;

namespace {

// How magenta the generator's frame line makes a pixel: its red and blue
// over its green. The greys and the sky and ground around it score low.
int magenta(QRgb c)
{
    return qMin(qRed(c), qBlue(c)) - qGreen(c);
}

// The thermal column (row) whose centre falls on visual column (row) v, when
// the thermal picture's n pixels cover visual pixels start .. start + length.
int thermalAt(double v, double start, double length, int n)
{
    return int(std::lround((v + 0.5 - start) * n / length - 0.5));
}

struct Photo
{
    RadiometricData record;
    QSize thermal;
};

Photo generated(const Recipe &recipe)
{
    RadiometricFile photo(QFileInfo(QStringLiteral("/nowhere/IR_0001.jpg")));
    Photo p;
    if (photo.loadBytes(RadiometricJpeg::fileBytes(recipe))) {
        p.record = photo.data()->radiometric;
        p.thermal = QSize(photo.data()->width, photo.data()->height);
    }
    return p;
}

QImage filled(const QSize &size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestVisualComposer : public QObject
{
    Q_OBJECT

private slots:
    void viewNames();
    void patternLandsWhereTheAlignmentSays_data();
    void patternLandsWhereTheAlignmentSays();
    void blendIsTheSharesArithmetic_data();
    void blendIsTheSharesArithmetic();
    void pictureInPictureInsetsTheCrop_data();
    void pictureInPictureInsetsTheCrop();
    void edgesFollowThePattern();
    void withoutAVisualPhotoEveryViewIsThermal();
};

void TestVisualComposer::viewNames()
{
    for (int i = 0; i < VisualComposer::ViewCount; ++i) {
        VisualComposer::View view = VisualComposer::Thermal;
        QVERIFY(VisualComposer::viewFromName(VisualComposer::viewName(VisualComposer::View(i)), &view));
        QCOMPARE(int(view), i);
    }
    QCOMPARE(VisualComposer::viewName(VisualComposer::PictureInPicture), QStringLiteral("pip"));
    VisualComposer::View view = VisualComposer::Edges;
    for (const char *bad : {"", "Blend", "picture-in-picture", "thermal "})
        QVERIFY(!VisualComposer::viewFromName(QLatin1String(bad), &view));
    QCOMPARE(view, VisualComposer::Edges);
}

void TestVisualComposer::patternLandsWhereTheAlignmentSays_data()
{
    QTest::addColumn<QSize>("thermal");
    QTest::addColumn<QSize>("visual");
    QTest::addColumn<bool>("pip");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("png");
    QTest::addColumn<QPoint>("moved");    // the user's move of the covered part, visual pixels
    QTest::addColumn<double>("scaled");   // the user's ratio; 0: the file's
    const QSize small(160, 120);
    QTest::newRow("no record, the centre part") << small << QSize(160, 120) << false << 1.0 << QPoint() << true
                                                << QPoint() << 0.0;
    QTest::newRow("record, moved") << small << QSize(160, 120) << true << 1.25 << QPoint(10, -6) << true << QPoint() << 0.0;
    QTest::newRow("larger visual photo") << small << QSize(400, 300) << true << 1.5 << QPoint(-20, 8) << true << QPoint()
                                         << 0.0;
    QTest::newRow("kept move") << small << QSize(160, 120) << true << 1.25 << QPoint(10, -6) << true << QPoint(9, 5) << 0.0;
    QTest::newRow("kept ratio") << small << QSize(400, 300) << true << 1.5 << QPoint() << true << QPoint(-3, 0) << 1.2;
    // The camera's sizes: the JPEG decodes at half its size, the part still
    // larger than the thermal picture; the frame moved inside the picture.
    QTest::newRow("large JPEG") << QSize(640, 480) << QSize(2592, 1944) << true << 1.3 << QPoint(30, 20) << false
                                << QPoint(-60, -45) << 0.0;
}

void TestVisualComposer::patternLandsWhereTheAlignmentSays()
{
    QFETCH(QSize, thermal);
    QFETCH(QSize, visual);
    QFETCH(bool, pip);
    QFETCH(double, ratio);
    QFETCH(QPoint, offset);
    QFETCH(bool, png);
    QFETCH(QPoint, moved);
    QFETCH(double, scaled);
    Recipe recipe;
    recipe.width = thermal.width();
    recipe.height = thermal.height();
    recipe.visual = true;
    recipe.visualPng = png;
    recipe.visualWidth = visual.width();
    recipe.visualHeight = visual.height();
    recipe.pip = pip;
    recipe.real2IR = ratio;
    recipe.offsetX = offset.x();
    recipe.offsetY = offset.y();
    const Photo photo = generated(recipe);
    QVERIFY(!photo.thermal.isEmpty());
    // Where the generator drew the frame, and where the user put the part.
    const QRect frame = RadiometricJpeg::coveredPart(recipe);
    KeptPhoto kept;
    if (!moved.isNull() || scaled > 0) {
        kept.ownAlignment = true;
        kept.alignment = VisualAlignment::explicitRecord(photo.record.pip, photo.thermal, visual);
        kept.alignment.offsetX += moved.x();
        kept.alignment.offsetY += moved.y();
        if (scaled > 0)
            kept.alignment.real2IR = scaled;
    }
    const PictureInPicture inForce = VisualAlignment::inForce(photo.record.pip, kept);
    const QRectF part = VisualAlignment::coveredArea(inForce, photo.thermal, visual);

    VisualComposer composer;
    composer.setPhoto(photo.record.visualPicture, inForce, photo.thermal);
    QVERIFY(composer.canShow(VisualComposer::Edges));
    QCOMPARE(composer.visualSize(), visual);
    const QImage shown = composer.compose(filled(photo.thermal, qRgb(0, 0, 0)), VisualComposer::Visual);
    QCOMPARE(shown.size(), photo.thermal);

    // Each side of the frame lands on the thermal column or row its place
    // says, to the pixel: there the line is strongest, three pixels off it is gone.
    const int w = photo.thermal.width();
    const int h = photo.thermal.height();
    const struct { bool column; int place; } sides[] = {
        {true, thermalAt(frame.left(), part.left(), part.width(), w)},
        {true, thermalAt(frame.right(), part.left(), part.width(), w)},
        {false, thermalAt(frame.top(), part.top(), part.height(), h)},
        {false, thermalAt(frame.bottom(), part.top(), part.height(), h)},
    };
    int seen = 0;
    for (const auto &side : sides) {
        const int length = side.column ? h : w;
        if (side.place < 0 || side.place >= (side.column ? w : h))
            continue;   // moved off the picture
        ++seen;
        // The middle of the side, inside the picture and the frame.
        const int along = length / 2;
        const auto at = [&](int place) {
            return side.column ? shown.pixel(qBound(0, place, w - 1), along) : shown.pixel(along, qBound(0, place, h - 1));
        };
        const QString where = QStringLiteral("%1 %2: %3 %4 %5").arg(side.column ? "column" : "row").arg(side.place)
                                  .arg(magenta(at(side.place - 1))).arg(magenta(at(side.place)))
                                  .arg(magenta(at(side.place + 1)));
        QVERIFY2(magenta(at(side.place)) >= magenta(at(side.place - 1))
                     && magenta(at(side.place)) >= magenta(at(side.place + 1)), qPrintable(where));
        for (int off : {-3, 3}) {
            const int place = side.place + off;
            if (place < 0 || place >= (side.column ? w : h))
                continue;
            // Shrunk to a thermal pixel the line is fainter, yet stands out of what lies beside it.
            QVERIFY2(magenta(at(place)) < 0 && magenta(at(side.place)) - magenta(at(place)) > 50,
                     qPrintable(where + QStringLiteral(" off by %1: %2").arg(off).arg(magenta(at(place)))));
        }
    }
    QVERIFY(seen >= 2);
}

void TestVisualComposer::blendIsTheSharesArithmetic_data()
{
    QTest::addColumn<int>("share");
    QTest::addColumn<QRgb>("expected");
    // Thermal (200, 100, 0) over visual (0, 50, 255).
    QTest::newRow("30 %") << 30 << qRgb(60, 65, 179);   // 0.3 t + 0.7 v, 178.5 rounded up
    QTest::newRow("50 %") << 50 << qRgb(100, 75, 128);
    QTest::newRow("0 %: the visual photo") << 0 << qRgb(0, 50, 255);
    QTest::newRow("100 %: the thermal picture") << 100 << qRgb(200, 100, 0);
    QTest::newRow("beyond 100 % is 100 %") << 140 << qRgb(200, 100, 0);
}

void TestVisualComposer::blendIsTheSharesArithmetic()
{
    QFETCH(int, share);
    QFETCH(QRgb, expected);
    const QImage out = VisualComposer::blend(filled(QSize(5, 3), qRgb(200, 100, 0)), filled(QSize(5, 3), qRgb(0, 50, 255)),
                                             share);
    QCOMPARE(out.size(), QSize(5, 3));
    // Within one level of the exact mix in every channel.
    const auto near = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) <= 1 && qAbs(qGreen(a) - qGreen(b)) <= 1 && qAbs(qBlue(a) - qBlue(b)) <= 1;
    };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            QVERIFY2(near(out.pixel(x, y), expected), qPrintable(QColor(out.pixel(x, y)).name()));
    }
}

void TestVisualComposer::pictureInPictureInsetsTheCrop_data()
{
    QTest::addColumn<QRect>("crop");     // x1, y1 to x2, y2 as the record holds them
    QTest::addColumn<QRect>("inset");
    QTest::newRow("the camera's crop") << QRect(QPoint(10, 8), QPoint(29, 21)) << QRect(10, 8, 20, 14);
    QTest::newRow("no crop: the centre half") << QRect() << QRect(10, 7, 20, 15);
    QTest::newRow("crop past the picture: the centre half") << QRect(QPoint(10, 8), QPoint(45, 21))
                                                            << QRect(10, 7, 20, 15);
    QTest::newRow("crop the whole picture: the centre half") << QRect(QPoint(0, 0), QPoint(39, 29))
                                                             << QRect(10, 7, 20, 15);
}

void TestVisualComposer::pictureInPictureInsetsTheCrop()
{
    QFETCH(QRect, crop);
    QFETCH(QRect, inset);
    const QSize thermal(40, 30);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(filled(QSize(80, 60), qRgb(0, 200, 0)).save(&buffer, "PNG"));
    PictureInPicture pip;
    pip.present = true;
    pip.real2IR = 1.0;
    if (!crop.isNull()) {
        pip.x1 = crop.left();
        pip.x2 = crop.right();
        pip.y1 = crop.top();
        pip.y2 = crop.bottom();
    }
    VisualComposer composer;
    composer.setPhoto(bytes, pip, thermal);
    QCOMPARE(composer.insetRect(), inset);
    const QImage out = composer.compose(filled(thermal, qRgb(200, 0, 0)), VisualComposer::PictureInPicture);
    for (int y = 0; y < thermal.height(); ++y) {
        for (int x = 0; x < thermal.width(); ++x)
            QCOMPARE(out.pixel(x, y), inset.contains(x, y) ? qRgb(200, 0, 0) : qRgb(0, 200, 0));
    }
}

void TestVisualComposer::edgesFollowThePattern()
{
    // The part moved so that the frame's left side and the sky's edge lie
    // inside the thermal picture.
    Recipe recipe;
    recipe.width = 160;
    recipe.height = 120;
    recipe.visual = true;
    recipe.visualPng = true;
    recipe.visualWidth = 320;
    recipe.visualHeight = 240;
    recipe.pip = true;
    recipe.real2IR = 2.0;
    const Photo photo = generated(recipe);
    const QRect frame = RadiometricJpeg::coveredPart(recipe);   // 80, 60 to 239, 179
    PictureInPicture pip = photo.record.pip;
    pip.offsetX = -40;
    pip.offsetY = -40;
    const QRectF part = VisualAlignment::coveredArea(pip, photo.thermal, QSize(320, 240));
    VisualComposer composer;
    composer.setPhoto(photo.record.visualPicture, pip, photo.thermal);
    const QImage edges = composer.edges();
    QCOMPARE(edges.size(), photo.thermal);

    // An outline along the frame's left side, one pixel thin, from the
    // frame's top on; none in the even sky above the frame.
    const int column = thermalAt(frame.left(), part.left(), part.width(), 160);
    const int top = thermalAt(frame.top(), part.top(), part.height(), 120);
    QVERIFY(column > 5 && top > 5);
    int along = 0;
    for (int y = top + 3; y < 117; ++y) {
        int marked = 0;
        for (int x = column - 2; x <= column + 2; ++x)
            marked += edges.pixelColor(x, y).value() ? 1 : 0;
        QVERIFY2(marked <= 2, qPrintable(QStringLiteral("row %1: %2 pixels").arg(y).arg(marked)));
        along += marked ? 1 : 0;
    }
    QVERIFY2(along >= (117 - top - 3) * 9 / 10, qPrintable(QString::number(along)));
    for (int y = 2; y < top - 3; ++y) {
        for (int x = 2; x < 158; ++x)
            QCOMPARE(edges.pixelColor(x, y).value(), 0);
    }

    // Drawn light on a dark palette and dark on a light one, the rest untouched.
    const QImage onDark = composer.compose(filled(photo.thermal, qRgb(20, 0, 40)), VisualComposer::Edges);
    const QImage onLight = composer.compose(filled(photo.thermal, qRgb(250, 240, 90)), VisualComposer::Edges);
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            const bool edge = edges.pixelColor(x, y).value();
            QCOMPARE(onDark.pixel(x, y), edge ? qRgb(255, 255, 255) : qRgb(20, 0, 40));
            QCOMPARE(onLight.pixel(x, y), edge ? qRgb(0, 0, 0) : qRgb(250, 240, 90));
        }
    }
}

void TestVisualComposer::withoutAVisualPhotoEveryViewIsThermal()
{
    const QImage thermal = filled(QSize(16, 12), qRgb(1, 2, 3));
    for (const QByteArray &bytes : {QByteArray(), QByteArray("\xFF\xD8\xFF not a JPEG"), QByteArray(1000, '\0')}) {
        VisualComposer composer;
        composer.setPhoto(bytes, PictureInPicture(), thermal.size());
        QVERIFY(!composer.hasVisual());
        for (int i = 0; i < VisualComposer::ViewCount; ++i) {
            QCOMPARE(composer.canShow(VisualComposer::View(i)), i == VisualComposer::Thermal);
            QCOMPARE(composer.compose(thermal, VisualComposer::View(i)), thermal);
        }
        QVERIFY(composer.aligned().isNull());
    }

    // A picture whose header is whole but whose data breaks off: it is no
    // visual photo once decoding finds out.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage noise(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x)
            noise.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x * y) % 256));
    }
    QVERIFY(noise.save(&buffer, "PNG"));
    VisualComposer composer;
    composer.setPhoto(png.left(png.size() / 3), PictureInPicture(), thermal.size());
    QVERIFY(composer.hasVisual());
    QCOMPARE(composer.compose(thermal, VisualComposer::Blend), thermal);
    QVERIFY(!composer.hasVisual());
    QVERIFY(!composer.canShow(VisualComposer::Edges));
}

QTEST_GUILESS_MAIN(TestVisualComposer)
#include "tst_visualcomposer.moc"
