/*
 * Checks generated thermal photo files byte by byte against the generator's own scene, palette and
 * sample functions and against fixed offsets. A photo starts with a BMP picture of PictureSize
 * bytes, followed by one byte per pixel of temperature samples, 512 bytes of palette and a block
 * of settings. The model code decides in which order samples and markers are stored. The last test
 * writes a whole sample folder and an options file and reads both back.
 */
#include "photogen.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace PhotoGen;

class TstPhotoGen : public QObject
{
    Q_OBJECT

private slots:
    void sizes_data();
    void sizes();
    void pictureMatchesSamples_data();
    void pictureMatchesSamples();
    void layouts_data();
    void layouts();
    void trailer();
    void markers_data();
    void markers();
    void sampleFolder();
};

void TstPhotoGen::sizes_data()
{
    QTest::addColumn<bool>("longSize");
    QTest::addColumn<int>("size");
    QTest::newRow("short") << false << ShortSize;
    QTest::newRow("long") << true << LongSize;
}

void TstPhotoGen::sizes()
{
    QFETCH(bool, longSize);
    QFETCH(int, size);
    PhotoSpec recipe;
    recipe.longSize = longSize;
    const QByteArray bytes = photoBytes(recipe);
    QCOMPARE(bytes.size(), size);
    // BMP header fields: width at byte 18, height at 22 and the start of the pixels at 10. The
    // pixels start at 54 because the file header takes 14 bytes and the info header 40.
    QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 18), Width);
    QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 22), Height);
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 10), 54u);
    // The three bytes between the pixels and the thermal block are zero.
    QCOMPARE(bytes.mid(54 + Width * Height * 2, 3), QByteArray(3, '\0'));
}

void TstPhotoGen::pictureMatchesSamples_data()
{
    QTest::addColumn<int>("palette");
    QTest::addColumn<bool>("longSize");
    // Palettes pass through the table as int, so the enum needs no metatype declaration.
    QTest::newRow("iron") << int(Palette::Iron) << false;
    QTest::newRow("rainbow long") << int(Palette::Rainbow) << true;
    QTest::newRow("grey") << int(Palette::Grey) << false;
}

// Qt's BMP reader sees the picture in front, and each pixel is the palette
// colour of the sample at the same place (to the 5 bits per channel that the
// picture keeps).
void TstPhotoGen::pictureMatchesSamples()
{
    QFETCH(int, palette);
    QFETCH(bool, longSize);
    PhotoSpec recipe;
    recipe.palette = Palette(palette);
    recipe.longSize = longSize;
    recipe.seed = 7;
    // The spot pins the sample at (10, 20) to 255; the last check reads it back at index 20 * 320
    // + 10 = 6410.
    recipe.spots = {Spot{QPoint(10, 20), 5, 255}};
    QByteArray bytes = photoBytes(recipe);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "bmp");
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), QSize(Width, Height));

    const QByteArray grid = sceneGrid(recipe);
    const QVector<quint16> entries = paletteEntries(recipe.palette);
    const QPoint points[] = {QPoint(0, 0), QPoint(319, 0), QPoint(0, 239), QPoint(10, 20), QPoint(200, 150)};
    for (const QPoint &p : points) {
        // The cast to uchar matters where char is signed: a sample of 200 would otherwise become
        // -56 and index outside the palette.
        const quint16 v = entries.at(uchar(grid.at(p.y() * Width + p.x())));
        const QColor c = image.pixelColor(p);
        // An entry holds 5 bits of red, 6 of green and 5 of blue. Green drops its lowest bit to
        // compare at 5 bits: for 0x07E0 it is 63, then 31, and a channel of 255 shifted by 3 is
        // also 31.
        QCOMPARE(c.red() >> 3, v >> 11);
        QCOMPARE(c.green() >> 3, ((v >> 5) & 63) >> 1);
        QCOMPARE(c.blue() >> 3, v & 31);
    }
    QCOMPARE(uchar(grid.at(20 * Width + 10)), uchar(255));
}

void TstPhotoGen::layouts_data()
{
    QTest::addColumn<int>("modelCode");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("storedIndex");
    // The rotated layout stores the picture by columns, the last one first: index (319 - x) * 240
    // + y. The origin gives 319 * 240 = 76560, and (319, 239) gives 239.
    QTest::newRow("rotated 1 origin") << 1 << QPoint(0, 0) << 76560;
    QTest::newRow("rotated 6 far corner") << 6 << QPoint(319, 239) << 239;
    // The reversed layout runs backwards from the last sample: 76799 - (y * 320 + x), so (1, 0) is
    // at 76798.
    QTest::newRow("reversed 5 origin") << 5 << QPoint(0, 0) << 76799;
    QTest::newRow("reversed 9 (1, 0)") << 9 << QPoint(1, 0) << 76798;
    // A model code without a known layout keeps plain row order, here 2 * 320 + 5 = 645.
    QTest::newRow("unknown 3 as is") << 3 << QPoint(5, 2) << 2 * 320 + 5;
}

void TstPhotoGen::layouts()
{
    QFETCH(int, modelCode);
    QFETCH(QPoint, point);
    QFETCH(int, storedIndex);
    PhotoSpec recipe;
    recipe.modelCode = modelCode;
    recipe.seed = 3;
    const QByteArray grid = sceneGrid(recipe);
    const QByteArray bytes = photoBytes(recipe);
    const QByteArray stored = bytes.mid(PictureSize, Width * Height);
    QCOMPARE(stored, storedSamples(grid, modelCode));
    // storedSamples and decodedGrid have to be exact inverses for each model code.
    QCOMPARE(decodedGrid(stored, modelCode), grid);
    // A distinct value at the point shows the index arithmetic, not just a round trip.
    QByteArray marked = grid;
    // XOR with 0x55 flips four bits, so the marked sample is sure to differ from the one the scene
    // had there.
    marked[point.y() * Width + point.x()] = char(grid.at(point.y() * Width + point.x()) ^ 0x55);
    const QByteArray markedStored = storedSamples(marked, modelCode);
    QCOMPARE(markedStored.at(storedIndex), marked.at(point.y() * Width + point.x()));
}

void TstPhotoGen::trailer()
{
    PhotoSpec recipe;
    // The fields get values that differ from each other, two of them negative, so swapped fields
    // or a lost sign show up.
    recipe.unitFlag = 2;
    recipe.highTemp = 1234;
    recipe.lowTemp = -150;
    recipe.highSample = 250;
    recipe.lowSample = 3;
    recipe.centerTemp = -7;
    recipe.emissivity = 87;
    recipe.modelCode = 9;
    recipe.palette = Palette::Rainbow;
    for (int i = 0; i < 6; ++i)
        recipe.markers[i] = quint16(1000 + i);
    const QByteArray bytes = photoBytes(recipe);
    const char *p = bytes.constData() + PictureSize + Width * Height;
    QCOMPARE(qFromLittleEndian<quint16>(p + 2 * 7), paletteEntries(Palette::Rainbow).at(7));
    // The palette takes 256 entries of two bytes, 512 in all; the settings follow directly.
    const char *t = p + 512;
    QCOMPARE(uchar(t[0]), uchar(2));
    // The 16-bit fields at 1, 3 and 7 lie at odd offsets within the block, so they are read
    // through qFromLittleEndian, which copes with unaligned addresses.
    QCOMPARE(qFromLittleEndian<qint16>(t + 1), qint16(1234));
    QCOMPARE(qFromLittleEndian<qint16>(t + 3), qint16(-150));
    QCOMPARE(uchar(t[5]), uchar(250));
    QCOMPARE(uchar(t[6]), uchar(3));
    QCOMPARE(qFromLittleEndian<qint16>(t + 7), qint16(-7));
    QCOMPARE(uchar(t[9]), uchar(87));
    QCOMPARE(uchar(t[10]), uchar(9));
    // The sixth marker value takes bytes 24 and 25, and the file must end right behind it at 26.
    QCOMPARE(qFromLittleEndian<quint16>(t + 24), quint16(1005));
    QCOMPARE(t + 26, bytes.constData() + bytes.size());
}

void TstPhotoGen::markers_data()
{
    QTest::addColumn<int>("modelCode");
    QTest::addColumn<int>("marker");
    QTest::newRow("rotated marker 1") << 1 << 1;
    QTest::newRow("rotated marker 3") << 6 << 3;
    QTest::newRow("reversed marker 2") << 5 << 2;
}

// The stored pair decodes back to the position by the camera's marker rules.
void TstPhotoGen::markers()
{
    QFETCH(int, modelCode);
    QFETCH(int, marker);
    const QPoint pos(158, 119);
    const QPair<quint16, quint16> ab = storedMarker(modelCode, marker, pos);
    const int a = ab.first, b = ab.second;
    QPoint decoded;
    // Worked for (158, 119): the reversed models store a = 161 and b = 120, as 320 - 161 - 1 = 158
    // and 240 - 120 - 1 = 119. The rotated ones store a = 120, with b = 161, or b = 159 for marker
    // 3, whose x is not mirrored.
    if (modelCode == 5 || modelCode == 9)
        decoded = QPoint(Width - a - 1, Height - b - 1);
    else if (marker == 3)
        decoded = QPoint(b - 1, a - 1);
    else
        decoded = QPoint(Width - b - 1, a - 1);
    QCOMPARE(decoded, pos);
}

void TstPhotoGen::sampleFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList paths = writeSampleFolder(dir.path() + "/samples");
    QVERIFY(paths.size() >= 25);
    QSet<int> models;
    bool nested = false;
    for (const QString &path : paths) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.size() == ShortSize || bytes.size() == LongSize);
        // The model code is byte 10 of the settings block, the same place the trailer test reads.
        models.insert(uchar(bytes.at(PictureSize + Width * Height + 512 + 10)));
        // A file directly in samples has two more slashes than the temporary folder, so more than
        // three means at least two folder levels below samples.
        nested = nested || path.count('/') > dir.path().count('/') + 3;
    }
    QVERIFY(models.contains(1) && models.contains(5) && models.contains(6) && models.contains(9));
    QVERIFY(models.size() > 4);
    QVERIFY(nested);
    // Oldest written first, so the modification times rise with the writing order.
    QVERIFY(QFileInfo(paths.first()).lastModified() < QFileInfo(paths.last()).lastModified());

    const QString options = dir.path() + "/options.xml";
    QVERIFY(writeOptionsFile(options, dir.path() + "/samples"));
    QFile f(options);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QStringList names;
    QString preDir;
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QLatin1String("options"));
    // readElementText reads up to the element's end tag, so the next call finds its sibling. The
    // loop ends at the end tag of the root.
    while (xml.readNextStartElement()) {
        names << xml.name().toString();
        const QString text = xml.readElementText();
        if (names.last() == QLatin1String("PreDir"))
            preDir = text;
    }
    QVERIFY(!xml.hasError());
    // The compare covers the order of the elements as well as their names.
    QCOMPARE(names, QStringList({"Geometry", "State", "Language", "ShapeColor", "PreDir", "PreExportDir"}));
    QCOMPARE(preDir, dir.path() + "/samples");
}

// No display is needed: reading a BMP into a QImage works with the plain core application this
// macro creates.
QTEST_GUILESS_MAIN(TstPhotoGen)
#include "tst_photogen.moc"
