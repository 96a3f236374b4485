/*
 * Writes files named .bmp into a temporary directory and checks what ListerPicture makes of them:
 * which contents it refuses, how large a fitted picture is, and in what form it is kept in memory.
 * A refusal shows as a null picture from make(), and as false together with a nulled buffer from
 * read(). write() and bmp() supply files, colours() supplies pictures with a known number of
 * colours for compact(). The tests share the directory but write what they read themselves, so
 * their order does not matter.
 */
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "listerpicture.h"
#include "photogen.h"
#include "pipewatchdog.h"
#include "testutils.h"

// A listed file may be anything named .bmp: its picture is decoded only when
// its header shows a BMP picture of at most 4096 x 4096 pixels.
class tst_ListerPicture : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    // WriteOnly truncates, so x.bmp and a.bmp can be written again with shorter content and keep
    // no old tail. The file closes as the function returns, which flushes the bytes before a
    // reader opens the path. A failure ends the program through qFatal, because QVERIFY returns
    // without a value and cannot stand in a function that has to return one.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Encodes an evenly filled picture in memory, for the rows where the size decides and not the
    // content.
    static QByteArray bmp(const QSize &size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "BMP");
        return bytes;
    }

private slots:
    void pictures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("fitted");   // invalid: refused
        QTest::newRow("camera photo") << PhotoGen::photoBytes(PhotoGen::PhotoSpec()) << QSize(144, 108);
        // Scaling 4096 to 144 would leave the 2 rows about 0.07 pixel high: the fitted height is
        // held at 1 and does not drop to 0.
        QTest::newRow("4096 wide is the limit") << bmp(QSize(4096, 2)) << QSize(144, 1);
        QTest::newRow("4097 wide") << bmp(QSize(4097, 2)) << QSize();
        QTest::newRow("4097 high") << bmp(QSize(2, 4097)) << QSize();
        QTest::newRow("16384 x 16384 BMP header") << TestUtils::bmpHeader(16384, 16384) << QSize();
        // 64 x 48 is well within the limit, so it is the format that gets this row refused,
        // whatever the file is called.
        QTest::newRow("PNG renamed .bmp") << TestUtils::pngBytes(QSize(64, 48), QSize(64, 48)) << QSize();
        QTest::newRow("16384 x 16384 PNG renamed .bmp")
            << TestUtils::pngBytes(QSize(64, 48), QSize(16384, 16384)) << QSize();
        QTest::newRow("text") << QByteArray("not a picture") << QSize();
        QTest::newRow("empty") << QByteArray() << QSize();
    }

    void pictures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, fitted);
        const QString path = write(QStringLiteral("x.bmp"), bytes);
        const QImage picture = ListerPicture::make(path, QSize(144, 192));
        // A null QImage has the size 0 x 0 but QSize() is -1 x -1, so the invalid size of a
        // refused row is translated before comparing.
        QCOMPARE(picture.size(), fitted.isValid() ? fitted : QSize(0, 0));
        // Starts with a picture in it: a refused read has to clear it, or the caller would be left
        // with old pixels.
        QImage buffer(10, 10, QImage::Format_RGB32);
        QCOMPARE(ListerPicture::read(path, buffer), fitted.isValid());
        if (!fitted.isValid())
            QVERIFY(buffer.isNull());
    }

    // A pipe where a photo was would wait for a writer for ever.
    void pipeIsNoPicture()
    {
        const QString pipe = dir.filePath(QStringLiteral("pipe.bmp"));
        PipeWatchdog watchdog(pipe, 3000);
        QVERIFY(watchdog.ok());
        const QString link = dir.filePath(QStringLiteral("link.bmp"));
        QVERIFY(QFile::link(pipe, link));
        // The link is tried as well, since it leads to the same pipe when opened.
        for (const QString &path : {pipe, link}) {
            QImage buffer(10, 10, QImage::Format_RGB32);
            QVERIFY(!ListerPicture::read(path, buffer));
            QVERIFY(buffer.isNull());
        }
        QVERIFY(ListerPicture::make(pipe, QSize(144, 192)).isNull());
        // Asked last, after read() and make() have both had their chance to block.
        QVERIFY2(!watchdog.fired(), "a reader waited on the pipe");
    }

    // Photos of one card share a size: reading the next one reuses the memory.
    void readReusesTheBuffer()
    {
        PhotoGen::PhotoSpec recipe;
        const QString a = write(QStringLiteral("a.bmp"), PhotoGen::photoBytes(recipe));
        recipe.seed = 7;
        const QString b = write(QStringLiteral("b.bmp"), PhotoGen::photoBytes(recipe));
        QImage buffer;
        QVERIFY(ListerPicture::read(a, buffer));
        // A deep copy. Plain assignment would share the pixels, and writing to the shared buffer
        // would detach it to new memory and upset the address check below.
        const QImage first = buffer.copy();
        const uchar *bits = buffer.constBits();
        QVERIFY(ListerPicture::read(b, buffer));
        QCOMPARE(buffer.constBits(), bits);
        // With the address unchanged, different pixels show that the second photo was really read
        // into it.
        QVERIFY(buffer != first);
    }

    // A survey's card lists tens of thousands of photos, each keeping its
    // pictures: they are kept in 8 bits where no colour is lost.
    void compactForm_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<bool>("eightBit");
        QImage photo;
        QVERIFY(photo.loadFromData(PhotoGen::photoBytes(PhotoGen::PhotoSpec()), "BMP"));
        // By default scaled() picks existing pixels and blends none, so fitting adds no colours.
        QTest::newRow("camera photo, fitted") << photo.scaled(144, 108) << true;
        QTest::newRow("256 colours") << colours(256, QImage::Format_RGB32) << true;
        // An 8-bit index tells 256 colours apart; one more and the picture has to stay as it is.
        QTest::newRow("257 colours") << colours(257, QImage::Format_RGB32) << false;
        QTest::newRow("one colour, 16-bit") << colours(1, QImage::Format_RGB16) << true;
        QTest::newRow("with alpha") << colours(2, QImage::Format_ARGB32) << false;
        QTest::newRow("null") << QImage() << false;
    }

    void compactForm()
    {
        QFETCH(QImage, picture);
        QFETCH(bool, eightBit);
        const QImage kept = ListerPicture::compact(picture);
        QCOMPARE(kept.depth() == 8, eightBit);
        if (!eightBit) {
            QCOMPARE(kept, picture);
            return;
        }
        QCOMPARE(kept.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
        // The 16-bit row meets this exactly: 32 x 16 pixels take 1024 bytes before and 512 after.
        QVERIFY(kept.sizeInBytes() <= picture.sizeInBytes() / 2);
        // Its pixmap stays 8-bit too: the listers hold pixmaps.
        QCOMPARE(ListerPicture::pixmap(kept).depth(), 8);
    }

    void fittedCameraPicturesShareTheirColours()
    {
        PhotoGen::PhotoSpec recipe;
        const QString a = write(QStringLiteral("a.bmp"), PhotoGen::photoBytes(recipe));
        const QImage first = ListerPicture::make(a, QSize(144, 192));
        const QImage second = ListerPicture::make(a, QSize(144, 192));
        QCOMPARE(first.format(), QImage::Format_Indexed8);
        // Compares addresses, not colours: equal pointers mean that both pictures hold one table
        // between them.
        QCOMPARE(second.colorTable().constData(), first.colorTable().constData());
    }

private:
    // A 32 x 16 picture of count different colours.
    static QImage colours(int count, QImage::Format format)
    {
        QImage picture(32, 16, format);
        // Red alone would repeat, since qRgba keeps 8 bits of it: index 256 gives red 0 like index
        // 0, but green 128 against 0. So 257 colours stay distinct.
        for (int i = 0; i < 32 * 16; ++i)
            picture.setPixel(i % 32, i / 32, qRgba(i % count, (i % count) / 2, 7, format == QImage::Format_ARGB32 ? 128 : 255));
        return picture;
    }
};

// Pixmaps need a GUI application, which this main provides.
QTEST_MAIN(tst_ListerPicture)
#include "tst_listerpicture.moc"
