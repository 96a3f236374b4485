#include <QtTest>

#include "imagefiledata.h"
#include "thermalpicture.h"

namespace {

// A stored palette whose 256 entries are all different.
QColor storedEntry(int i)
{
    return QColor(i, 255 - i, (i * 37) % 256);
}

// A record the way the reader builds it: colour of sample s is stored entry s,
// plate colour k is stored entry 255 - k.
ImageFileData makeRecord(int w, int h)
{
    ImageFileData d;
    d.width = w;
    d.height = h;
    for (int k = 0; k < 256; ++k)
        d.paletteColors.append(storedEntry(255 - k));
    for (int i = 0; i < w * h; ++i) {
        const int s = i % 256;
        d.samples.append(char(s));
        d.pixelColors.append(storedEntry(s));
        d.celsius.append(s / 10.0);
        d.fahrenheit.append(s / 10.0 * 1.8 + 32);
    }
    return d;
}

} // namespace

class TestThermalPicture : public QObject
{
    Q_OBJECT

private slots:
    void paletteEntry_data();
    void paletteEntry();
    void fullRangeKeepsTheFileColours();
    void narrowedRangeSpreads();
    void recordsWithoutSamples_data();
    void recordsWithoutSamples();
};

void TestThermalPicture::paletteEntry_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("minV");
    QTest::addColumn<int>("maxV");
    QTest::addColumn<int>("entry");

    // Full range: every sample keeps its own entry.
    QTest::newRow("full, coldest") << 0 << 255 << 0 << 0;
    QTest::newRow("full, middle") << 77 << 255 << 0 << 77;
    QTest::newRow("full, hottest") << 255 << 255 << 0 << 255;
    // Plate 100..155 is samples 100..155, spread over 0..255.
    QTest::newRow("narrowed, below") << 99 << 155 << 100 << 0;
    QTest::newRow("narrowed, cold handle") << 100 << 155 << 100 << 0;
    QTest::newRow("narrowed, inside") << 111 << 155 << 100 << 51;   // 11 * 255 / 55
    QTest::newRow("narrowed, hot handle") << 155 << 155 << 100 << 255;
    QTest::newRow("narrowed, above") << 156 << 155 << 100 << 255;
    // Only the cold handle moved up to plate 55: samples 200..255 remain.
    QTest::newRow("cold handle raised, below") << 199 << 55 << 0 << 0;
    QTest::newRow("cold handle raised, inside") << 227 << 55 << 0 << 125;   // 27 * 255 / 55 = 125.2
    // Only the hot handle moved down to plate 200: samples 0..55.
    QTest::newRow("hot handle lowered, above") << 56 << 255 << 200 << 255;
    QTest::newRow("hot handle lowered, inside") << 11 << 255 << 200 << 51;
    QTest::newRow("handles on one band, that band") << 128 << 127 << 127 << 128;
    QTest::newRow("handles on one band, colder") << 127 << 127 << 127 << 0;
    QTest::newRow("handles on one band, hotter") << 129 << 127 << 127 << 255;
    QTest::newRow("handles swapped") << 111 << 100 << 155 << 51;
    QTest::newRow("out of range is clamped") << 77 << 900 << -4 << 77;
}

void TestThermalPicture::paletteEntry()
{
    QFETCH(int, sample);
    QFETCH(int, minV);
    QFETCH(int, maxV);
    QFETCH(int, entry);
    QCOMPARE(ThermalPicture::paletteEntry(sample, minV, maxV), entry);
}

void TestThermalPicture::fullRangeKeepsTheFileColours()
{
    ImageFileData d = makeRecord(40, 30);
    // A file whose pixel colours do not follow its palette still shows its own colours.
    d.pixelColors[5] = Qt::magenta;
    const QImage image = ThermalPicture::render(&d, 255, 0);
    QCOMPARE(image.size(), QSize(40, 30));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x)
            QCOMPARE(image.pixel(x, y), d.pixelColors.at(y * 40 + x).rgb());
    }
}

void TestThermalPicture::narrowedRangeSpreads()
{
    const ImageFileData d = makeRecord(32, 8);   // samples 0..255, one each
    const QImage image = ThermalPicture::render(&d, 155, 100);
    for (int s = 0; s < 256; ++s) {
        const int entry = s < 100 ? 0 : s > 155 ? 255 : qRound((s - 100) * 255 / 55.0);
        QCOMPARE(QColor(image.pixel(s % 32, s / 32)), storedEntry(entry));
    }
    // The sub-range uses the whole palette: both ends and many colours between.
    QSet<QRgb> colours;
    for (int s = 100; s <= 155; ++s)
        colours.insert(image.pixel(s % 32, s / 32));
    QCOMPARE(colours.size(), 56);
}

void TestThermalPicture::recordsWithoutSamples_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("hasSamples");

    QTest::newRow("complete") << 8 << 4 << 32 << true;
    QTest::newRow("no samples") << 320 << 240 << 0 << false;
    QTest::newRow("too few samples") << 8 << 4 << 31 << false;
    QTest::newRow("zero size") << 0 << 4 << 0 << false;
    QTest::newRow("negative size") << -8 << -4 << 32 << false;
    QTest::newRow("overflowing size") << 65536 << 65536 << 0 << false;
}

void TestThermalPicture::recordsWithoutSamples()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, samples);
    QFETCH(bool, hasSamples);
    ImageFileData d;
    d.width = width;
    d.height = height;
    d.samples = QByteArray(samples, '\x10');
    QCOMPARE(ThermalPicture::hasSamples(&d), hasSamples);
    QCOMPARE(ThermalPicture::render(&d, 255, 0).isNull(), !hasSamples);
    QVERIFY(!ThermalPicture::hasTemperatures(&d));
    QVERIFY(!ThermalPicture::hasSamples(nullptr));
}

QTEST_GUILESS_MAIN(TestThermalPicture)
#include "tst_thermalpicture.moc"
