#include <QtTest>

#include "photometadata.h"

#include <QBuffer>
#include <QImage>

// What the shared EXIF and XMP writer does with pictures it cannot take;
// what it writes is checked with ExifTool on the generator's JPEGs and the
// exported TIFFs.
class TestPhotoMetadata : public QObject
{
    Q_OBJECT

private slots:
    void refusesWhatIsNoPicture_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("not a picture at all");
        QTest::newRow("JPEG start only") << QByteArray("\xff\xd8\xff\xe1\x00\x10", 6);
        QTest::newRow("TIFF header only") << QByteArray("II*\0\x08\0\0\0", 8);
    }

    void refusesWhatIsNoPicture()
    {
        QFETCH(QByteArray, bytes);
        PhotoMetadata metadata;
        metadata.addCamera(QStringLiteral("Make"), QStringLiteral("Model"));
        metadata.addTaken(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        metadata.addPosition(46.5, 7.25, 1200);
        QString error;
        QVERIFY(metadata.writeInto(bytes, &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }

    void copiesNothingFromWhatItCannotRead()
    {
        PhotoMetadata metadata;
        QVERIFY(!metadata.copyFrom(QString()));
        QVERIFY(!metadata.copyFrom(QStringLiteral("/nowhere/IR_0001.jpg")));
        // Still writes what it was given into a good picture.
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "JPG"));
        metadata.addCamera(QStringLiteral("Make"), QString());
        const QByteArray out = metadata.writeInto(jpeg);
        QVERIFY(out.size() > jpeg.size());
        QVERIFY(out.contains("Make"));
        QCOMPARE(QImage::fromData(out).size(), QSize(16, 8));
    }
};

QTEST_MAIN(TestPhotoMetadata)
#include "tst_photometadata.moc"
