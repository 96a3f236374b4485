/*
 * Checks the layout arithmetic of ReportTable without drawing a report: column widths, shortened
 * paths, page slices and wrapped text. The static helpers are called on plain values, while
 * pages() needs a table that layout() has first measured with a painter. Rooms are given in widths
 * of "x" or in row heights, so the expected results do not hang on one platform's font.
 */
#include <QtTest>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "reporttable.h"

// How the reports' tables share a page's width and run over pages.
class TestReportTable : public QObject
{
    Q_OBJECT

private slots:
    void share_data();
    void share();
    void elidePath_data();
    void elidePath();
    void pages_data();
    void pages();
    void wrapKeepsEveryWord();
};

void TestReportTable::share_data()
{
    QTest::addColumn<QVector<int>>("natural");
    QTest::addColumn<QVector<int>>("minimum");
    QTest::addColumn<int>("width");
    QTest::addColumn<QVector<int>>("widths");
    // The spare 400 is split 1:3 like the natural widths: 100 + 100 and 300 + 300.
    QTest::newRow("all fit: the spare by the same measure")
        << QVector<int>{100, 300} << QVector<int>{50, 50} << 800 << QVector<int>{200, 600};
    QTest::newRow("exactly the width") << QVector<int>{100, 300} << QVector<int>{50, 50} << 400 << QVector<int>{100, 300};
    QTest::newRow("the widest cut, the narrow whole")
        << QVector<int>{100, 900, 120} << QVector<int>{100, 100, 100} << 600 << QVector<int>{100, 380, 120};
    // The first column leaves 800, and both wide ones end at the same 400, however far each was
    // above it.
    QTest::newRow("two wide ones cut alike")
        << QVector<int>{100, 900, 700} << QVector<int>{50, 50, 50} << 900 << QVector<int>{100, 400, 400};
    // An even cut would give 400 each, below the third column's minimum of 500. It stops there and
    // the second gets the remaining 300.
    QTest::newRow("a cut column keeps its least")
        << QVector<int>{100, 900, 700} << QVector<int>{50, 50, 500} << 900 << QVector<int>{100, 300, 500};
    // The minimums set the ratio here, not the natural widths: 300 + 100 is twice the room, so
    // each is halved.
    QTest::newRow("not even the least fits: all narrowed alike")
        << QVector<int>{400, 400} << QVector<int>{300, 100} << 200 << QVector<int>{150, 50};
}

void TestReportTable::share()
{
    QFETCH(QVector<int>, natural);
    QFETCH(QVector<int>, minimum);
    QFETCH(int, width);
    QFETCH(QVector<int>, widths);
    const QVector<int> shared = ReportTable::share(natural, minimum, width);
    QCOMPARE(shared, widths);
    // The widths must fill the page exactly, with no pixel lost to rounding.
    QCOMPARE(std::accumulate(shared.cbegin(), shared.cend(), 0), width);
}

void TestReportTable::elidePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("chars");   // room, in widths of "x"
    QTest::addColumn<QString>("kept");   // what must stand at the end
    QTest::addColumn<bool>("shortened");
    QTest::newRow("fits whole") << "/media/card/IR_0001.jpg" << 60 << "/media/card/IR_0001.jpg" << false;
    QTest::newRow("folders give way, the name stays")
        << "/media/card/DCIM/100CAMERA/boiler house north/IR_0001.jpg" << 24 << "/IR_0001.jpg" << true;
    QTest::newRow("a file name alone too long is cut in its middle")
        << "/media/card/Boiler_room_north_wall_after_the_repair_IR_0001.jpg" << 20 << "0001.jpg" << true;
    QTest::newRow("no folder") << "Boiler_room_north_wall_after_the_repair.jpg" << 20 << "pair.jpg" << true;
}

void TestReportTable::elidePath()
{
    QFETCH(QString, path);
    QFETCH(int, chars);
    QFETCH(QString, kept);
    QFETCH(bool, shortened);
    const QFontMetrics fm(QGuiApplication::font());
    const int width = chars * fm.horizontalAdvance(QLatin1Char('x'));
    const QString shown = ReportTable::elidePath(fm, path, width);
    QVERIFY2(fm.horizontalAdvance(shown) <= width, qPrintable(shown));
    QVERIFY2(shown.endsWith(kept), qPrintable(shown));
    // The ellipsis may show up only when something was cut; none of the paths holds one itself.
    QCOMPARE(shown.contains(QChar(0x2026)), shortened);
    QVERIFY2(shown.startsWith(path.left(2)), qPrintable(shown));
}

void TestReportTable::pages_data()
{
    // Rows and lines are counted in one-line rows of the table's row height.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("firstRoom");   // in row heights, the head's included
    QTest::addColumn<int>("room");
    QTest::addColumn<bool>("firstIsFresh");
    QTest::addColumn<QVector<int>>("rowsOnPages");
    QTest::addColumn<QVector<int>>("linesOnPages");
    QTest::newRow("no rows: one page") << 0 << 0 << 5 << 5 << true << QVector<int>{0} << QVector<int>{0};
    QTest::newRow("exactly one page") << 4 << 0 << 5 << 5 << true << QVector<int>{4} << QVector<int>{0};
    QTest::newRow("one more row goes on") << 5 << 0 << 5 << 5 << true << QVector<int>{4, 1} << QVector<int>{0, 0};
    // The first page has room for the head alone and is not fresh, so it gets an empty slice and
    // the rows start on the next.
    QTest::newRow("first page too short for a row")
        << 3 << 0 << 1 << 5 << false << QVector<int>{0, 3} << QVector<int>{0, 0};
    // Head and row need two heights and no page has more than one. A fresh page takes a row all
    // the same, or the paging would never end.
    QTest::newRow("a page of its own takes a row too high for it")
        << 2 << 0 << 1 << 1 << true << QVector<int>{1, 1} << QVector<int>{0, 0};
    // Page one: 5 less the head and 2 rows leaves 2 heights, so 4 lines. Page two has no rows and
    // no head: 5 heights hold 10 lines, and 6 are left.
    QTest::newRow("lines follow the rows and go on")
        << 2 << 20 << 5 << 5 << true << QVector<int>{2, 0, 0} << QVector<int>{4, 10, 6};
}

void TestReportTable::pages()
{
    QFETCH(int, rows);
    QFETCH(int, lines);
    QFETCH(int, firstRoom);
    QFETCH(int, room);
    QFETCH(bool, firstIsFresh);
    QFETCH(QVector<int>, rowsOnPages);
    QFETCH(QVector<int>, linesOnPages);
    QImage page(2000, 2000, QImage::Format_RGB32);
    QPainter painter(&page);
    QVector<QStringList> cells;
    for (int r = 0; r < rows; ++r)
        cells.append({QStringLiteral("S%1").arg(r + 1), QStringLiteral("Dot")});
    ReportTable table({{QStringLiteral("Name")}, {QStringLiteral("Type")}}, cells);
    // An even height, so rh / 2 loses nothing and two lines fill a row exactly.
    const int rh = 2 * painter.fontMetrics().height();
    table.layout(painter, 1000, rh);
    QCOMPARE(table.headHeight(), rh);
    // A line takes half a row, with no gap: two lines a row.
    const QVector<ReportTable::Slice> slices = table.pages({lines, rh / 2, rh / 2, 0}, firstRoom * rh, room * rh, firstIsFresh);
    QVector<int> rowCounts;
    QVector<int> lineCounts;
    int nextRow = 0;
    int nextLine = 0;
    // Each slice must start where the ones before it ended, so no row or line is skipped or
    // printed twice.
    for (const ReportTable::Slice &s : slices) {
        QCOMPARE(s.firstRow, nextRow);
        QCOMPARE(s.firstLine, nextLine);
        nextRow += s.rows;
        nextLine += s.lines;
        rowCounts.append(s.rows);
        lineCounts.append(s.lines);
    }
    QCOMPARE(rowCounts, rowsOnPages);
    QCOMPARE(lineCounts, linesOnPages);
}

void TestReportTable::wrapKeepsEveryWord()
{
    QImage page(2000, 2000, QImage::Format_RGB32);
    QPainter painter(&page);
    const QString text = QStringLiteral("Terminal L2 is 18 K warmer than L1;\nrenew the lug. %1 end").arg(QString(80, QLatin1Char('x')));
    const int width = 20 * painter.fontMetrics().horizontalAdvance(QLatin1Char('x'));
    const QStringList lines = ReportTable::wrap(painter, text, width);
    // The part after the break is wider than 80 x and needs at least five lines of 20; the part
    // before it needs one or more.
    QVERIFY(lines.size() >= 6);
    for (const QString &line : lines)
        QVERIFY2(painter.fontMetrics().horizontalAdvance(line) <= width, qPrintable(line));
    // The words and the text's own break, nothing lost: a long word is broken anywhere.
    QCOMPARE(lines.join(QLatin1Char(' ')).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')).remove(QLatin1Char('\n')));
    // Holds only if the newline forces a new line; otherwise these words could follow "L1;" on the
    // same one.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^renew the lug"))).size(), 1);
}

QTEST_MAIN(TestReportTable)
#include "tst_reporttable.moc"
