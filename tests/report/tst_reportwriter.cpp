/*
 * Prints reports with ReportWriter to PDF files and checks what comes out, reading the pages back
 * through PdfPages as text lines, word boxes or rendered pixels. Most expectations are not fixed
 * numbers: measurePage lays a font and page of its own on the same kind of writer, and the tests
 * compute row counts and positions from it. The PDF must therefore be made with the same page
 * setup, which writePdf sees to. Positions cross three scales: device pixels of the writer, points
 * in the word boxes and pixels of a rendering. A few tests call the static helpers of ReportWriter
 * directly and print nothing.
 */
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include "imagefiledata.h"
#include "pdfpages.h"
#include "reportwriter.h"
#include "visualprint.h"

// Shapes as the viewer makes them: the class name is the kind.
class Rectangle : public QObject
{
    Q_OBJECT
};

// Q_OBJECT is what makes the meta-object report this class name instead of QObject. The class
// stays at global scope because a named namespace would become part of the reported name.
class Line : public QObject
{
    Q_OBJECT
};

namespace {

// Device pixels per inch of the PDF writer, and points per inch of poppler's boxes.
constexpr double WriterDpi = 1200.0;
// 72 / 1200 = 0.06 points per device pixel, so a gap of 23 pixels is 1.38 points in a word box.
constexpr double PointsPerPixel = 72.0 / WriterDpi;

// Five headings, as many as the cells that fillShapes puts in a row.
const QList<ReportColumn> Columns = {{"Name", 2}, {"Type", 3}, {"High", 3}, {"Low", 2}, {"Avg", 2}};

// The page as the report sees it, measured here with a painter of our own.
struct Page
{
    // Width and height are those of the paintable area, not of the sheet, in device pixels.
    int width = 0;
    int height = 0;
    // lh is the font's height and ls its line spacing. Table and grid rows are counted in lh,
    // lines of the remarks in ls, so the two must not be swapped where a font has leading.
    int lh = 0;
    int ls = 0;
    // Widths of two German label texts. They set where the values begin in the information grid,
    // even when the printed labels are English.
    int label1 = 0;
    int label2 = 0;
    QPoint offset; // the paintable area's top left on the sheet, device pixels
    QFont font;

    // Width of text in the report's font at the writer's resolution, measured on a throwaway PDF.
    // The painter is declared last so that it is destroyed before the writer and the buffer it
    // draws to.
    int advance(const QString &text) const
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.setFont(font);
        return painter.fontMetrics().horizontalAdvance(text);
    }

    // One twentieth of the paintable width, rounded down, on the left and again on the right.
    int margin() const { return width / 20; }
    // A row takes two font heights, and ten font heights are kept for what stands above and below
    // the table. With lh 200 and height 13000 this gives (13000 - 2000) / 400 = 27 rows, the half
    // row left over being dropped.
    int rowsPerPage() const { return (height - 10 * lh) / (2 * lh); }
    // Top of the remarks text from the top of the paintable area: with lh 200 and ls 210 it is
    // 4800 + 105 = 4905.
    int remarksTop() const { return 24 * lh + ls / 2; }
    // What is left for remarks once the picture's two fifths of the height and four font heights
    // are taken off. With height 13000, lh 200 and ls 210 that is 13000 - 800 - 5200 - 4905 =
    // 2095, or nine whole lines. The division comes before the doubling, as in the picture's own
    // size below, so that both round alike.
    int remarksRoom() const { return height - 4 * lh - 2 * (height / 5) - remarksTop(); }
};

// Measures the page that writePdf will produce: the same page size and the writer's default
// resolution and margins. A change to the page setup in one of the two has to be made in the
// other, or the computed positions no longer match the PDF. Only the exact language text KO
// changes the font family.
Page measurePage(const QString &language = QStringLiteral("EN"))
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QFont font = painter.font();
    if (language == QLatin1String("KO"))
        font.setFamily(QStringLiteral("Malgun Gothic"));
    painter.setFont(font);
    // Read after setFont and from the painter, so the metrics belong to this font at the writer's
    // resolution and not to the screen's.
    const QFontMetrics fm = painter.fontMetrics();
    Page page;
    page.width = writer.width();
    page.height = writer.height();
    page.lh = fm.height();
    page.ls = fm.lineSpacing();
    page.label1 = fm.horizontalAdvance(QStringLiteral("Emissionsgrad: "));
    page.label2 = fm.horizontalAdvance(QStringLiteral("Durchschnittliche Temperatur: "));
    // Painter coordinates begin at the paintable area, while word boxes and renderings begin at
    // the corner of the sheet. The tests add this offset to get from the first to the second.
    page.offset = writer.pageLayout().paintRectPixels(int(WriterDpi)).topLeft();
    page.font = font;
    return page;
}

// Prints the report to an A4 file at path. The result is false when the file cannot be opened,
// otherwise whatever write returns. Opening for writing empties an existing file, so data rows of
// one test can reuse a name.
bool writePdf(ReportWriter &report, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    return report.write(&writer);
}

// rows shapes named S1, S2, … as the shape table shows them.
void fillShapes(QStandardItemModel &model, int rows)
{
    // Set up front so that a model with no rows still has its five columns.
    model.setColumnCount(5);
    for (int r = 0; r < rows; ++r) {
        QList<QStandardItem *> cells;
        for (const QString &text : {QStringLiteral("S%1").arg(r + 1), QStringLiteral("Dot"), QStringLiteral("30.5"),
                                    QStringLiteral("20.5"), QStringLiteral("25.5")})
            cells.append(new QStandardItem(text));
        // The model takes ownership of the items here, so nothing has to delete them.
        model.appendRow(cells);
    }
}

// The values are found by position, and the tests overwrite them by index: 0 is the file name, 4
// the file size, 5 the date, 10 to 13 the centre, high, low and average temperatures. They all
// differ, so two swapped fields show up in informationGrid. VERSION-X and ID-X are not among the
// lines expected on page 1.
QStringList infoTexts()
{
    return {"IR_0042.bmp", "ZR-33", "VERSION-X", "ID-X", "225.6 KB", "3/4/24 5:06 PM", "0.95",
            "320×240", "120×160", "UNIT-X", "21.5", "50.0", "-15.0", "18.2"};
}

// Counts the lines that begin with S, digits and white space. A note such as "S2: ε 0.80" has a
// colon after the digits and so is not taken for a table row.
int shapeRowsOn(const QString &pdf, int page)
{
    return PdfPages::lines(pdf, page).filter(QRegularExpression(QStringLiteral("^S\\d+\\s"))).size();
}

// First word that equals text exactly, or null when there is none. The pointer leads into words,
// so that list has to outlive it unchanged.
const PdfPages::Word *findWord(const QList<PdfPages::Word> &words, const QString &text)
{
    for (const PdfPages::Word &w : words) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

// Bounding box of the pixels of image that match, by default the pure red ones.
QRect redArea(const QImage &image, bool (*match)(QRgb) = [](QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
})
{
    // Starts as a null rectangle, which the union with the first matching pixel replaces. It stays
    // empty when nothing matches, which a caller can test with isEmpty.
    QRect area;
    // Gives four bytes per pixel whatever format the rendering came in, which the cast of the scan
    // line to QRgb below relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (match(line[x]))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data supplies the rows for the
// slot it is named after. The tests build their own ReportWriter and share only the directory.
class tst_ReportWriter : public QObject
{
    Q_OBJECT

private:
    // Deleted with its contents when the test object goes.
    QTemporaryDir dir;
    QString pdfPath(const char *name) const { return dir.filePath(QString::fromLatin1(name) + ".pdf"); }

private slots:
    // Runs before the other slots. A skip here skips the whole class, as nearly all tests read
    // their PDFs with the poppler tools.
    void initTestCase()
    {
        if (!PdfPages::available())
            QSKIP("poppler-utils are not installed");
        // Makes the default locale the same on any machine, whatever its system settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The table tests multiply by this number; with zero rows per page "exactly R" would be
        // the same case as "no shapes".
        QVERIFY(measurePage().rowsPerPage() >= 1);
    }

    // How many rows fit depends on the machine's font, so shape counts are given as multiples of
    // R, the rows per page, plus a rest. With R = 27, "R + 1" means 28 shapes on 3 pages: the
    // information page, 27 rows and 1 row.
    void pages_data()
    {
        QTest::addColumn<int>("timesR");   // shapes = timesR·R + plus
        QTest::addColumn<int>("plus");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("lastTimesR"); // rows on the last page, the same way
        QTest::addColumn<int>("lastPlus");
        QTest::newRow("no shapes") << 0 << 0 << 1 << 0 << 0;
        QTest::newRow("one shape") << 0 << 1 << 2 << 0 << 1;
        QTest::newRow("exactly R") << 1 << 0 << 2 << 1 << 0;
        QTest::newRow("R + 1") << 1 << 1 << 3 << 0 << 1;
        QTest::newRow("2R") << 2 << 0 << 3 << 1 << 0;
    }

    // Follows the table across the pages: the count of pages, the page number at the foot, the
    // rows on each page and the shape each page starts with.
    void pages()
    {
        QFETCH(int, timesR);
        QFETCH(int, plus);
        QFETCH(int, pages);
        QFETCH(int, lastTimesR);
        QFETCH(int, lastPlus);
        const int R = measurePage().rowsPerPage();
        QStandardItemModel model;
        fillShapes(model, timesR * R + plus);
        ReportWriter report;
        report.setInfo(infoTexts());
        report.setShapes(&model);
        report.setColumns(Columns);
        const QString pdf = pdfPath("pages");
        QVERIFY(writePdf(report, pdf));

        QCOMPARE(PdfPages::count(pdf), pages);
        // The word boundaries keep S1 from matching inside a longer word. The table must not begin
        // on the information page.
        QVERIFY(!PdfPages::text(pdf, 1).contains(QRegularExpression(QStringLiteral("\\bS1\\b"))));
        // Number of the shape that the next table page has to contain first. For 2R with R = 27 it
        // is 1 on page 2 and 28 on page 3.
        int next = 1;
        for (int page = 1; page <= pages; ++page) {
            const QStringList lines = PdfPages::lines(pdf, page);
            QVERIFY(!lines.isEmpty());
            QVERIFY2(lines.last().endsWith(QStringLiteral("%1/%2").arg(page).arg(pages)), qPrintable(lines.last()));
            if (page == 1)
                continue;
            // Table pages before the last one must be full; only the last may hold fewer rows.
            const int expected = page == pages ? lastTimesR * R + lastPlus : R;
            QCOMPARE(shapeRowsOn(pdf, page), expected);
            // Rows continue where the previous page stopped.
            QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^S%1\\s").arg(next))).size() == 1);
            next += expected;
        }
    }

    // A note of the shapes whose parameters differ goes under the table on
    // its last page, and nowhere else; without one the pages are as ever.
    void noteUnderTheLastTable()
    {
        const int R = measurePage().rowsPerPage();
        QStandardItemModel model;
        // Two rows more than a page holds, so page 2 is a full table page without the note and
        // page 3 has two rows with the note below them.
        fillShapes(model, R + 2);
        ReportWriter report;
        report.setInfo(infoTexts());
        report.setShapes(&model);
        report.setColumns(Columns);
        report.setNote(QStringLiteral("S2: ε 0.80, T_r 25.0 ℃"));
        const QString pdf = pdfPath("note");
        QVERIFY(writePdf(report, pdf));
        QCOMPARE(PdfPages::count(pdf), 3);
        QVERIFY(!PdfPages::text(pdf, 2).contains(QStringLiteral("T_r")));
        const QStringList lines = PdfPages::lines(pdf, 3);
        const QStringList notes = lines.filter(QStringLiteral("S2: ε 0.80, T_r 25.0 ℃"));
        QCOMPARE(notes.size(), 1);
        // Under the table's last row.
        QVERIFY(lines.indexOf(notes.first()) > lines.indexOf(lines.filter(QRegularExpression(QStringLiteral("^S%1\\s").arg(R + 2))).first()));
    }

    // A note longer than a line is printed whole, wrapped, under the last
    // rows; one that does not fit there goes on to a page of its own.
    void longNotePrintedWhole_data()
    {
        QTest::addColumn<int>("shapes");   // in multiples of rows per page, minus one
        QTest::addColumn<int>("pages");
        QTest::newRow("room under the table") << 1 << 2;
        QTest::newRow("the last page full") << 0 << 3;
    }

    void longNotePrintedWhole()
    {
        QFETCH(int, shapes);
        QFETCH(int, pages);
        const int R = measurePage().rowsPerPage();
        QStandardItemModel model;
        // A 1 in the data stands for a single shape, which leaves plenty of room below it. A 0
        // stands for a full page of R rows, which leaves none, so the note needs page 3.
        fillShapes(model, shapes == 1 ? 1 : R);
        QStringList parts;
        // Thirty different entries, so a lost one can be named. For i = 12 the entry reads "S12: ε
        // 0.62, T_r 22.0 ℃".
        for (int i = 1; i <= 30; ++i)
            parts.append(QStringLiteral("S%1: ε 0.%2, T_r 2%3.0 ℃").arg(i).arg(50 + i).arg(i % 10));
        const QString note = parts.join(QStringLiteral("; "));
        ReportWriter report;
        report.setInfo(infoTexts());
        report.setShapes(&model);
        report.setColumns(Columns);
        report.setNote(note);
        const QString pdf = pdfPath("longnote");
        QVERIFY(writePdf(report, pdf));
        QCOMPARE(PdfPages::count(pdf), pages);
        QString text;
        // Joining the lines with blanks undoes the wrapping, so an entry broken at a space is
        // still found as one text. The same holds for an entry split between two pages.
        for (int page = 2; page <= pages; ++page)
            text += PdfPages::lines(pdf, page).join(QLatin1Char(' ')) + QLatin1Char(' ');
        for (const QString &part : qAsConst(parts))
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing in:\n") + text));
        // An ellipsis would mean that the note was shortened instead of wrapped.
        QVERIFY(!text.contains(QChar(0x2026)));
    }

    // A renamed photo's long name, or any long value, stays in its column:
    // it is shortened in the middle to the room before the next column.
    void longValuesStayInTheirColumn()
    {
        QStringList info = infoTexts();
        // The name has no blanks, so it comes back from the PDF as a single word even after it is
        // shortened, and one box gives both its ends.
        const QString name = QStringLiteral("Boiler_room_north_wall_%1_after_repair.bmp").arg(QString(60, QLatin1Char('x')));
        info[0] = name;
        // The blanks split this value into several words. The run of k's is the last of them and
        // the one that reaches the margin, hence the search for "kkk" below.
        info[4] = QStringLiteral("225.6 KB ") + QString(150, QLatin1Char('k'));
        QStandardItemModel model;
        fillShapes(model, 1);
        ReportWriter report;
        report.setInfo(info);
        report.setShapes(&model);
        report.setColumns(Columns);
        const QString pdf = pdfPath("long");
        QVERIFY(writePdf(report, pdf));

        const Page page = measurePage();
        const QList<PdfPages::Word> words = PdfPages::words(pdf, 1);
        // Both point into words, which lives until the end of the test.
        const PdfPages::Word *value = nullptr;
        const PdfPages::Word *size = nullptr;
        for (const PdfPages::Word &w : words) {
            if (w.text.startsWith(QLatin1String("Boiler_r")))
                value = &w;
            if (w.text.startsWith(QLatin1String("kkk")))
                size = &w;
        }
        // Also guards the dereferences that follow.
        QVERIFY(value && size);
        // Both ends of the name are kept; it ends before the right-hand labels.
        QVERIFY2(value->text.contains(QChar(0x2026)) && value->text.endsWith(QLatin1String("pair.bmp")),
                 qPrintable(value->text));
        // Left edge of the right-hand labels in points. The value has to stop 23 device pixels, or
        // 1.38 points, before it; the half point added is slack for rounding.
        const double column = (page.offset.x() + (page.width - 2 * page.margin()) / 2) * PointsPerPixel;
        QVERIFY2(value->right <= column - 23 * PointsPerPixel + 0.5,
                 qPrintable(QStringLiteral("%1 > %2").arg(value->right).arg(column)));
        // The lower bound catches a name cut much shorter than the room requires: it must end
        // within 20 points of the column.
        QVERIFY(value->right > column - 20);
        // The right-hand value ends at the right margin.
        const double margin = (page.offset.x() + page.width - page.margin()) * PointsPerPixel;
        QVERIFY2(size->right <= margin + 1.0, qPrintable(QStringLiteral("%1 > %2").arg(size->right).arg(margin)));
        // Again the lower bound, so that the value uses the room up to the margin.
        QVERIFY(size->right > margin - 20);

        // The name at the head of the table page, too, ends inside the margin.
        const QList<PdfPages::Word> head = PdfPages::words(pdf, 2);
        // Checked before first() is called, which needs a word to be there.
        QVERIFY(!head.isEmpty());
        QVERIFY2(head.first().text.startsWith(QLatin1String("Boiler_r")) && head.first().text.endsWith(QLatin1String("pair.bmp")),
                 qPrintable(head.first().text));
        QVERIFY2(head.first().right <= margin + 1.0, qPrintable(QStringLiteral("%1 > %2").arg(head.first().right).arg(margin)));
    }

    // Checks the first page twice: first its text, line by line and in order, then the places of
    // selected words. Without shapes there is no table page, hence the "1/1" at the foot.
    void informationGrid()
    {
        ReportWriter report;
        report.setInfo(infoTexts());
        report.setRemarks(QStringLiteral("Pipe joint"));
        const QString pdf = pdfPath("grid");
        QVERIFY(writePdf(report, pdf));

        const QStringList lines = PdfPages::lines(pdf, 1);
        const QStringList expected = {
            "Photo information",
            "Model: ZR-33 Date/Time: 3/4/24 5:06 PM",
            "File name: IR_0042.bmp File size: 225.6 KB",
            "Dimensions: 320×240 Resolution: 120×160",
            "Unit: UNIT-X Emissivity: 0.95",
            "Center temperature: 21.5 Average temperature: 18.2",
            "High temperature: 50.0 Low temperature: -15.0",
            "Remarks",
            "Pipe joint",
            "1/1",
        };
        QStringList simplified;
        // Text in two columns can come back with runs of blanks between them; simplified makes
        // each run one blank.
        for (const QString &line : lines)
            simplified.append(line.simplified());
        // Comparing the whole list also fails on a line too many, not just on a missing one.
        QCOMPARE(simplified, expected);

        // Positions: values stand a label column plus 23 pixels after their label.
        const Page page = measurePage();
        const QList<PdfPages::Word> words = PdfPages::words(pdf, 1);
        // Can return null, so the loop below checks the words used before their boxes are read.
        const auto at = [&words](const char *text) { return findWord(words, QString::fromUtf8(text)); };
        for (const char *text : {"Model:", "Date/Time:", "ZR-33", "3/4/24", "Center", "Average", "21.5", "18.2"})
            QVERIFY2(at(text), text);
        const double left = (page.offset.x() + page.margin()) * PointsPerPixel;
        // The right column begins half the text width from the edge of the paintable area, not
        // from the left margin. With a width of 1000 the margin is 50 and the columns begin at 50
        // and 450.
        const double right = (page.offset.x() + (page.width - 2 * page.margin()) / 2) * PointsPerPixel;
        // In points; one point is about 17 device pixels.
        const double tolerance = 1.0;
        QVERIFY(qAbs(at("Model:")->x - left) < tolerance);
        QVERIFY(qAbs(at("Date/Time:")->x - right) < tolerance);
        // The upper rows use the narrower label column, label1, and the temperature rows the wider
        // one, label2.
        QVERIFY(qAbs(at("ZR-33")->x - (left + (page.label1 + 23) * PointsPerPixel)) < tolerance);
        QVERIFY(qAbs(at("3/4/24")->x - (right + (page.label1 + 23) * PointsPerPixel)) < tolerance);
        QVERIFY(qAbs(at("Center")->x - left) < tolerance);
        QVERIFY(qAbs(at("21.5")->x - (left + (page.label2 + 23) * PointsPerPixel)) < tolerance);
        QVERIFY(qAbs(at("18.2")->x - (right + (page.label2 + 23) * PointsPerPixel)) < tolerance);
        // Rows two font heights apart, with one empty row before the temperatures.
        const double row = 2 * page.lh * PointsPerPixel;
        // Model is row 0, File name 1, Dimensions 2, Unit 3, the empty row 4 and Center
        // temperature 5, hence five rows between them.
        QVERIFY(qAbs(at("Center")->y - at("Model:")->y - 5 * row) < tolerance);
    }

    // Only 0 means Celsius. The 7 shows that an unknown number is accepted and printed as
    // Fahrenheit.
    void tablePage_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("sign");
        QTest::newRow("Celsius") << 0 << QStringLiteral("℃");
        QTest::newRow("Fahrenheit") << 1 << QStringLiteral("℉");
        QTest::newRow("any other unit is Fahrenheit") << 7 << QStringLiteral("℉");
    }

    void tablePage()
    {
        QFETCH(int, unit);
        QFETCH(QString, sign);
        // Cells of other types than text are formatted with the given locale.
        QStandardItemModel model(1, 5);
        const QDateTime when(QDate(2024, 3, 4), QTime(17, 6));
        const QLocale german(QLocale::German, QLocale::Germany);
        model.setData(model.index(0, 0), QStringLiteral("S1"));
        model.setData(model.index(0, 1), QStringLiteral("Circle"));
        // A number and a date, to show the German formats: 1.234.567 and 04.03.2024 17:06. The
        // last cell is text and must come out as it is.
        model.setData(model.index(0, 2), 1234567);
        model.setData(model.index(0, 3), when);
        model.setData(model.index(0, 4), QStringLiteral("12,5"));
        // A decoy: the headings printed have to be those given to setColumns, so this text must
        // not appear.
        model.setHeaderData(0, Qt::Horizontal, QStringLiteral("MODEL-HEADER"));
        ReportWriter report;
        report.setInfo(infoTexts());
        report.setShapes(&model);
        report.setColumns({{"Nm", 2}, {"Kind", 3}, {"Hi", 3}, {"Lo", 2}, {"Mean", 2}});
        report.setUnit(unit);
        report.setLocale(german);
        const QString pdf = pdfPath("table");
        QVERIFY(writePdf(report, pdf));

        QStringList lines;
        for (const QString &line : PdfPages::lines(pdf, 2))
            lines.append(line.simplified());
        // value gives an empty string past the end, so a page with too few lines fails the
        // comparison instead of reading out of range.
        QCOMPARE(lines.value(0), QStringLiteral("IR_0042.bmp"));
        QCOMPARE(lines.value(1), QStringLiteral("Unit: %1").arg(sign));
        QCOMPARE(lines.value(2), QStringLiteral("Nm Kind Hi Lo Mean"));
        // A date with its four-digit year.
        QCOMPARE(lines.value(3), QStringLiteral("S1 Circle 1.234.567 04.03.2024 17:06 12,5"));
        QCOMPARE(lines.value(4), QStringLiteral("2/2"));
    }

    // The lower-case row shows that the language is compared with its case.
    void fontFamily_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("korean");
        QTest::newRow("KO") << "KO" << true;
        QTest::newRow("EN") << "EN" << false;
        QTest::newRow("GER") << "GER" << false;
        QTest::newRow("only exactly KO") << "ko" << false;
    }

    void fontFamily()
    {
        QFETCH(QString, language);
        QFETCH(bool, korean);
        ReportWriter report;
        report.setLanguage(language);
        // Nothing but the language is set, so this also shows that a report without information,
        // shapes or picture can be written.
        QVERIFY(writePdf(report, pdfPath("font")));
        // family returns the name that was asked for, not the font found for it, so the test holds
        // where Malgun Gothic is not installed.
        QCOMPARE(report.font().family(), korean ? QStringLiteral("Malgun Gothic") : QGuiApplication::font().family());
        QCOMPARE(report.font().pointSizeF(), QGuiApplication::font().pointSizeF());
        QCOMPARE(report.font().weight(), int(QFont::Normal));
    }

    // The remarks take the height they are drawn with: blank lines and breaks
    // at words count, as one line each.
    void remarksHeight_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        // As wide as the space the test measures with, so the expected lines can be counted in
        // letters. In the application font x is one width, so 35 of them fill lines of 10, 10, 10
        // and 5.
        const QString ten(10, QLatin1Char('x'));
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("one short line") << "x" << 1;
        QTest::newRow("exactly the width is one line") << ten << 1;
        QTest::newRow("one past the width wraps") << ten + "x" << 2;
        QTest::newRow("long word broken anywhere") << QString(35, QLatin1Char('x')) << 4;
        QTest::newRow("blank lines count") << "x\n\n\n\nx" << 5;
        // Three breaks separate four empty lines, and all four count.
        QTest::newRow("only blank lines") << "\n\n\n" << 4;
        // Two words and a blank are 13 letters, more than the 10 that fit, so each word gets its
        // own line.
        QTest::newRow("words break whole") << "xxxxxx xxxxxx xxxxxx" << 3;
    }

    void remarksHeight()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QImage device(100, 100, QImage::Format_RGB32);
        QPainter painter(&device);
        const int width = painter.fontMetrics().horizontalAdvance(QString(10, QLatin1Char('x')));
        // The height of one line serves as the unit, which keeps the expectations independent of
        // the font.
        const int one = ReportWriter::remarksHeight(painter, QStringLiteral("x"), width);
        // With a unit of zero the comparison below could pass on zero heights.
        QVERIFY(one > 0);
        QCOMPARE(ReportWriter::remarksHeight(painter, text, width), lines * one);
    }

    // The numbers are for a line spacing of 100. They fit this rule: round the text to the nearest
    // whole line, add a spare line, then cut to the whole lines available. So 250 becomes 3 + 1
    // lines and 301 does too, 10000 in a room of 5050 is cut to 5000, and a room below one line,
    // or a negative one, gives 0.
    void remarksBox_data()
    {
        QTest::addColumn<int>("textHeight");
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("box");
        QTest::newRow("no remarks: one line spacing") << 0 << 5000 << 100;
        QTest::newRow("three lines and one spare") << 300 << 5000 << 400;
        QTest::newRow("more than half a line is a line") << 250 << 5000 << 400;
        QTest::newRow("a pixel over whole lines") << 301 << 5000 << 400;
        QTest::newRow("exactly the room") << 4900 << 5000 << 5000;
        QTest::newRow("too long: cut to whole lines") << 10000 << 5050 << 5000;
        QTest::newRow("room for less than a line") << 0 << 99 << 0;
        QTest::newRow("no room") << 200 << -300 << 0;
    }

    void remarksBox()
    {
        QFETCH(int, textHeight);
        QFETCH(int, available);
        QFETCH(int, box);
        QCOMPARE(ReportWriter::remarksBoxHeight(textHeight, 100, available), box);
    }

    // Typed remarks that fit the room are printed whole, however they break.
    void remarksArePrintedWhole_data()
    {
        QTest::addColumn<bool>("blankLines");
        QTest::newRow("blank lines between") << true;
        QTest::newRow("breaks at words") << false;
    }

    void remarksArePrintedWhole()
    {
        QFETCH(bool, blankLines);
        const Page page = measurePage();
        QString remarks;
        // Five lines as drawn, which the room holds with its spare line.
        for (int i = 1; i <= (blankLines ? 3 : 5); ++i) {
            if (blankLines) {
                // Three texts with an empty line between them; once the trailing breaks are
                // trimmed, that is five lines.
                remarks += QStringLiteral("Line%1\n\n").arg(i);
            } else {
                // Words just over half the width: each line holds one, where a
                // count of characters would fit nearly two on a line.
                QString word = QStringLiteral("Word%1").arg(i);
                // Widened until it passes half the text width, so that two such words can't share
                // a line and five words take five lines.
                while (page.advance(word) <= (page.width - 2 * page.margin()) / 2)
                    word += QLatin1Char('m');
                remarks += word + QLatin1Char(' ');
            }
        }
        // Precondition of the test: five lines and the spare one must fit on page 1. If a font is
        // too large for that, the failure shows here and not as a missing word.
        QVERIFY(page.remarksRoom() >= 6 * page.ls);
        ReportWriter report;
        // Without trimming, the breaks at the end would count as further lines.
        report.setRemarks(remarks.trimmed());
        const QString pdf = pdfPath("remarks");
        QVERIFY(writePdf(report, pdf));
        const QString text = PdfPages::text(pdf, 1);
        for (const QString &word : remarks.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            QVERIFY2(text.contains(word), qPrintable(word));
    }

    // Remarks longer than page 1's room go on, whole, on pages of their own
    // before the shape table; each line once, in order.
    void longRemarksGoOn()
    {
        QString remarks;
        // Far more lines than page 1 has room for, each with its own number, so that loss,
        // repetition and order can be checked.
        for (int i = 1; i <= 300; ++i)
            remarks += QStringLiteral("Line %1\n").arg(i);
        QStandardItemModel model;
        fillShapes(model, 2);
        ReportWriter report;
        report.setInfo(infoTexts());
        report.setRemarks(remarks);
        report.setShapes(&model);
        report.setColumns(Columns);
        const QString pdf = pdfPath("longremarks");
        QVERIFY(writePdf(report, pdf));
        const int pages = PdfPages::count(pdf);
        // At least page 1, two further pages of remarks and the table.
        QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));   // page 1, remarks, the table
        QStringList printed;
        for (int page = 1; page <= pages; ++page) {
            const QStringList lines = PdfPages::lines(pdf, page);
            QVERIFY2(lines.last().endsWith(QStringLiteral("%1/%2").arg(page).arg(pages)), qPrintable(lines.last()));
            // The pattern matches whole lines only, so page numbers and table rows are not
            // collected.
            printed += lines.filter(QRegularExpression(QStringLiteral("^Line \\d+$")));
        }
        // Together with the comparison in order below, this rules out a line printed twice where
        // two pages meet.
        QCOMPARE(printed.size(), 300);
        for (int i = 0; i < printed.size(); ++i)
            QCOMPARE(printed.at(i), QStringLiteral("Line %1").arg(i + 1));
        // The table is on the last page, so the remarks came before it.
        QCOMPARE(shapeRowsOn(pdf, pages), 2);
    }

    // The snapshot goes into the PDF at its own size and the PDF scales it: a
    // one-photo report stays small, and its pixels stay sharp when enlarged.
    void pictureIsScaledByThePdf_data()
    {
        QTest::addColumn<bool>("noise");
        QTest::newRow("black and white blocks") << false;
        QTest::newRow("noise in every pixel") << true;
    }

    void pictureIsScaledByThePdf()
    {
        QFETCH(bool, noise);
        QImage image(640, 480, QImage::Format_RGB32);
        // A fixed start makes the noise the same in each run, and with it the file size.
        quint32 seed = 12345;
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // The multiplication is meant to wrap at 32 bits, which is well defined for an
                // unsigned type.
                seed = seed * 1664525u + 1013904223u;
                // Blocks of 8 by 8 pixels: black at (0, 0), white at (8, 0), black again at (8,
                // 8).
                const int grey = ((x / 8 + y / 8) & 1) ? 255 : 0;
                // The shift leaves 24 bits for the three colours, and the or makes the pixel
                // opaque.
                line[x] = noise ? QRgb(0xff000000u | (seed >> 8)) : qRgb(grey, grey, grey);
            }
        }
        ReportWriter report;
        report.setInfo(infoTexts());
        report.setPicture(image);
        const QString pdf = pdfPath("snapshot");
        QVERIFY(writePdf(report, pdf));
        const qint64 size = QFileInfo(pdf).size();
        // The picture has 640 × 480 × 3 = 921600 bytes of colour and the limit is 614400. Noise
        // hardly shrinks without loss, so that row is the hard one.
        QVERIFY2(size < 600 * 1024, qPrintable(QString::number(size)));
        // The counting of dark and light below makes sense only for the blocks.
        if (noise)
            return;

        // At 600 dpi each picture pixel covers more than five page pixels,
        // which poppler enlarges without smoothing of its own: a block edge
        // stays a step from black to white, with a pixel of grey where the
        // edge falls inside a page pixel. Smoothing would spread each edge
        // over a whole picture pixel.
        const int dpi = 600;
        const Page measured = measurePage();
        const double scale = double(dpi) / WriterDpi;
        // The picture fits into the full paintable width and two fifths of the height and keeps
        // its proportions.
        const QSize shown = image.size().scaled(measured.width, 2 * (measured.height / 5), Qt::KeepAspectRatio);
        QVERIFY(shown.height() * scale / image.height() > 5);
        // Without remarks their box is still one line spacing high, and two font heights follow
        // before the picture.
        const int top = measured.remarksTop() + measured.ls + 2 * measured.lh;
        // The offset is added first because the rendering shows the sheet from its corner; then
        // 1200 dpi become 600 by the factor 0.5.
        const QPoint centre = (measured.offset + QPoint(measured.width / 2, top + shown.height() / 2)) * scale;
        // One square inch at the middle of the picture, which avoids rendering the whole sheet at
        // this resolution.
        const QImage page = PdfPages::renderArea(pdf, 1, dpi, QRect(centre - QPoint(300, 300), QSize(600, 600)))
                                .convertToFormat(QImage::Format_Grayscale8);
        QCOMPARE(page.size(), QSize(600, 600));
        const QRect area = page.rect();
        int dark = 0, light = 0, grey = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const uchar *line = page.constScanLine(y);
            for (int x = area.left(); x <= area.right(); ++x) {
                if (line[x] < 48)
                    ++dark;
                else if (line[x] > 207)
                    ++light;
                else
                    ++grey;
            }
        }
        // Black and white blocks cover equal areas, so the counts may differ only by blocks cut at
        // the border of the square.
        QVERIFY2(qAbs(dark - light) < (dark + light) / 10, qPrintable(QStringLiteral("%1 %2").arg(dark).arg(light)));
        // A block is 8 picture pixels, so over 40 page pixels wide. One grey pixel per edge in
        // both directions is at most about 5 percent of the area, below the 8 allowed; smoothing
        // over a whole picture pixel would affect about an eighth of a block in each direction.
        QVERIFY2(grey < (dark + light + grey) * 8 / 100, qPrintable(QStringLiteral("%1 of %2").arg(grey).arg(dark + light + grey)));
    }

    // The lines column counts lines as drawn, blank ones included. It has to agree with the text
    // beside it, since the expected top of the picture is computed from it.
    void picturePlacement_data()
    {
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<int>("lines"); // -1: more than the room holds
        QTest::addColumn<QSize>("picture");
        QTest::newRow("no remarks, wide photo") << QString() << 0 << QSize(400, 100);
        QTest::newRow("two lines, tall photo") << "first\nsecond" << 2 << QSize(100, 400);
        QTest::newRow("blank lines take their room") << "first\n\n\n\nlast" << 5 << QSize(320, 240);
        QString longText;
        for (int i = 1; i <= 300; ++i)
            longText += QStringLiteral("Line %1\n").arg(i);
        QTest::newRow("long remarks fill the room") << longText << -1 << QSize(320, 240);
    }

    void picturePlacement()
    {
        QFETCH(QString, remarks);
        QFETCH(int, lines);
        QFETCH(QSize, picture);
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::red);
        ReportWriter report;
        report.setRemarks(remarks);
        report.setPicture(image);
        const QString pdf = pdfPath("picture");
        QVERIFY(writePdf(report, pdf));

        const Page page = measurePage();
        const int room = page.remarksRoom();
        // Short remarks get their lines and a spare one; long ones get the room cut to whole
        // lines. With ls 210 two lines give 630, and a room of 2095 gives 2095 - 205 = 1890, nine
        // lines.
        const int box = lines < 0 ? room - room % page.ls : page.ls * (lines + 1);
        const QSize shown = picture.scaled(page.width, 2 * (page.height / 5), Qt::KeepAspectRatio);
        // Centred across the page, two font heights below the box of the remarks.
        const QRect expected(QPoint((page.width - shown.width()) / 2, page.remarksTop() + box + 2 * page.lh), shown);

        const int dpi = 120;
        const QRect red = redArea(PdfPages::render(pdf, 1, dpi));
        const double scale = WriterDpi / dpi;
        // Back to device pixels, then from the corner of the sheet to the paintable area, in which
        // expected is given.
        const QRect found(QPoint(qRound(red.left() * scale), qRound(red.top() * scale)) - page.offset,
                          QSize(qRound(red.width() * scale), qRound(red.height() * scale)));
        // Two pixels of the rendering, which at 120 dpi are 20 device pixels.
        const int tolerance = 2 * int(scale);
        QVERIFY2(qAbs(found.top() - expected.top()) <= tolerance && qAbs(found.left() - expected.left()) <= tolerance
                     && qAbs(found.width() - expected.width()) <= tolerance
                     && qAbs(found.height() - expected.height()) <= tolerance,
                 qPrintable(QStringLiteral("found %1,%2 %3x%4, expected %5,%6 %7x%8")
                                .arg(found.left()).arg(found.top()).arg(found.width()).arg(found.height())
                                .arg(expected.left()).arg(expected.top()).arg(expected.width())
                                .arg(expected.height())));

        if (lines < 0) {
            // Cut at the last whole line: the box holds box / ls lines.
            const QString text = PdfPages::text(pdf, 1);
            const int last = box / page.ls;
            QVERIFY(text.contains(QStringLiteral("Line %1\n").arg(last)));
            QVERIFY(!text.contains(QStringLiteral("Line %1\n").arg(last + 1)));
        }
    }

    // The kind comes from the class name, the rest from the properties start, end and name.
    // Objects of another class and null pointers are passed over, and the others keep their order.
    void outlinesOfTheViewersShapes()
    {
        Rectangle box;
        box.setProperty("start", QPoint(10, 20));
        box.setProperty("end", QPoint(30, 40));
        box.setProperty("name", QStringLiteral("S1"));
        Line line;
        line.setProperty("start", QPoint(1, 2));
        line.setProperty("end", QPoint(300, 200));
        line.setProperty("name", QStringLiteral("S2"));
        QObject stranger;   // no shape kind: left out
        stranger.setProperty("start", QPoint(5, 5));
        const QVector<KeptShape> outlines = ReportWriter::outlinesOf({&box, &stranger, nullptr, &line});
        QCOMPARE(outlines.size(), 2);
        // The parentheses around the braces are needed: without them the preprocessor would take
        // the commas inside as separators of the macro's arguments.
        QCOMPARE(outlines.at(0), (KeptShape{ShapeKind::Rectangle, QPoint(10, 20), QPoint(30, 40), QStringLiteral("S1")}));
        QCOMPARE(outlines.at(1), (KeptShape{ShapeKind::Line, QPoint(1, 2), QPoint(300, 200), QStringLiteral("S2")}));
    }

    // Side by side at equal height, the upright pair is 600/640 + 240/320 = 1.69 times as wide as
    // it is high, the wide pair 790/480 + 320/240 = 2.98 times. Only the first finds room across
    // the page.
    void visualPhotoWhereThereIsRoom_data()
    {
        QTest::addColumn<QSize>("thermal");   // the photo's picture, pixels
        QTest::addColumn<QSize>("picture");   // the viewer's snapshot of it with its scale
        QTest::addColumn<bool>("beside");
        QTest::newRow("upright photo: beside it") << QSize(240, 320) << QSize(600, 640) << true;
        QTest::newRow("wide photo: the page as before") << QSize(320, 240) << QSize(790, 480) << false;
    }

    // Prints the same snapshot with and without a visual photo and compares the two pages. The
    // colours tell the parts apart: red is the snapshot, yellow the covered part of the visual
    // photo, blue what lies around that part, green the shape's outline.
    void visualPhotoWhereThereIsRoom()
    {
        QFETCH(QSize, thermal);
        QFETCH(QSize, picture);
        QFETCH(bool, beside);
        // A visual photo twice the thermal picture's size: the covered part
        // yellow, what lies around it blue.
        ImageFileData data;
        data.width = thermal.width();
        data.height = thermal.height();
        data.radiometric.pip.present = true;
        data.radiometric.pip.real2IR = 1.25;
        QImage visual(thermal * 2, QImage::Format_RGB32);
        visual.fill(Qt::blue);
        // The picture data is filled in before this line because coveredPart reads it. The
        // temporary painter ends with the statement, so the image is finished before it is saved.
        QPainter(&visual).fillRect(VisualPrint::coveredPart(&data, visual.size()), Qt::yellow);
        // The buffer writes straight into the byte array of data, which VisualPrint is given
        // below.
        QBuffer png(&data.radiometric.visualPicture);
        QVERIFY(png.open(QIODevice::WriteOnly) && visual.save(&png, "PNG"));
        // From a quarter to half of the picture in both directions, which gives the fractions 0.25
        // and 0.5 checked at the end.
        const KeptShape box{ShapeKind::Rectangle, QPoint(thermal.width() / 4, thermal.height() / 4),
                            QPoint(thermal.width() / 2, thermal.height() / 2), QStringLiteral("S1")};
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::red);

        ReportWriter without;
        without.setPicture(image);
        const QString before = pdfPath("visual-before");
        QVERIFY(writePdf(without, before));
        ReportWriter report;
        report.setPicture(image);
        report.setVisual(VisualPrint(&data), {box}, QColor(0, 255, 0));
        const QString pdf = pdfPath("visual");
        QVERIFY(writePdf(report, pdf));

        const int dpi = 120;
        const QImage was = PdfPages::render(before, 1, dpi);
        const QImage now = PdfPages::render(pdf, 1, dpi);
        QVERIFY(!now.isNull());
        if (!beside) {
            // Where there is no room the page must be the same pixel for pixel, not merely
            // similar.
            QVERIFY(now == was);
            return;
        }
        // The picture as large as before, moved left for the visual photo, which is as high.
        const QRect red = redArea(now);
        const QRect redBefore = redArea(was);
        // One pixel of slack, as edges may round differently once the picture has moved sideways.
        QVERIFY(qAbs(red.width() - redBefore.width()) <= 1 && qAbs(red.height() - redBefore.height()) <= 1);
        QVERIFY(qAbs(red.top() - redBefore.top()) <= 1);
        QVERIFY(red.left() < redBefore.left());
        const QRect yellow = redArea(now, [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 80; });
        QVERIFY2(qAbs(yellow.top() - red.top()) <= 1 && qAbs(yellow.bottom() - red.bottom()) <= 1,
                 qPrintable(QStringLiteral("picture %1..%2, visual %3..%4").arg(red.top()).arg(red.bottom())
                                .arg(yellow.top()).arg(yellow.bottom())));
        QVERIFY(yellow.left() > red.right());
        // Compares the proportions with those of the thermal picture, multiplied out to stay in
        // integers. The slack corresponds to two pixels of height.
        QVERIFY(qAbs(yellow.width() * thermal.height() - yellow.height() * thermal.width()) <= 2 * thermal.width());
        // Only the covered part, and on it the shape at its place.
        QVERIFY(redArea(now.copy(yellow.adjusted(2, 2, -2, -2)), [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 60; })
                    .isEmpty());
        // Searching in the copy makes the outline's coordinates relative to the visual photo, so
        // they can be divided by its size directly.
        const QRect outline = redArea(now.copy(yellow), [](QRgb c) { return qGreen(c) > 200 && qRed(c) < 80 && qBlue(c) < 80; });
        QVERIFY(!outline.isEmpty());
        // With a visual photo 400 pixels wide, the outline has to begin near 100 and end near 200,
        // give or take 12.
        QVERIFY2(qAbs(double(outline.left()) / yellow.width() - 0.25) < 0.03
                     && qAbs(double(outline.right()) / yellow.width() - 0.5) < 0.03
                     && qAbs(double(outline.bottom()) / yellow.height() - 0.5) < 0.03,
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6").arg(outline.left()).arg(outline.top())
                                .arg(outline.width()).arg(outline.height()).arg(yellow.width()).arg(yellow.height())));
    }

    // The customer reads the visual photo: the notes of the viewer's picture
    // stand on it too.
    void notesOnTheVisualPhoto()
    {
        // The same sizes as the upright row of the test before, so the visual photo has its place
        // on the page.
        ImageFileData data;
        data.width = 240;
        data.height = 320;
        data.radiometric.pip.present = true;
        data.radiometric.pip.real2IR = 1.25;
        QImage visual(QSize(480, 640), QImage::Format_RGB32);
        visual.fill(Qt::yellow);
        QBuffer png(&data.radiometric.visualPicture);
        QVERIFY(png.open(QIODevice::WriteOnly) && visual.save(&png, "PNG"));
        QImage image(QSize(600, 640), QImage::Format_RGB32);
        image.fill(Qt::red);
        ReportWriter report;
        report.setPicture(image);
        // No shapes and a single note, so the note's text can only come from the notes argument.
        report.setVisual(VisualPrint(&data), {}, QColor(0, 255, 0),
                         {KeptNote{QPoint(120, 200), QPoint(30, 40), QStringLiteral("Wetspot")}});
        const QString pdf = pdfPath("visual-notes");
        QVERIFY(writePdf(report, pdf));
        // The snapshot is a picture: the text is the visual photo's.
        QCOMPARE(PdfPages::text(pdf, 1).count(QStringLiteral("Wetspot")), 1);
    }
};

// Supplies main with the application object that fonts and painting need. The moc file has to be
// included after it because the classes with Q_OBJECT are defined in this source and not in a
// header.
QTEST_MAIN(tst_ReportWriter)
#include "tst_reportwriter.moc"
