#include <QApplication>
#include <QTest>

#include "fakeimagefile.h"
#include "gradix.h"
#include "testutils.h"

// The plate on a screen of two device pixels per pixel: painted at the
// screen's resolution, not painted small and enlarged.
class tst_GradixDpr : public QObject
{
    Q_OBJECT

private slots:
    void paintsAtTheScreensResolution()
    {
        TestUtils::registerResources();
        QWidget window;
        window.resize(160, 600);
        auto *plate = new Gradix(nullptr, &window);
        plate->setGeometry(0, 0, 120, 548);
        FakeImageFile photo(QFileInfo(), &window);
        photo.record.highTemp = 500;
        photo.record.lowTemp = 200;
        photo.record.unitText = QStringLiteral("℃");
        for (int i = 0; i < 256; ++i)
            photo.record.paletteColors.append(QColor(i, 0, 255 - i));
        plate->setImageFile(&photo);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(plate->devicePixelRatioF(), 2.0);

        const QImage shot = plate->grab().toImage();
        QCOMPARE(shot.size(), QSize(240, 1096));
        // An enlarged picture repeats every pixel in twos across and down;
        // labels and ticks drawn at full resolution do not.
        int split = 0;
        for (int y = 0; y + 1 < shot.height(); y += 2) {
            for (int x = 0; x + 1 < shot.width(); x += 2) {
                const QRgb p = shot.pixel(x, y);
                if (shot.pixel(x + 1, y) != p || shot.pixel(x, y + 1) != p || shot.pixel(x + 1, y + 1) != p)
                    ++split;
            }
        }
        QVERIFY2(split > 100, qPrintable(QString::number(split)));
    }
};

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_GradixDpr test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gradixdpr.moc"
