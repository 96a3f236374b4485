#include "testutils.h"

#include <QBitmap>
#include <QImageReader>
#include <QPixmap>
#include <QtTest>

// The pictures that other code relies on by size and shape: the About
// dialog's header and logo, the plate's arrow mask, the lister's
// placeholder, the recoloured palette and the window icon.
class tst_ResourcePictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sizes_data();
    void sizes();
    void arrowIsLeftPointingTriangle();
    void paletteIsPureBlack();
    void placeholderIsGrey();
    void iconFile();
};

void tst_ResourcePictures::initTestCase()
{
    // Referencing the bundle keeps the linker from dropping it.
    Q_INIT_RESOURCE(resources);
    TestUtils::registerResources();
}

void tst_ResourcePictures::sizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("alpha");

    QTest::newRow("header") << ":image/plix_header.png" << QSize(5120, 90) << false;
    QTest::newRow("logo") << ":image/plix_logo.png" << QSize(308, 50) << true;
    QTest::newRow("arrow") << ":/image/arrow-2.png" << QSize(32, 32) << true;
    QTest::newRow("placeholder") << ":/image/image2.png" << QSize(128, 128) << true;
    const char *icons[] = {"connect", "disconnect", "options", "exit", "play", "stop", "help",
                           "export", "import", "delete", "icon", "list2", "VIEW", "about",
                           "SDCard", "dir", "cursor", "dot", "line", "rectangle", "circle",
                           "eraser", "palette", "deleteAll", "list", "image"};
    for (const char *icon : icons)
        QTest::newRow(icon) << QStringLiteral(":/image/%1.png").arg(QLatin1String(icon)) << QSize(32, 32) << true;
}

void tst_ResourcePictures::sizes()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, alpha);
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    if (alpha) {
        QVERIFY(image.hasAlphaChannel());
        // Toolbar pictures stand on transparency: the corners are clear.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }
}

void tst_ResourcePictures::arrowIsLeftPointingTriangle()
{
    // The plate shows only the picture's alpha mask, filled with its colour.
    const QBitmap mask = QPixmap(QStringLiteral(":/image/arrow-2.png")).mask();
    const QImage shape = mask.toImage().convertToFormat(QImage::Format_Mono);
    QVERIFY(!shape.isNull());
    auto opaque = [&](int x, int y) { return shape.pixelIndex(x, y) == 1; };
    auto rowWidth = [&](int y) {
        int n = 0;
        for (int x = 0; x < 32; ++x)
            n += opaque(x, y);
        return n;
    };

    QVERIFY(opaque(4, 16));      // tip near the left edge, at mid-height
    QVERIFY(!opaque(4, 8));
    QVERIFY(!opaque(4, 24));
    QVERIFY(!opaque(30, 16));    // base a little right of the middle
    QVERIFY(opaque(17, 16));
    QVERIFY(rowWidth(16) > rowWidth(10));
    QVERIFY(rowWidth(16) > rowWidth(22));
    QCOMPARE(rowWidth(0), 0);
    QCOMPARE(rowWidth(31), 0);
}

void tst_ResourcePictures::paletteIsPureBlack()
{
    // The recolouring keeps exactly the black pixels: every visible pixel
    // must be opaque black, or the strokes get grey fringes.
    const QImage image = QImage(QStringLiteral(":image/palette.png")).convertToFormat(QImage::Format_ARGB32);
    int black = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            QCOMPARE(p, qRgba(0, 0, 0, 255));
            ++black;
        }
    }
    QVERIFY(black > 50);
}

void tst_ResourcePictures::placeholderIsGrey()
{
    const QImage image = QImage(QStringLiteral(":/image/image2.png")).convertToFormat(QImage::Format_ARGB32);
    int visible = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 255)
                continue;
            QVERIFY(qAbs(qRed(p) - qBlue(p)) <= 24 && qAbs(qRed(p) - qGreen(p)) <= 24);
            ++visible;
        }
    }
    QVERIFY(visible > 128 * 128 / 4);
}

void tst_ResourcePictures::iconFile()
{
    QImageReader reader(QStringLiteral(":image/app2.ico"));
    QCOMPARE(reader.format(), QByteArray("ico"));
    QList<int> widths;
    do {
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QVERIFY(qAlpha(image.pixel(image.width() / 2, image.height() / 2)) > 0);
        widths << image.width();
    } while (reader.jumpToNextImage());
    std::sort(widths.begin(), widths.end());
    QCOMPARE(widths, (QList<int>{16, 32, 48, 256}));

    const QIcon icon(QStringLiteral(":image/app2.ico"));
    QVERIFY(!icon.isNull());
}

QTEST_MAIN(tst_ResourcePictures)
#include "tst_resourcepictures.moc"
