#include <QHeaderView>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include "fakeimagefile.h"
#include "selparam.h"
#include "testutils.h"
#include "testwidget.h"

// Shapes as the viewer makes them: the class name is the kind.
class Dot : public QObject
{
    Q_OBJECT
};
class Rectangle : public QObject
{
    Q_OBJECT
};

// The German shape table in a real window system, where the table is tall
// enough that a new row adds no scroll bar (which would lay it out anew and
// hide the fault): the Type column shows whole words, "Rechteck", not "Rec…",
// after shapes are added and after they are updated.
class tst_GermanShapes : public QObject
{
    Q_OBJECT

private:
    QTranslator translator;

    static bool wordsFit(const QTableView *table)
    {
        // The text of a cell is elided when the column is narrower than the
        // text and the item's margins on both sides.
        const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QString text = table->model()->index(row, 1).data().toString();
            if (table->columnWidth(1) < table->fontMetrics().horizontalAdvance(text) + margins)
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<IImageFile *>("IImageFile*");
        QVERIFY2(translator.load(QStringLiteral(PYRELLE_GER_QM)), PYRELLE_GER_QM);
        qApp->installTranslator(&translator);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void typeColumnShowsWholeWords()
    {
        Sandbox sandbox;
        QTemporaryDir dir;
        FakeImageFile file(QFileInfo(TestUtils::writeSizedFile(dir.path())));
        TestUtils::fillRecord(file.record, 3);
        TestWidget w;
        w.resize(1600, 1000);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        QMetaObject::invokeMethod(w.viewer->object(), "fileUpdated", Q_ARG(IImageFile *, &file));
        auto *table = w.findChild<QTableView *>(QStringLiteral("tblImageSels"));
        QVERIFY(table);
        QTRY_VERIFY(table->isVisible());

        Dot dot;
        Rectangle rectangle;
        SelParam dotParam{20.0, 20.0, 20.0, 1};
        SelParam rectParam{-3.25, 36.64, 12.0, 4};
        const auto report = [&w](QObject *shape, SelParam *param) {
            QMetaObject::invokeMethod(w.viewer->object(), "shapeParamUpdate", Q_ARG(QObject *, shape),
                                      Q_ARG(SelParam *, param));
        };
        report(&dot, &dotParam);
        QTRY_VERIFY(wordsFit(table));
        report(&rectangle, &rectParam);
        QCOMPARE(table->model()->index(1, 1).data().toString(), QStringLiteral("Rechteck"));
        // Settled: the column does not grow later by itself.
        QTest::qWait(100);
        QVERIFY(wordsFit(table));

        rectParam.high = 40.0;
        report(&rectangle, &rectParam);
        QTest::qWait(100);
        QVERIFY(wordsFit(table));
        report(&dot, &dotParam);
        QTest::qWait(100);
        QVERIFY(wordsFit(table));
        qApp->removeTranslator(&translator);
    }
};

QTEST_MAIN(tst_GermanShapes)
#include "tst_germanshapes.moc"
