#include <QAction>
#include <QXmlStreamReader>
#include <QtTest>

#include "startup.h"
#include "testwidget.h"

namespace {

QStringList elementNames(const QByteArray &xml)
{
    QStringList names;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            names.append(reader.name().toString());
    }
    return names;
}

} // namespace

class tst_Options : public QObject
{
    Q_OBJECT

private slots:
    void readLanguageTakesTheTextAsWritten_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("language");
        QTest::newRow("no file") << QByteArray() << "";
        QTest::newRow("German") << QByteArray("<options><Language>GER</Language></options>") << "GER";
        QTest::newRow("other case") << QByteArray("<options><Language>ger</Language></options>") << "ger";
        QTest::newRow("empty element") << QByteArray("<options><Language/></options>") << "";
        QTest::newRow("later wins") << QByteArray("<options><Language>EN</Language><Language>GER</Language></options>")
                                    << "GER";
        QTest::newRow("malformed after it")
            << QByteArray("<options><Language>GER</Language><PreDir>/x</Pre") << "GER";
    }

    void readLanguageTakesTheTextAsWritten()
    {
        QFETCH(QByteArray, xml);
        Sandbox sandbox{QString()};
        if (!xml.isNull())
            sandbox.writeOptions(xml);
        QTEST(readLanguage(), "language");
    }

    void showReadsTheOptions_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("preDir");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("color");
        QTest::newRow("missing file") << QByteArray() << "" << "" << "#ff0000";
        QTest::newRow("empty options") << QByteArray("<?xml version=\"1.0\"?><options/>") << "" << "" << "#ff0000";
        QTest::newRow("values")
            << QByteArray("<options><Language>GER</Language><ShapeColor>#00ff00</ShapeColor>"
                          "<PreDir>/cards/a &amp; b</PreDir></options>")
            << "/cards/a & b" << "GER" << "#00ff00";
        QTest::newRow("named colour") << QByteArray("<options><ShapeColor>blue</ShapeColor></options>") << ""
                                      << "" << "#0000ff";
        QTest::newRow("stops at an error")
            << QByteArray("<options><PreDir>/first</PreDir><Language>EN<Language></options>")
            << "/first" << "EN" << "#ff0000";
        QTest::newRow("state that does not restore")
            << QByteArray("<options><State>zz00ff</State><PreDir>/p</PreDir></options>") << "/p" << "" << "#ff0000";
    }

    void showReadsTheOptions()
    {
        QFETCH(QByteArray, xml);
        Sandbox sandbox;
        if (!xml.isNull())
            sandbox.writeOptions(xml);
        TestWidget w;
        w.show();
        QTEST(w.preDir, "preDir");
        QTEST(w.language, "language");
        QTEST(w.shapeColor.name(), "color");
    }

    void closeWritesSixElementsAndTheyRoundTrip()
    {
        Sandbox sandbox;
        const QString folder = QStringLiteral("/media/Gärten & <Öfen> \"1\"");
        {
            TestWidget w;
            w.show();
            w.preDir = folder;
            w.preExportDir = QStringLiteral("/tmp/reports");
            w.language = QStringLiteral("GER");
            w.setShapeColor(QColor(0x12, 0x34, 0x56));
            QVERIFY(w.close());
        }
        const QByteArray xml = sandbox.readOptions();
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QCOMPARE(elementNames(xml), QStringList({"options", "Geometry", "State", "Language", "ShapeColor",
                                                 "PreDir", "PreExportDir"}));
        QVERIFY(xml.contains("\n    <ShapeColor>#123456</ShapeColor>"));

        TestWidget again;
        again.show();
        QCOMPARE(again.preDir, folder);
        QCOMPARE(again.preExportDir, QStringLiteral("/tmp/reports"));
        QCOMPARE(again.language, QStringLiteral("GER"));
        QCOMPARE(again.shapeColor, QColor(0x12, 0x34, 0x56));
    }

    void unwritableOptionsWarnAndStillClose()
    {
        Sandbox sandbox;
        // A folder in the file's place cannot be replaced by a file.
        QVERIFY(QDir().mkpath(sandbox.optionsPath()));
        TestWidget w;
        w.show();
        QVERIFY(w.close());
        QCOMPARE(w.messages, QStringList({"Can not open file."}));
        QVERIFY(QFileInfo(sandbox.optionsPath()).isDir());
        QVERIFY(!w.isVisible());
    }

    void restoringTheWindowKeepsChoicesMadeSinceTheStart()
    {
        Sandbox sandbox;
        sandbox.writeOptions("<options><PreDir>/from/file</PreDir></options>");
        TestWidget w;
        w.show();
        QCOMPARE(w.preDir, QStringLiteral("/from/file"));
        w.preDir = QStringLiteral("/chosen/since");
        w.setShapeColor(Qt::blue);
        w.showMinimized();
        w.showNormal();
        QCOMPARE(w.preDir, QStringLiteral("/chosen/since"));
        QCOMPARE(w.shapeColor, QColor(Qt::blue));
    }

    void paletteIconShowsTheBlackStrokesInTheShapeColour()
    {
        Sandbox sandbox;
        TestWidget w;
        const QImage base = QImage(QStringLiteral(":image/palette.png")).convertToFormat(QImage::Format_ARGB32);
        w.setShapeColor(QColor(0, 200, 0));
        const QImage icon =
            w.actPalette->icon().pixmap(base.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.size(), base.size());
        int strokes = 0;
        for (int y = 0; y < base.height(); ++y) {
            for (int x = 0; x < base.width(); ++x) {
                const QRgb b = base.pixel(x, y);
                const bool black = qAlpha(b) == 255 && qRed(b) == 0 && qGreen(b) == 0 && qBlue(b) == 0;
                const QRgb p = icon.pixel(x, y);
                if (black) {
                    ++strokes;
                    QCOMPARE(QColor::fromRgba(p), QColor(0, 200, 0));
                } else {
                    QCOMPARE(qAlpha(p), 0);
                }
            }
        }
        QVERIFY(strokes > 0);
    }
};

QTEST_MAIN(tst_Options)
#include "tst_options.moc"
