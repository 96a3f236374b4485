#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include "pdfpages.h"
#include "reportwriter.h"

namespace {

// Device pixels per inch of the PDF writer, and points per inch of poppler's boxes.
constexpr double WriterDpi = 1200.0;
constexpr double PointsPerPixel = 72.0 / WriterDpi;

const QList<ReportColumn> Columns = {{"Name", 2}, {"Type", 3}, {"High", 3}, {"Low", 2}, {"Avg", 2}};

// The page as the report sees it, measured here with a painter of our own.
struct Page
{
    int width = 0;
    int height = 0;
    int lh = 0;
    int ls = 0;
    int label1 = 0;
    int label2 = 0;
    QPoint offset; // the paintable area's top left on the sheet, device pixels

    int margin() const { return width / 20; }
    int rowsPerPage() const { return (height - 10 * lh) / (2 * lh); }
    int remarksTop() const { return 24 * lh + ls / 2; }
    int remarksRoom() const { return height - 4 * lh - 2 * (height / 5) - remarksTop(); }
};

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
    const QFontMetrics fm = painter.fontMetrics();
    Page page;
    page.width = writer.width();
    page.height = writer.height();
    page.lh = fm.height();
    page.ls = fm.lineSpacing();
    page.label1 = fm.horizontalAdvance(QStringLiteral("Emissionsgrad: "));
    page.label2 = fm.horizontalAdvance(QStringLiteral("Durchschnittliche Temperatur: "));
    page.offset = writer.pageLayout().paintRectPixels(int(WriterDpi)).topLeft();
    return page;
}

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
    model.setColumnCount(5);
    for (int r = 0; r < rows; ++r) {
        QList<QStandardItem *> cells;
        for (const QString &text : {QStringLiteral("S%1").arg(r + 1), QStringLiteral("Dot"), QStringLiteral("30.5"),
                                    QStringLiteral("20.5"), QStringLiteral("25.5")})
            cells.append(new QStandardItem(text));
        model.appendRow(cells);
    }
}

QStringList infoTexts()
{
    return {"IR_0042.bmp", "ZR-33", "VERSION-X", "ID-X", "225.6 KB", "3/4/24 5:06 PM", "0.95",
            "320×240", "120×160", "UNIT-X", "21.5", "50.0", "-15.0", "18.2"};
}

int shapeRowsOn(const QString &pdf, int page)
{
    return PdfPages::lines(pdf, page).filter(QRegularExpression(QStringLiteral("^S\\d+\\s"))).size();
}

const PdfPages::Word *findWord(const QList<PdfPages::Word> &words, const QString &text)
{
    for (const PdfPages::Word &w : words) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

// Bounding box of the pure red pixels of image.
QRect redArea(const QImage &image)
{
    QRect area;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (qRed(line[x]) > 200 && qGreen(line[x]) < 60 && qBlue(line[x]) < 60)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

class tst_ReportWriter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString pdfPath(const char *name) const { return dir.filePath(QString::fromLatin1(name) + ".pdf"); }

private slots:
    void initTestCase()
    {
        if (!PdfPages::available())
            QSKIP("poppler-utils are not installed");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(measurePage().rowsPerPage() >= 1);
    }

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
        QVERIFY(!PdfPages::text(pdf, 1).contains(QRegularExpression(QStringLiteral("\\bS1\\b"))));
        int next = 1;
        for (int page = 1; page <= pages; ++page) {
            const QStringList lines = PdfPages::lines(pdf, page);
            QVERIFY(!lines.isEmpty());
            QVERIFY2(lines.last().endsWith(QStringLiteral("%1/%2").arg(page).arg(pages)), qPrintable(lines.last()));
            if (page == 1)
                continue;
            const int expected = page == pages ? lastTimesR * R + lastPlus : R;
            QCOMPARE(shapeRowsOn(pdf, page), expected);
            // Rows continue where the previous page stopped.
            QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^S%1\\s").arg(next))).size() == 1);
            next += expected;
        }
    }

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
        for (const QString &line : lines)
            simplified.append(line.simplified());
        QCOMPARE(simplified, expected);

        // Positions: values stand a label column plus 23 pixels after their label.
        const Page page = measurePage();
        const QList<PdfPages::Word> words = PdfPages::words(pdf, 1);
        const auto at = [&words](const char *text) { return findWord(words, QString::fromUtf8(text)); };
        for (const char *text : {"Model:", "Date/Time:", "ZR-33", "3/4/24", "Center", "Average", "21.5", "18.2"})
            QVERIFY2(at(text), text);
        const double left = (page.offset.x() + page.margin()) * PointsPerPixel;
        const double right = (page.offset.x() + (page.width - 2 * page.margin()) / 2) * PointsPerPixel;
        const double tolerance = 1.0;
        QVERIFY(qAbs(at("Model:")->x - left) < tolerance);
        QVERIFY(qAbs(at("Date/Time:")->x - right) < tolerance);
        QVERIFY(qAbs(at("ZR-33")->x - (left + (page.label1 + 23) * PointsPerPixel)) < tolerance);
        QVERIFY(qAbs(at("3/4/24")->x - (right + (page.label1 + 23) * PointsPerPixel)) < tolerance);
        QVERIFY(qAbs(at("Center")->x - left) < tolerance);
        QVERIFY(qAbs(at("21.5")->x - (left + (page.label2 + 23) * PointsPerPixel)) < tolerance);
        QVERIFY(qAbs(at("18.2")->x - (right + (page.label2 + 23) * PointsPerPixel)) < tolerance);
        // Rows two font heights apart, with one empty row before the temperatures.
        const double row = 2 * page.lh * PointsPerPixel;
        QVERIFY(qAbs(at("Center")->y - at("Model:")->y - 5 * row) < tolerance);
    }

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
        model.setData(model.index(0, 2), 1234567);
        model.setData(model.index(0, 3), when);
        model.setData(model.index(0, 4), QStringLiteral("12,5"));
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
        QCOMPARE(lines.value(0), QStringLiteral("IR_0042.bmp"));
        QCOMPARE(lines.value(1), QStringLiteral("Unit: %1").arg(sign));
        QCOMPARE(lines.value(2), QStringLiteral("Nm Kind Hi Lo Mean"));
        QCOMPARE(lines.value(3), QStringLiteral("S1 Circle 1.234.567 %1 12,5")
                                     .arg(german.toString(when, QLocale::ShortFormat)));
        QCOMPARE(lines.value(4), QStringLiteral("2/2"));
    }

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
        QVERIFY(writePdf(report, pdfPath("font")));
        QCOMPARE(report.font().family(), korean ? QStringLiteral("Malgun Gothic") : QGuiApplication::font().family());
        QCOMPARE(report.font().pointSizeF(), QGuiApplication::font().pointSizeF());
        QCOMPARE(report.font().weight(), int(QFont::Normal));
    }

    void remarkLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("lines");
        const QString ten(10, QLatin1Char('x'));
        QTest::newRow("empty") << QString() << INT_MAX << 0;
        QTest::newRow("one short line") << "x" << INT_MAX << 1;
        QTest::newRow("exactly the width is one line") << ten << INT_MAX << 1;
        QTest::newRow("one past the width wraps") << ten + "x" << INT_MAX << 2;
        QTest::newRow("long paragraph") << QString(35, QLatin1Char('x')) << INT_MAX << 4;
        QTest::newRow("blank lines are not counted") << "x\n\n\n\nx" << INT_MAX << 2;
        QTest::newRow("only blank lines") << "\n\n\n" << INT_MAX << 0;
        QTest::newRow("carriage returns are dropped") << "x\r\nx\r\n" << INT_MAX << 2;
        QTest::newRow("counting stops at the limit") << QString(200, QLatin1Char('\n')).replace("\n", "x\n") << 5 << 5;
        QTest::newRow("no room") << "x" << 0 << 0;
    }

    void remarkLines()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(int, lines);
        const QFontMetrics fm(QGuiApplication::font());
        const int width = fm.horizontalAdvance(QString(10, QLatin1Char('x')));
        QCOMPARE(ReportWriter::remarkLines(text, fm, width, limit), lines);
    }

    void remarksBox_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("box");
        QTest::newRow("no remarks: one line spacing") << 0 << 5000 << 100;
        QTest::newRow("three lines and one spare") << 3 << 5000 << 400;
        QTest::newRow("exactly the room") << 49 << 5000 << 5000;
        QTest::newRow("too long: cut to whole lines") << 100 << 5050 << 5000;
        QTest::newRow("room for less than a line") << 0 << 99 << 0;
        QTest::newRow("no room") << 2 << -300 << 0;
    }

    void remarksBox()
    {
        QFETCH(int, lines);
        QFETCH(int, available);
        QFETCH(int, box);
        QCOMPARE(ReportWriter::remarksBoxHeight(lines, 100, available), box);
    }

    void tablePagesAndRowsPerPage()
    {
        QCOMPARE(ReportWriter::tablePages(0, 30), 0);
        QCOMPARE(ReportWriter::tablePages(30, 30), 1);
        QCOMPARE(ReportWriter::tablePages(31, 30), 2);
        // A page too short for a row still takes one, so the table ends.
        QCOMPARE(ReportWriter::tablePages(3, 0), 3);
        const QFontMetrics fm(QGuiApplication::font());
        QCOMPARE(ReportWriter::geometry(1000, 5 * fm.height(), fm).rowsPerPage, 1);
    }

    void picturePlacement_data()
    {
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<int>("lines"); // -1: more than the room holds
        QTest::addColumn<QSize>("picture");
        QTest::newRow("no remarks, wide photo") << QString() << 0 << QSize(400, 100);
        QTest::newRow("two lines, tall photo") << "first\nsecond" << 2 << QSize(100, 400);
        QTest::newRow("blank lines take no room") << "first\n\n\n\nlast" << 2 << QSize(320, 240);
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
        const int box = lines < 0 ? room - room % page.ls : page.ls * (lines + 1);
        const QSize shown = picture.scaled(page.width, 2 * (page.height / 5), Qt::KeepAspectRatio);
        const QRect expected(QPoint((page.width - shown.width()) / 2, page.remarksTop() + box + 2 * page.lh), shown);

        const int dpi = 120;
        const QRect red = redArea(PdfPages::render(pdf, 1, dpi));
        const double scale = WriterDpi / dpi;
        const QRect found(QPoint(qRound(red.left() * scale), qRound(red.top() * scale)) - page.offset,
                          QSize(qRound(red.width() * scale), qRound(red.height() * scale)));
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
};

QTEST_MAIN(tst_ReportWriter)
#include "tst_reportwriter.moc"
