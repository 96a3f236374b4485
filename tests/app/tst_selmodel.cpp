/*
 * Checks the table model that lists shapes with their name, kind and high, low and average values.
 * Each ShapeEntry joins a shape object to a SelParam record by pointer: the name is kept in the
 * shape's "name" property, and the values are read from the record whenever a cell is asked for.
 * The tests therefore change shapes and records directly and look at the model's cells, names and
 * signals.
 */
#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

#include "selmodel.h"
#include "selparam.h"

// Stand-ins for the viewer's shape classes: only the class name matters.
class Dot : public QObject
{
    Q_OBJECT
};
class Circle : public QObject
{
    Q_OBJECT
};
class Blob : public QObject
{
    Q_OBJECT
};

class tst_SelModel : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and data row. The default locale belongs to the whole process, so
    // without this a German one set by one test would carry over into the next.
    void init() { QLocale::setDefault(QLocale::c()); }

    void namesCountUpAndRestartOnlyAfterClearingRows()
    {
        SelModel model;
        // Watches the model for the whole test and fails it when the row signals and the row count
        // disagree.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        Dot a, b, c;
        SelParam pa, pb, pc;
        model.addShape(new ShapeEntry{&a, &pa});
        model.addShape(new ShapeEntry{&b, &pb});
        QCOMPARE(a.property("name").toString(), QStringLiteral("S1"));
        QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("S2"));

        // Removing rows one by one keeps the counter: the next one is S3.
        model.removeShape(&a);
        model.removeShape(&b);
        // Both rows are already gone, and clearing an empty table leaves the counter alone.
        // Otherwise c would become S1 below.
        model.clearShapes();
        model.addShape(new ShapeEntry{&c, &pc});
        QCOMPARE(c.property("name").toString(), QStringLiteral("S3"));

        // Clearing a table that has rows starts the names again.
        model.clearShapes();
        QCOMPARE(model.rowCount(), 0);
        model.addShape(new ShapeEntry{&a, &pa});
        QCOMPARE(a.property("name").toString(), QStringLiteral("S1"));
    }

    void shapesBroughtBackKeepTheirNames()
    {
        SelModel model;
        Dot a, b, c;
        SelParam pa, pb, pc;
        a.setProperty("name", "S2");
        b.setProperty("name", "S5");
        model.addShape(new ShapeEntry{&a, &pa});
        model.addShape(new ShapeEntry{&b, &pb});
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("S2"));
        QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("S5"));
        // New shapes go on after the highest name on show.
        model.addShape(new ShapeEntry{&c, &pc});
        // The highest name so far is S5, so the next is S6; counting rows would have given S3.
        QCOMPARE(c.property("name").toString(), QStringLiteral("S6"));
        // A listed shape reported again as new is still renamed.
        model.addShape(new ShapeEntry{&a, &pa});
        QCOMPARE(a.property("name").toString(), QStringLiteral("S7"));
        // A lower name brought back does not turn the counter back.
        Dot d, e;
        d.setProperty("name", "S1");
        model.addShape(new ShapeEntry{&d, &pc});
        model.addShape(new ShapeEntry{&e, &pc});
        QCOMPARE(d.property("name").toString(), QStringLiteral("S1"));
        // The counter stood at 7 after a was renamed, so e gets S8 although d has just come in as
        // S1.
        QCOMPARE(e.property("name").toString(), QStringLiteral("S8"));
    }

    void aShapeWithoutPixelsShowsDashes()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        SelModel model;
        Circle shape;
        // The last field is the pixel count. At zero the three value columns show a dash whatever
        // the other fields hold.
        SelParam param{0.0, 0.0, 0.0, 0};
        model.addShape(new ShapeEntry{&shape, &param});
        for (int column = 2; column < 5; ++column)
            QCOMPARE(model.data(model.index(0, column)).toString(), QStringLiteral("-"));
        // One pixel is enough for numbers: the high value 0.04 rounds to 0,0, which shows that the
        // dash depends on the count and not on values near zero.
        param = SelParam{0.0, 0.04, 0.0, 1};
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("0,0"));
    }

    void cellsReadTheLiveRecord_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("avg");
        QTest::newRow("English") << "en_US" << "36.6" << "-15.0" << "20.1";
        QTest::newRow("German") << "de_DE" << "36,6" << "-15,0" << "20,1";
    }

    void cellsReadTheLiveRecord()
    {
        QFETCH(QString, localeName);
        QLocale::setDefault(QLocale(localeName));
        SelModel model;
        Circle shape;
        // The record holds low, high, average and count in that order, while the columns show high
        // before low. Cells round to one decimal: 36.64 gives 36.6 and 20.05 gives 20.1.
        SelParam param{-15.0, 36.64, 20.05, 3};
        model.addShape(new ShapeEntry{&shape, &param});
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Circle"));
        QTEST(model.data(model.index(0, 2)).toString(), "high");
        QTEST(model.data(model.index(0, 3)).toString(), "low");
        QTEST(model.data(model.index(0, 4)).toString(), "avg");
        // No copy is kept: a changed record shows at once.
        param.high = 40.0;
        // Only the start is compared, because the decimal sign after 40 differs between the two
        // locales.
        QVERIFY(model.data(model.index(0, 2)).toString().startsWith(QLatin1String("40")));
    }

    void unknownKindAndInvalidIndexes()
    {
        SelModel model;
        Blob blob;
        SelParam param;
        model.addShape(new ShapeEntry{&blob, &param});
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Blob"));
        QCOMPARE(model.data(model.index(0, 3), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QVERIFY(!model.data(QModelIndex(), Qt::TextAlignmentRole).isValid());
        QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
        // The columns run from 0 to 4, so 5 is the first section out of range.
        QVERIFY(!model.headerData(5, Qt::Horizontal).isValid());
        QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Avg"));
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    }

    void updateAndRemoveTouchOnlyTheirRow()
    {
        SelModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        Dot a, b;
        SelParam pa, pb, pb2;
        model.addShape(new ShapeEntry{&a, &pa});
        model.addShape(new ShapeEntry{&b, &pb});
        // Created after the two additions, so it counts only what updateShape emits. An update is
        // announced as one model reset.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.updateShape(1, &b, &pb2);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.entryAt(1)->param, &pb2);
        QCOMPARE(model.rowCount(), 2);

        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        Dot stranger;
        // A shape that was never listed is ignored and no row removal is signalled.
        model.removeShape(&stranger);
        QCOMPARE(removed.count(), 0);
        model.removeShape(&a);
        QCOMPARE(removed.count(), 1);
        // With a gone, b moves up to row 0, and entryAt returns null for row 1, now past the end.
        QCOMPARE(model.entryAt(0)->shape, &b);
        QVERIFY(!model.entryAt(1));
    }
};

QTEST_MAIN(tst_SelModel)
#include "tst_selmodel.moc"
