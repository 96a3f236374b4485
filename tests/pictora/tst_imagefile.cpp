/*
 * Checks how ImageFile turns a stored photo into its record of samples, temperatures, colours,
 * marker positions and unit, and when that record is refused, kept, released or decoded again.
 * Most tests follow one path: fill in a PhotoSpec, let PhotoGen turn it into bytes, patch these
 * where the recipe cannot express the case, write them to a temporary folder, load the file and
 * compare fields of data(). Functions ending in _data supply the rows that the test of the same
 * name fetches. Later tests follow one or more photos through loading, release and reloading,
 * where the order of the calls is what is being tested.
 */
#include "imagefile.h"
#include "photogen.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <vector>

using PhotoGen::PhotoSpec;

namespace {

// Writes a little-endian value over bytes at offset.
template<typename T>
void patch(QByteArray &bytes, int offset, T value)
{
    // The conversion fixes the byte order in memory, so the copy below gives the same file bytes
    // on a big-endian host.
    const T le = qToLittleEndian(value);
    // Removes and inserts the same number of bytes, so the array keeps its size as long as offset
    // + sizeof(T) lies within it. That matters because load() decides by file size too.
    bytes.replace(offset, int(sizeof(T)), reinterpret_cast<const char *>(&le), int(sizeof(T)));
}

// A grid whose value at each index differs from its neighbours, so that any
// wrong index arithmetic shows.
QByteArray patternGrid()
{
    // Left uninitialised because the loop below writes all 76800 bytes, one per pixel of a 320 x
    // 240 picture.
    QByteArray grid(76800, Qt::Uninitialized);
    // The step to the right is 7, and the step down is 320 * 7 + 1 = 2241, which is 193 modulo
    // 256. Index 0 holds 0, index 1 holds 7 and index 320 holds 193. Values do repeat within a
    // row, 256 pixels apart.
    for (int i = 0; i < grid.size(); ++i)
        grid[i] = char((i * 7 + i / 320) & 0xff);
    return grid;
}

} // namespace

// Qt Test runs the private slots as tests, except for init and the _data functions, which it calls
// itself. A new table-driven test therefore needs both slots, with names that match exactly.
class TstImageFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void sizes_data();
    void sizes();
    void longSizeDecodesLikeShort();
    void pictureHeader_data();
    void pictureHeader();
    void decodedOnce();
    void failedLoadRetries();
    void notAPlainFile();
    void layouts_data();
    void layouts();
    void unknownModel();
    void markers_data();
    void markers();
    void temperatures_data();
    void temperatures();
    void colours();
    void units_data();
    void units();
    void updateUnitSignal();
    void interfaceCasting();
    void recentAndWatchedPhotosKeepTheirArrays();
    void releasedPhotoDecodesAgain();
    void decodesFromMemoryLikeFromTheFile();

private:
    QString write(const QString &name, const QByteArray &bytes);
    // Lets a test pass a recipe where nothing has to be patched; the bytes go through the other
    // overload.
    QString write(const QString &name, const PhotoSpec &recipe) { return write(name, PhotoGen::photoBytes(recipe)); }

    // Holds the folder of the running test. Replacing or destroying the QTemporaryDir removes the
    // folder with everything in it.
    QScopedPointer<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function and before each data row, so every run starts in an
// empty folder. That is why so many tests can use the name x.bmp without meeting each other's
// files.
void TstImageFile::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Returns the full path of the written file. Writing to a name already used in the same test
// replaces the content, which decodedOnce and failedLoadRetries rely on.
QString TstImageFile::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    // QVERIFY returns without a value and so cannot be used in a function returning QString. A
    // failed write aborts the whole run instead of letting a test go on with a file that is not
    // there.
    if (!PhotoGen::writeBytes(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Just two exact lengths load. The rows one byte to either side of the short one show that neither
// a minimum nor a range is enough.
void TstImageFile::sizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("loads");
    QTest::newRow("short") << PhotoGen::ShortSize << true;
    QTest::newRow("long") << PhotoGen::LongSize << true;
    QTest::newRow("short + 1") << PhotoGen::ShortSize + 1 << false;
    QTest::newRow("short - 1") << PhotoGen::ShortSize - 1 << false;
    QTest::newRow("long + 1") << PhotoGen::LongSize + 1 << false;
    QTest::newRow("10 bytes") << 10 << false;
    QTest::newRow("empty") << 0 << false;
}

// Cuts or extends the bytes of one long photo to the wanted size. isValid() holds in every row,
// even for an empty file, so it does not depend on the content; load() is what refuses.
void TstImageFile::sizes()
{
    QFETCH(int, size);
    QFETCH(bool, loads);
    PhotoSpec recipe;
    recipe.longSize = true;
    QByteArray bytes = PhotoGen::photoBytes(recipe);
    bytes.resize(size);   // zero-filled when growing
    ImageFile photo(QFileInfo(write("x.bmp", bytes)));
    QVERIFY(photo.isValid());
    QCOMPARE(photo.load(), loads);
    QCOMPARE(photo.data()->samples.size(), loads ? 76800 : 0);
    QCOMPARE(photo.data()->width, loads ? 320 : 0);
    // -1 means that no unit is known yet. A refused file must leave it so, while an accepted one
    // takes the unit from its flag, here 0.
    QCOMPARE(photo.unit(), loads ? 0 : -1);
    // What was read stays in raw even when refused.
    QCOMPARE(photo.data()->raw.size(), size);
}

// Loads the same recipe in both lengths and expects equal records. The upper-case extension of the
// long file also shows that the suffix is matched without regard to case.
void TstImageFile::longSizeDecodesLikeShort()
{
    PhotoSpec recipe;
    recipe.modelCode = 6;
    recipe.markers[0] = 17;
    // The lambda changes a copy, so recipe stays short for the other photo and the two differ in
    // longSize alone.
    QByteArray longBytes = PhotoGen::photoBytes([&] { PhotoSpec s = recipe; s.longSize = true; return s; }());
    // Puts recognisable filler just past the short length. If the decoder took any of the fields
    // compared below from there, the two records would differ.
    longBytes.replace(PhotoGen::ShortSize, 18, QByteArray(18, '\x5a'));
    ImageFile shortPhoto(QFileInfo(write("short.bmp", recipe)));
    ImageFile longPhoto(QFileInfo(write("long.BMP", longBytes)));
    QVERIFY(shortPhoto.load());
    QVERIFY(longPhoto.load());
    const ImageFileData *a = shortPhoto.data();
    const ImageFileData *b = longPhoto.data();
    QCOMPARE(b->samples, a->samples);
    QCOMPARE(b->rawPalette, a->rawPalette);
    QCOMPARE(b->celsius, a->celsius);
    QCOMPARE(b->pixelColors, a->pixelColors);
    QCOMPARE(b->spot1X, a->spot1X);
    QCOMPARE(b->modelCode, a->modelCode);
    QCOMPARE(b->unitText, a->unitText);
}

void TstImageFile::pictureHeader_data()
{
    QTest::addColumn<qint32>("w");
    QTest::addColumn<qint32>("h");
    QTest::addColumn<bool>("loads");
    QTest::newRow("320 x 240") << 320 << 240 << true;
    QTest::newRow("240 x 320") << 240 << 320 << true;
    QTest::newRow("76800 x 1") << 76800 << 1 << true;
    QTest::newRow("640 x 240") << 640 << 240 << false;
    QTest::newRow("0 x 240") << 0 << 240 << false;
    QTest::newRow("negative both") << -320 << -240 << false;
    QTest::newRow("negative height") << 320 << -240 << false;
    // 4 x 1073760960 wraps to 76800 in 32 bits.
    QTest::newRow("overflow") << 4 << 1073760960 << false;
}

// Overwrites width and height in the picture header while the file size stays valid, so a refusal
// can come from the header alone. Accepted shapes hold 76800 pixels but need not be 320 x 240.
void TstImageFile::pictureHeader()
{
    QFETCH(qint32, w);
    QFETCH(qint32, h);
    QFETCH(bool, loads);
    PhotoSpec recipe;
    recipe.modelCode = 1;
    recipe.markers[0] = 5;
    recipe.markers[1] = 7;
    QByteArray bytes = PhotoGen::photoBytes(recipe);
    patch<qint32>(bytes, 18, w);
    patch<qint32>(bytes, 22, h);
    ImageFile photo(QFileInfo(write("x.bmp", bytes)));
    QCOMPARE(photo.load(), loads);
    const ImageFileData *d = photo.data();
    QCOMPARE(d->samples.size(), loads ? 76800 : 0);
    QCOMPARE(d->celsius.size(), loads ? 76800 : 0);
    if (loads) {
        QCOMPARE(d->width, w);
        // Marker 1 is measured from the right edge in this layout, so the result depends on the
        // patched width: 320 - 7 - 1 = 312, but 240 - 7 - 1 = 232.
        QCOMPARE(d->spot1X, w - 7 - 1);
        // Every sample of the rotated layout comes from inside the stored block.
        const QByteArray stored = d->rawSamples;
        // Pixel (x, y) is read from stored index (w - 1 - x) * h + y. For 240 x 320 the first
        // pixel comes from 239 * 320 = 76480 and the last from 319. With a fixed 320 x 240 in the
        // formula, the other shapes would fail here.
        QCOMPARE(d->samples.at(0), stored.at((w - 1) * h));
        QCOMPARE(d->samples.at(76799), stored.at(h - 1));
    } else {
        // The recipe has model 1 and non-zero markers, so zeros here show that a bad header leaves
        // these fields unset and no half-filled record behind.
        QCOMPARE(d->width, 0);
        QCOMPARE(d->modelCode, 0);
        QCOMPARE(d->spot1X, 0);
        QVERIFY(d->palette.isEmpty());
    }
}

// Pins what load() does on a photo that is already decoded: it keeps the record as it is, yet
// still fails once the file is gone.
void TstImageFile::decodedOnce()
{
    PhotoSpec recipe;
    recipe.highTemp = 600;
    const QString path = write("x.bmp", recipe);
    // Braces are needed when the argument is a plain name: ImageFile photo(QFileInfo(path)) would
    // declare a function with a parameter called path.
    ImageFile photo{QFileInfo(path)};
    QVERIFY(photo.load());
    const QByteArray samples = photo.data()->samples;

    // A changed file is not read again.
    recipe.seed = 99;
    // Both the seed and the temperature change, so a second reading would show up in highTemp,
    // which has to stay 600.
    recipe.highTemp = 900;
    write("x.bmp", recipe);
    QVERIFY(photo.load());
    QCOMPARE(photo.data()->highTemp, qint16(600));
    QCOMPARE(photo.data()->samples, samples);

    // A deleted one fails, decoded or not, but keeps its record.
    QVERIFY(QFile::remove(path));
    QVERIFY(!photo.load());
    QCOMPARE(photo.data()->samples, samples);
    QVERIFY(photo.isValid());
}

// A failure must not be remembered. The same object first meets a 10-byte file and then, at the
// same path, a complete photo, which it has to read afresh.
void TstImageFile::failedLoadRetries()
{
    const QString path = write("x.bmp", QByteArray(10, 'x'));
    ImageFile photo{QFileInfo(path)};
    QVERIFY(photo.isValid());
    QVERIFY(!photo.load());
    QVERIFY(photo.data()->samples.isEmpty());
    write("x.bmp", PhotoSpec());
    QVERIFY(photo.load());
    QCOMPARE(photo.data()->samples.size(), 76800);
}

// Opening a named pipe would block the program; a folder is no photo.
void TstImageFile::notAPlainFile()
{
    const QString fifo = m_dir->filePath("pipe.bmp");
    // Nobody opens the pipe for writing, so a plain open for reading would wait for ever; a
    // regression here shows as a hanging test, not as a failed check.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ImageFile pipe{QFileInfo(fifo)};
    QVERIFY(!pipe.load());

    QVERIFY(QDir(m_dir->path()).mkdir("folder.bmp"));
    ImageFile folder{QFileInfo(m_dir->filePath("folder.bmp"))};
    QVERIFY(!folder.load());

    // The content is a complete photo, so the suffix alone makes it invalid, and load() refuses it
    // as well.
    ImageFile text{QFileInfo(write("x.txt", PhotoSpec()))};
    QVERIFY(!text.isValid());
    QVERIFY(!text.load());
}

// Models 1 and 6 store the picture turned by a quarter: pixel (x, y) lies at (319 - x) * 240 + y,
// so (0, 0) is at 319 * 240 = 76560 and (1, 0) at 318 * 240 = 76320. Models 5 and 9 store it
// turned by a half, at 76799 - (y * 320 + x).
void TstImageFile::layouts_data()
{
    QTest::addColumn<int>("modelCode");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("storedIndex");
    QTest::newRow("1: (0, 0)") << 1 << QPoint(0, 0) << 76560;
    QTest::newRow("1: (319, 239)") << 1 << QPoint(319, 239) << 239;
    QTest::newRow("6: (1, 0)") << 6 << QPoint(1, 0) << 76320;
    QTest::newRow("5: first is last") << 5 << QPoint(0, 0) << 76799;
    QTest::newRow("9: first is last") << 9 << QPoint(0, 0) << 76799;
    QTest::newRow("9: last is first") << 9 << QPoint(319, 239) << 0;
}

void TstImageFile::layouts()
{
    QFETCH(int, modelCode);
    QFETCH(QPoint, point);
    QFETCH(int, storedIndex);
    PhotoSpec recipe;
    recipe.modelCode = modelCode;
    recipe.grid = patternGrid();
    ImageFile photo(QFileInfo(write("x.bmp", recipe)));
    QVERIFY(photo.load());
    const ImageFileData *d = photo.data();
    QCOMPARE(d->modelCode, modelCode);
    // Ties the pixel to an absolute place in the stored block. The comparison of whole grids below
    // would also pass if PhotoGen and the decoder shared the same wrong turn.
    QCOMPARE(d->samples.at(point.y() * 320 + point.x()), d->rawSamples.at(storedIndex));
    // PhotoGen takes the grid as it is displayed and stores it in the layout of the model, so
    // decoding has to give the grid back.
    QCOMPARE(d->samples, recipe.grid);
}

// An unknown model code does not make load() fail. What depends on the layout stays empty or zero,
// while the stored block, palette, temperature range and unit are still filled in.
void TstImageFile::unknownModel()
{
    PhotoSpec recipe;
    recipe.modelCode = 3;
    // Non-zero markers make the zero positions below meaningful: they show that the stored values
    // were not decoded, not that they were zero to begin with.
    for (quint16 &m : recipe.markers)
        m = 50;
    ImageFile photo(QFileInfo(write("x.bmp", recipe)));
    QVERIFY(photo.load());
    const ImageFileData *d = photo.data();
    QCOMPARE(d->modelCode, 3);
    QVERIFY(d->samples.isEmpty());
    QVERIFY(d->celsius.isEmpty());
    QVERIFY(d->fahrenheit.isEmpty());
    QVERIFY(d->pixelColors.isEmpty());
    QCOMPARE(d->spot1X, 0);
    QCOMPARE(d->spot3Y, 0);
    QCOMPARE(d->rawSamples.size(), 76800);
    QCOMPARE(d->paletteColors.size(), 256);
    QCOMPARE(d->highTemp, recipe.highTemp);
    QCOMPARE(d->unitText, QString(QChar(0x2103)));
}

// For models 1 and 6, y is a - 1. On model 1, markers 1 and 2 have x = 320 - b - 1 and marker 3
// has x = b - 1, so a stored 100 gives 219 or 99. At b = 160 both formulas give 159, which is why
// the model 6 row cannot tell them apart. Models 5 and 9 use x = 319 - a and y = 239 - b, so 10,
// 20 becomes 309, 219.
void TstImageFile::markers_data()
{
    QTest::addColumn<int>("modelCode");
    QTest::addColumn<QVector<int>>("stored");     // a1, b1, a2, b2, a3, b3
    QTest::addColumn<QVector<int>>("decoded");    // x1, y1, x2, y2, x3, y3
    QTest::newRow("6: (121, 160) agree at w = 320")
        << 6 << QVector<int>{121, 160, 121, 160, 121, 160} << QVector<int>{159, 120, 159, 120, 159, 120};
    QTest::newRow("1: marker 3 counts from the other side")
        << 1 << QVector<int>{121, 100, 1, 319, 121, 100} << QVector<int>{219, 120, 0, 0, 99, 120};
    QTest::newRow("1: stored zeros")
        << 1 << QVector<int>{0, 0, 0, 0, 0, 0} << QVector<int>{319, -1, 319, -1, -1, -1};
    QTest::newRow("5: half turn")
        << 5 << QVector<int>{0, 0, 319, 239, 10, 20} << QVector<int>{319, 239, 0, 0, 309, 219};
    // The result must be a signed int wider than 16 bits: 319 - 65535 = -65216 would not fit in a
    // qint16.
    QTest::newRow("9: far outside, no clamping")
        << 9 << QVector<int>{65535, 65535, 0, 0, 0, 0} << QVector<int>{-65216, -65296, 319, 239, 319, 239};
}

void TstImageFile::markers()
{
    QFETCH(int, modelCode);
    QFETCH(QVector<int>, stored);
    QFETCH(QVector<int>, decoded);
    PhotoSpec recipe;
    recipe.modelCode = modelCode;
    for (int i = 0; i < 6; ++i)
        recipe.markers[i] = quint16(stored.at(i));
    ImageFile photo(QFileInfo(write("x.bmp", recipe)));
    QVERIFY(photo.load());
    const ImageFileData *d = photo.data();
    const QVector<int> got{d->spot1X, d->spot1Y, d->spot2X, d->spot2Y, d->spot3X, d->spot3Y};
    QCOMPARE(got, decoded);
}

// Temperatures are stored in tenths of a degree, and samples are mapped along the line through the
// high and low points. The middle row gives 20.0 + 51 / 255 * 30.0 = 26.0. The line is not cut off
// at its ends: 250 lies beyond 200 and gives 20.0 + 150 / 100 * 10.0 = 35.0.
void TstImageFile::temperatures_data()
{
    QTest::addColumn<int>("highSample");
    QTest::addColumn<int>("lowSample");
    QTest::addColumn<int>("highTemp");
    QTest::addColumn<int>("lowTemp");
    QTest::addColumn<int>("sample");
    QTest::addColumn<double>("celsius");
    QTest::newRow("255 -> 50.0") << 255 << 0 << 500 << 200 << 255 << 50.0;
    QTest::newRow("0 -> 20.0") << 255 << 0 << 500 << 200 << 0 << 20.0;
    QTest::newRow("middle") << 255 << 0 << 500 << 200 << 51 << 26.0;
    QTest::newRow("negative low") << 200 << 10 << 300 << -150 << 10 << -15.0;
    QTest::newRow("inverted samples") << 0 << 255 << 500 << 200 << 0 << 50.0;
    QTest::newRow("beyond the line") << 200 << 100 << 300 << 200 << 250 << 35.0;
    // One sample value for both ends: no line; every sample reads the high temperature.
    QTest::newRow("equal samples") << 128 << 128 << 450 << 200 << 17 << 45.0;
    QTest::newRow("equal samples, at it") << 128 << 128 << -450 << 200 << 128 << -45.0;
}

void TstImageFile::temperatures()
{
    QFETCH(int, highSample);
    QFETCH(int, lowSample);
    QFETCH(int, highTemp);
    QFETCH(int, lowTemp);
    QFETCH(int, sample);
    QFETCH(double, celsius);
    PhotoSpec recipe;
    recipe.highSample = quint8(highSample);
    recipe.lowSample = quint8(lowSample);
    recipe.highTemp = qint16(highTemp);
    recipe.lowTemp = qint16(lowTemp);
    recipe.grid = QByteArray(76800, char(sample));
    // With equal high and low samples a plain interpolation would divide by zero. This second
    // value, 238 when sample is 17, checks that a pixel away from the common sample gets no
    // infinity or NaN either.
    recipe.grid[5] = char(sample ^ 0xff);   // another value must still be finite
    ImageFile photo(QFileInfo(write("x.bmp", recipe)));
    QVERIFY(photo.load());
    const ImageFileData *d = photo.data();
    QCOMPARE(d->celsius.size(), 76800);
    QCOMPARE(d->fahrenheit.size(), 76800);
    // The values are results of floating-point arithmetic, so they are compared with a tolerance.
    // Fahrenheit is derived from the expected Celsius value: 50.0 gives 122.0.
    QVERIFY(qAbs(d->celsius.at(0) - celsius) < 1e-9);
    QVERIFY(qAbs(d->fahrenheit.at(0) - (celsius * 1.8 + 32)) < 1e-9);
    QVERIFY(std::isfinite(d->celsius.at(5)));
    QVERIFY(std::isfinite(d->fahrenheit.at(5)));
}

// Follows known 16-bit palette entries to the colours of single pixels and to the reversed
// palette. Pixels 0 to 4 hold samples 0 to 4 and pixel 5 holds 255, so both ends of the palette
// are used.
void TstImageFile::colours()
{
    PhotoSpec recipe;
    recipe.modelCode = 9;
    recipe.grid = QByteArray(76800, char(0));
    for (int i = 0; i < 5; ++i)
        recipe.grid[i] = char(i);
    recipe.grid[5] = char(255);
    QByteArray bytes = PhotoGen::photoBytes(recipe);
    const quint16 entries[] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000};
    // The palette follows the 76800 stored samples, with two bytes for each entry; entry 255
    // therefore starts 510 bytes into it.
    const int palette = PhotoGen::PictureSize + 76800;
    for (int i = 0; i < 5; ++i)
        patch<quint16>(bytes, palette + 2 * i, entries[i]);
    patch<quint16>(bytes, palette + 2 * 255, 0x1234);
    ImageFile photo(QFileInfo(write("x.bmp", bytes)));
    QVERIFY(photo.load());
    const ImageFileData *d = photo.data();

    // Red and blue have 5 bits and are multiplied by 8, green has 6 and is multiplied by 4. Full
    // scale is thus 31 * 8 = 248 and 63 * 4 = 252, so the entry 0xFFFF does not become pure white.
    const QColor expected[] = {QColor(248, 0, 0), QColor(0, 252, 0), QColor(0, 0, 248),
                               QColor(248, 252, 248), QColor(0, 0, 0)};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(d->pixelColors.at(i), expected[i]);
        // paletteColors runs backwards: stored entry i is at 255 - i. Pixels look up their sample
        // in the stored order, so using this list for them directly would invert the colours.
        QCOMPARE(d->paletteColors.at(255 - i), expected[i]);
    }
    // Gives (16, 68, 160): the fields of 0x1234 are 2, 17 and 20. Unequal fields would expose
    // swapped channels or a wrong shift.
    QCOMPARE(d->pixelColors.at(5), QColor((0x1234 >> 11) * 8, ((0x1234 >> 5) & 63) * 4, (0x1234 & 31) * 8));
    QCOMPARE(d->paletteColors.at(0), d->pixelColors.at(5));
    QCOMPARE(d->pixelColors.at(5).alpha(), 255);

    // palette: the stored entries in reverse order, the bytes of each unchanged.
    QCOMPARE(d->palette.size(), 512);
    QCOMPARE(d->palette.mid(0, 2), d->rawPalette.mid(510, 2));
    // The length must be given because the first byte is zero and would otherwise end the string.
    // 0xF800 is stored low byte first, and reversing the entries must not swap these two bytes.
    QCOMPARE(d->palette.mid(510, 2), QByteArray("\x00\xF8", 2));
    QCOMPARE(d->rawPalette.mid(0, 2), QByteArray("\x00\xF8", 2));
}

// Zero stands for Celsius and both non-zero flags for Fahrenheit, but unit() keeps the number
// itself, so flag 2 stays 2. A unit set before loading wins over the flag, even when that unit is
// 0.
void TstImageFile::units_data()
{
    QTest::addColumn<int>("unitFlag");
    QTest::addColumn<int>("setBefore");   // -1: none
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("sign");
    const QString c(QChar(0x2103)), f(QChar(0x2109));
    QTest::newRow("flag 0") << 0 << -1 << 0 << c;
    QTest::newRow("flag 1") << 1 << -1 << 1 << f;
    QTest::newRow("flag 2") << 2 << -1 << 2 << f;
    QTest::newRow("set 1 before, flag 0") << 0 << 1 << 1 << f;
    QTest::newRow("set 0 before, flag 1") << 1 << 0 << 0 << c;
}

void TstImageFile::units()
{
    QFETCH(int, unitFlag);
    QFETCH(int, setBefore);
    QFETCH(int, unit);
    QFETCH(QString, sign);
    PhotoSpec recipe;
    recipe.unitFlag = quint8(unitFlag);
    ImageFile photo(QFileInfo(write("x.bmp", recipe)));
    QCOMPARE(photo.unit(), -1);
    if (setBefore >= 0)
        photo.setUnit(setBefore);
    // Created after setUnit, which emits the signal itself; otherwise the rows that set a unit
    // first would count that emission.
    QSignalSpy spy(&photo, &ImageFile::updateUnit);
    QVERIFY(photo.load());
    QCOMPARE(photo.unit(), unit);
    QCOMPARE(photo.data()->unitText, sign);
    // The record keeps the flag as stored in the file, even where a unit set earlier decides
    // unit() and unitText.
    QCOMPARE(photo.data()->unitFlag, quint8(unitFlag));
    QCOMPARE(spy.count(), 0);   // decoding does not announce the unit
}

void TstImageFile::updateUnitSignal()
{
    ImageFile photo(QFileInfo(write("x.bmp", PhotoSpec())));
    QVERIFY(photo.load());
    // Others connect by signature string.
    QSignalSpy spy(&photo, SIGNAL(updateUnit(int)));
    QVERIFY(spy.isValid());
    photo.setUnit(1);
    photo.setUnit(1);
    photo.setUnit(0);
    // Setting the same unit twice still emits twice. Skipping unchanged values in setUnit would
    // break this.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
    QCOMPARE(spy.at(2).at(0).toInt(), 0);
    QCOMPARE(photo.unit(), 0);
    QCOMPARE(photo.data()->unitText, QString(QChar(0x2103)));
    // Once a photo is decoded, any non-zero value gives the Fahrenheit sign, -1 included, although
    // unit() uses -1 for "not known" before loading.
    photo.setUnit(-1);
    QCOMPARE(photo.data()->unitText, QString(QChar(0x2109)));
}

// An interface base may lie at another address than the QObject part of the same object. The
// pointers are therefore compared after conversion, to show that each lookup returns the matching
// part and not just the start of the object.
void TstImageFile::interfaceCasting()
{
    ImageFile photo(QFileInfo(write("x.bmp", PhotoSpec())));
    QObject *object = &photo;
    IImageFile *iface = qobject_cast<IImageFile *>(object);
    QCOMPARE(iface, static_cast<IImageFile *>(&photo));
    QCOMPARE(iface->object(), object);
    QCOMPARE(object->qt_metacast("com.kelo.IImageFile"), static_cast<void *>(iface));
    // The interface must be found by its plain class name as well as by its identifier, with the
    // same pointer for both.
    QCOMPARE(object->qt_metacast("IImageFile"), static_cast<void *>(iface));
    QCOMPARE(object->qt_metacast("ImageFile"), static_cast<void *>(&photo));
    QCOMPARE(object->qt_metacast("QObject"), static_cast<void *>(object));
    QVERIFY(!object->qt_metacast("com.kelo.IPictora"));
    QCOMPARE(iface->fileInfo().fileName(), QStringLiteral("x.bmp"));
}

// A long session keeps the arrays of the last few photos loaded and of the
// photo on show (whose updateUnit somebody listens to); the others give
// theirs up. Run under ASan, this also shows that nothing reads freed arrays.
void TstImageFile::recentAndWatchedPhotosKeepTheirArrays()
{
    // Six more than the number kept: photo 0 is watched, photos 1 to 5 must lose their arrays, and
    // from photo 6 on exactly KeptPhotos photos remain.
    constexpr int Count = RecordKeeper::KeptPhotos + 6;
    std::vector<std::unique_ptr<ImageFile>> photos;
    for (int i = 0; i < Count; ++i) {
        PhotoSpec recipe;
        recipe.seed = quint32(i + 1);
        recipe.highTemp = qint16(400 + i);
        photos.emplace_back(new ImageFile(QFileInfo(write(QStringLiteral("p%1.bmp").arg(i), recipe))));
    }

    // Photo 0 is on show: somebody listens to it.
    QObject viewer;
    QVERIFY(photos[0]->load());
    QVERIFY(!photos[0]->isWatched());
    // The viewer serves as context object, so the lambda's connection can be found again and cut
    // by naming the receiver.
    QVERIFY(connect(photos[0].get(), &ImageFile::updateUnit, &viewer, [] {}));
    QVERIFY(photos[0]->isWatched());
    const ImageFileData *shown = photos[0]->data();
    // constData() does not detach, so equal addresses later prove that the arrays stayed in place
    // and were not released and rebuilt with the same values.
    const double *celsius = shown->celsius.constData();
    const QColor *colours = shown->pixelColors.constData();
    const double firstValue = shown->celsius.at(0);

    for (int i = 1; i < Count; ++i)
        QVERIFY(photos[size_t(i)]->load());

    // The photo on show is untouched: same arrays, same values.
    QVERIFY(photos[0]->isDecoded());
    QCOMPARE(photos[0]->data(), shown);
    QCOMPARE(shown->celsius.constData(), celsius);
    QCOMPARE(shown->pixelColors.constData(), colours);
    QCOMPARE(shown->celsius.at(0), firstValue);
    QCOMPARE(shown->celsius.size(), 76800);

    for (int i = 1; i < Count; ++i) {
        // Photo 0 takes none of the kept places: all KeptPhotos photos loaded last still have
        // their arrays, in addition to the watched one.
        const bool kept = i >= Count - RecordKeeper::KeptPhotos;
        const ImageFileData *d = photos[size_t(i)]->data();
        QCOMPARE(photos[size_t(i)]->isDecoded(), kept);
        QCOMPARE(d->samples.size(), kept ? 76800 : 0);
        QCOMPARE(d->celsius.size(), kept ? 76800 : 0);
        QCOMPARE(d->fahrenheit.size(), kept ? 76800 : 0);
        QCOMPARE(d->pixelColors.size(), kept ? 76800 : 0);
        QCOMPARE(d->raw.size(), kept ? PhotoGen::ShortSize : 0);
        // What is not per pixel stays readable.
        QCOMPARE(d->highTemp, qint16(400 + i));
        QCOMPARE(d->width, 320);
        QCOMPARE(d->paletteColors.size(), 256);
        QCOMPARE(d->unitText.size(), 1);
    }

    // Once nobody watches it, the photo on show goes the way of the others.
    QObject::disconnect(photos[0].get(), nullptr, &viewer, nullptr);
    // Photo 1 had lost its arrays, so this load decodes it again. Disconnecting alone is not
    // relied on to release photo 0; the check comes after another load.
    QVERIFY(photos[1]->load());
    QVERIFY(!photos[0]->isDecoded());
    QVERIFY(photos[0]->data()->celsius.isEmpty());
}

void TstImageFile::releasedPhotoDecodesAgain()
{
    PhotoSpec recipe;
    recipe.modelCode = 6;
    recipe.markers[0] = 17;
    ImageFile photo{QFileInfo(write("again.bmp", recipe))};
    QVERIFY(photo.load());
    photo.setUnit(1);
    // Copies the whole record, because data() will show empty arrays after the release and there
    // would be nothing left to compare with.
    const ImageFileData before = *photo.data();

    photo.releaseArrays();
    QVERIFY(!photo.isDecoded());
    QVERIFY(photo.data()->samples.isEmpty());
    QVERIFY(photo.data()->raw.isEmpty());

    // Decoded into whatever arrays another photo gave up.
    ImageFile other{QFileInfo(write("other.bmp", PhotoSpec()))};
    QVERIFY(other.load());
    // Another photo's arrays are given up just before the reload. Should they be reused, remains
    // of that photo would show in the comparisons below.
    other.releaseArrays();
    QVERIFY(photo.load());
    const ImageFileData *after = photo.data();
    QCOMPARE(after->raw, before.raw);
    QCOMPARE(after->samples, before.samples);
    QCOMPARE(after->celsius, before.celsius);
    QCOMPARE(after->fahrenheit, before.fahrenheit);
    QCOMPARE(after->pixelColors, before.pixelColors);
    QCOMPARE(after->spot1X, before.spot1X);
    // The unit chosen by the user survives; the file's flag does not override it.
    QCOMPARE(photo.unit(), 1);
    QCOMPARE(after->unitText, QString(QChar(0x2109)));

    // A released photo whose file has gone cannot come back.
    photo.releaseArrays();
    QVERIFY(QFile::remove(photo.fileInfo().absoluteFilePath()));
    // Unlike in decodedOnce, no samples survive here: they were released before the file was
    // deleted, and the failed load cannot fill them again.
    QVERIFY(!photo.load());
    QVERIFY(photo.data()->samples.isEmpty());
}

// Decodes the same bytes once through a file and once through loadBytes(). The path given to
// fromMemory does not exist, so its data can only come from the array passed in.
void TstImageFile::decodesFromMemoryLikeFromTheFile()
{
    PhotoSpec recipe;
    recipe.modelCode = 5;
    recipe.longSize = true;
    const QByteArray bytes = PhotoGen::photoBytes(recipe);
    ImageFile fromFile{QFileInfo(write("mem.bmp", bytes))};
    ImageFile fromMemory{QFileInfo(m_dir->filePath("absent.bmp")), true};
    QVERIFY(fromFile.load());
    QVERIFY(fromMemory.loadBytes(bytes));
    QCOMPARE(fromMemory.data()->raw, fromFile.data()->raw);
    QCOMPARE(fromMemory.data()->samples, fromFile.data()->samples);
    QCOMPARE(fromMemory.data()->celsius, fromFile.data()->celsius);
    QCOMPARE(fromMemory.data()->pixelColors, fromFile.data()->pixelColors);
    QCOMPARE(fromMemory.data()->paletteColors, fromFile.data()->paletteColors);

    ImageFile refused{QFileInfo(m_dir->filePath("absent.bmp")), true};
    // The size rule applies to bytes from memory too, and as in sizes() the refused bytes stay in
    // raw.
    QVERIFY(!refused.loadBytes(bytes.left(1000)));
    QCOMPARE(refused.data()->raw.size(), 1000);
    QVERIFY(refused.data()->samples.isEmpty());
}

// Starts the tests with a QCoreApplication, so they need no display; QColor works without a GUI
// application. The moc file has to be included after this because the class with Q_OBJECT is
// defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TstImageFile)
#include "tst_imagefile.moc"
