/*
 * Checks the colours a thermal picture can be shown in: the built-in palettes, their text keys,
 * the choice between a photo's own palette and iron, and the recolouring of a whole record. Small
 * hand-made records stand in for decoded photos and differ only in what they say about their own
 * colours. Two orders of colours meet here: a palette index runs from cold to hot, while a plate
 * and a stored palette run from hot to cold. The last test carries a recoloured record through
 * ThermalPicture to see that pixels change and temperatures do not.
 */
#include <QtTest>

#include "colourpalette.h"
#include "imagefiledata.h"
#include "thermalpicture.h"

// Needed so that Choice can be a column type in the data tables; it must come before the first
// addColumn that uses it.
Q_DECLARE_METATYPE(ColourPalette::Choice)

namespace {

// A record as the BMP reader builds it, 4 x 1 pixels of samples 0, 85, 170
// and 255, with a stored palette of distinct colours.
ImageFileData bmpRecord()
{
    ImageFileData d;
    d.width = 4;
    d.height = 1;
    // The stored palette starts at the hot end: the colour of sample s sits at index 255 − s.
    // Sample 255 is painted (255, 0, 77), which is entry 0.
    for (int k = 0; k < 256; ++k)
        d.paletteColors.append(QColor(255 - k, k, 77));
    // The four arrays are parallel, with one entry per pixel in the same order. Samples are kept
    // as bytes, so 170 and 255 may turn negative as char and have to be read back as unsigned.
    for (int s : {0, 85, 170, 255}) {
        d.samples.append(char(s));
        d.pixelColors.append(QColor(s, 255 - s, 77));
        d.celsius.append(s / 10.0);
        d.fahrenheit.append(s / 10.0 * 1.8 + 32);
    }
    return d;
}

// Turns the BMP record into a radiometric one. The 256 stored colours stay in both variants, so
// cameraPalette alone tells whether they count as the photo's own.
ImageFileData radiometricRecord(bool paletteRecord)
{
    ImageFileData d = bmpRecord();
    // A radiometric record carries no colour per pixel, so the ones taken over from the BMP record
    // have to go.
    d.pixelColors.clear();
    d.radiometric.rawValues = {1, 2, 3, 4};
    d.radiometric.cameraPalette = paletteRecord;
    return d;
}

// HSL lightness from 0 to 255; for a grey it equals the common channel value.
int lightness(QRgb c)
{
    return QColor(c).lightness();
}

} // namespace

class TestColourPalette : public QObject
{
    Q_OBJECT

private slots:
    void endColours_data();
    void endColours();
    void greyLightnessRises();
    void keys_data();
    void keys();
    void cameraPaletteByPhotoKind_data();
    void cameraPaletteByPhotoKind();
    void recolouredPictureKeepsTemperatures();
};

void TestColourPalette::endColours_data()
{
    QTest::addColumn<ColourPalette::Choice>("choice");
    QTest::addColumn<QColor>("cold");
    QTest::addColumn<QColor>("hot");
    QTest::newRow("iron") << ColourPalette::Iron << QColor(0, 0, 20) << QColor(255, 255, 230);
    QTest::newRow("grey, white hot") << ColourPalette::Grey << QColor(0, 0, 0) << QColor(255, 255, 255);
    QTest::newRow("rainbow, dark cold end") << ColourPalette::Rainbow << QColor(10, 0, 40) << QColor(255, 0, 0);
    // Camera stands for what a photo without colours of its own shows.
    QTest::newRow("camera is iron") << ColourPalette::Camera << QColor(0, 0, 20) << QColor(255, 255, 230);
}

// Checks both ends of a palette by index and then again in plate order. The record without a
// palette of its own matters for the Camera row: with one, the plate would show the stored colours
// and not iron.
void TestColourPalette::endColours()
{
    QFETCH(ColourPalette::Choice, choice);
    QFETCH(QColor, cold);
    QFETCH(QColor, hot);
    QCOMPARE(QColor(ColourPalette::colour(choice, 0)), cold);
    QCOMPARE(QColor(ColourPalette::colour(choice, 255)), hot);
    // Out of range indices take the ends, never a colour past them.
    QCOMPARE(QColor(ColourPalette::colour(choice, -5)), cold);
    QCOMPARE(QColor(ColourPalette::colour(choice, 300)), hot);
    // The plate order runs the other way: the hot end on top.
    const QVector<QColor> plate = ColourPalette::plateColours(radiometricRecord(false), choice);
    QCOMPARE(plate.size(), 256);
    QCOMPARE(plate.first(), hot);
    QCOMPARE(plate.last(), cold);
}

// Lightness is a whole number from 0 to 255, so 256 strictly rising values leave no gap: index i
// must be exactly grey level i.
void TestColourPalette::greyLightnessRises()
{
    QSet<QRgb> distinct;
    for (int i = 1; i < 256; ++i) {
        const QRgb c = ColourPalette::colour(ColourPalette::Grey, i);
        QVERIFY2(lightness(c) > lightness(ColourPalette::colour(ColourPalette::Grey, i - 1)), qPrintable(QString::number(i)));
        QCOMPARE(qRed(c), qGreen(c));
        QCOMPARE(qGreen(c), qBlue(c));
        distinct.insert(c);
    }
    // The loop starts at 1 and index 0 is never inserted, hence 255 and not 256.
    QCOMPARE(distinct.size(), 255);
}

void TestColourPalette::keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("known");
    QTest::addColumn<ColourPalette::Choice>("choice");
    QTest::newRow("camera") << "camera" << true << ColourPalette::Camera;
    QTest::newRow("iron") << "iron" << true << ColourPalette::Iron;
    QTest::newRow("grey") << "grey" << true << ColourPalette::Grey;
    QTest::newRow("rainbow in capitals") << "RAINBOW" << true << ColourPalette::Rainbow;
    // For a refused key the choice column holds what the caller's variable is expected to contain
    // afterwards.
    QTest::newRow("unknown") << "lava" << false << ColourPalette::Camera;
    QTest::newRow("empty") << "" << false << ColourPalette::Camera;
}

void TestColourPalette::keys()
{
    QFETCH(QString, key);
    QFETCH(bool, known);
    QFETCH(ColourPalette::Choice, choice);
    ColourPalette::Choice found = ColourPalette::Camera;
    QCOMPARE(ColourPalette::fromKey(key, &found), known);
    QCOMPARE(found, choice);
    // Keys are read in any case but written in lower case, so RAINBOW comes back as rainbow.
    // Refused keys are left out, since they have no choice to turn back into text.
    if (known)
        QCOMPARE(ColourPalette::key(choice), key.toLower());
}

void TestColourPalette::cameraPaletteByPhotoKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("own");
    QTest::newRow("BMP photo, stored palette") << "bmp" << true;
    QTest::newRow("radiometric, palette record") << "record" << true;
    QTest::newRow("radiometric, no palette record") << "norecord" << false;
    // A default record stands for a photo that could not be read; it has to be answered like one
    // without a palette.
    QTest::newRow("not decoded") << "empty" << false;
}

void TestColourPalette::cameraPaletteByPhotoKind()
{
    QFETCH(QString, kind);
    QFETCH(bool, own);
    const ImageFileData d = kind == QLatin1String("bmp") ? bmpRecord()
        : kind == QLatin1String("record")                ? radiometricRecord(true)
        : kind == QLatin1String("norecord")              ? radiometricRecord(false)
                                                          : ImageFileData();
    QCOMPARE(ColourPalette::hasCameraPalette(&d), own);
    // Only the choice Camera is ever replaced, and only when the photo has no colours of its own.
    // Grey in the next line stays grey for every kind of photo.
    QCOMPARE(ColourPalette::effective(&d, ColourPalette::Camera), own ? ColourPalette::Camera : ColourPalette::Iron);
    QCOMPARE(ColourPalette::effective(&d, ColourPalette::Grey), ColourPalette::Grey);
    // The stored palette is handed on in its own order, without being reversed, because it already
    // starts at the hot end.
    if (own)
        QCOMPARE(ColourPalette::plateColours(d, ColourPalette::Camera), d.paletteColors);
}

void TestColourPalette::recolouredPictureKeepsTemperatures()
{
    const ImageFileData d = bmpRecord();
    // Camera: the file's own colours, pixel for pixel.
    const QImage own = ThermalPicture::render(&d, ThermalPicture::FullMin, ThermalPicture::FullMax);
    const ImageFileData same = ColourPalette::recoloured(d, ColourPalette::Camera);
    // Compares whole images, so a change in size or in a single pixel would show.
    QCOMPARE(ThermalPicture::render(&same, ThermalPicture::FullMin, ThermalPicture::FullMax), own);

    const ImageFileData grey = ColourPalette::recoloured(d, ColourPalette::Grey);
    const QImage picture = ThermalPicture::render(&grey, ThermalPicture::FullMin, ThermalPicture::FullMax);
    QCOMPARE(QColor(picture.pixel(0, 0)), QColor(0, 0, 0));
    // Grey level equals sample, so sample 85 becomes (85, 85, 85). This middle pixel would expose
    // a reversed palette or a wrong scale as well as the ends do.
    QCOMPARE(QColor(picture.pixel(1, 0)), QColor(85, 85, 85));
    QCOMPARE(QColor(picture.pixel(3, 0)), QColor(255, 255, 255));
    // A narrowed plate range spreads the chosen palette, as it does the file's.
    const QImage narrowed = ThermalPicture::render(&grey, 255 - 85, 255 - 170);
    // Plate positions count from the hot end: 255 − 85 = 170 puts the cold limit at sample 85, and
    // 255 − 170 = 85 puts the hot limit at sample 170. Pixel 0 lies below the range and takes the
    // cold end; pixel 2 sits on the hot limit and is already white.
    QCOMPARE(QColor(narrowed.pixel(0, 0)), QColor(0, 0, 0));
    QCOMPARE(QColor(narrowed.pixel(2, 0)), QColor(255, 255, 255));
    // The temperatures are the record's, shared, not copied.
    QVERIFY(grey.celsius.constData() == d.celsius.constData());
    // Equal pointers prove that both records use one buffer. constData is used because it never
    // detaches a shared container.
    QVERIFY(grey.samples.constData() == d.samples.constData());
    // The source keeps its palette: the recoloured record must detach its own copy before changing
    // it.
    QCOMPARE(d.paletteColors.first(), QColor(255, 0, 77));
}

// QColor and QImage work without an application object, so none is created.
QTEST_APPLESS_MAIN(TestColourPalette)
#include "tst_colourpalette.moc"
