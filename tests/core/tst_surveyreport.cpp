/*
 * Writes survey reports as PDF files and reads them back with the poppler command-line tools, so
 * that text, word boxes, page counts, embedded images and rendered pixels are checked as they
 * stand in the finished file. initTestCase makes and loads one generated photo, which many tests
 * share through photo and photoPath; tests that need raw radiometric values or a visual picture
 * build a JPEG from a recipe. A typical test fills a KeptPhoto, turns it into an entry with
 * SurveyReport::photo, adds that to a report, writes the PDF into the shared temporary folder and
 * hands its path to the helpers at the top. Functions ending in _data supply the rows for the test
 * of the same name.
 */
#include <QtTest>

#include "findingcriteria.h"
#include "imagefile.h"
#include "measurementcsv.h"
#include "objectcorrection.h"
#include "surveyreport.h"
#include "photogen.h"
#include "planckcalibration.h"
#include "radiometricfile.h"
#include "radiometricjpeg.h"

#include <QTranslator>

#include <functional>

namespace {

// Asks pdftotext for a single page, with -f and -l set to the same number, and takes the text from
// standard output, which the final "-" selects. -layout keeps words at about their places on the
// page, so that a table row comes out as one line; the patterns for table rows and contents
// entries rely on that. If the tool fails, the result is an empty string and callers see it as
// missing text.
QString pdfText(const QString &pdf, int page)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                             QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    // Blocks until the tool has ended, since only then is the whole output there to be read.
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

// A word as pdftotext reports it. The box lets a test tell where a text stands on the page and
// whether two texts lie over each other, which plain text cannot show.
struct Word
{
    QString text;
    QRectF box;   // in points from the page's top left
};

// The words of one page with their boxes.
QVector<Word> pdfWords(const QString &pdf, int page)
{
    // With -bbox pdftotext writes an HTML page in which every word is an element of its own that
    // carries its corner coordinates.
    QProcess boxes;
    boxes.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                              QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    boxes.waitForFinished();
    // Captures 1 to 4 are left, top, right and bottom, capture 5 is the text. The text is kept as
    // the tool wrote it, so a character that HTML has to escape stays escaped here.
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QVector<Word> words;
    for (auto it = word.globalMatch(QString::fromUtf8(boxes.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The rectangle is built from two corners, not from a corner and a size: corners 10,20 and
        // 50,32 make a box 40 points wide and 12 high.
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// Reads the number from the "Pages:" line of pdfinfo. Without such a line, as when the PDF cannot
// be read, the result is -1: a comparison with an expected count then fails, and a loop that runs
// up to it does not start.
int pdfPages(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// One page rendered at dpi dots per inch.
QImage renderPage(const QString &pdf, int page, int dpi)
{
    // Removed with the PNG in it when the function returns. The picture has been read into memory
    // by then, so the returned image does not need the file.
    QTemporaryDir out;
    QProcess render;
    // -singlefile makes pdftoppm name its output exactly page.png. Without it the page number
    // would be added to the name and the load below would not find the file.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                              QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                              QString::number(page), QStringLiteral("-singlefile"), pdf,
                                              out.filePath(QStringLiteral("page"))});
    render.waitForFinished();
    // Brought to 32 bits a pixel so that areaOf can read a scan line as an array of QRgb. If the
    // PNG could not be read, the result is a null image.
    return QImage(out.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
}

// The bounding box of the pixels of region that match.
QRect areaOf(const QImage &image, const QRect &region, const std::function<bool(QRgb)> &match)
{
    // Starts empty. Uniting an empty rectangle with a pixel gives that pixel, so the box grows
    // from the first match on; without a match it stays empty, which callers test with isEmpty.
    QRect area;
    // Cut to the image first, so that no row or pixel outside it is read, whatever region is
    // passed.
    const QRect r = region & image.rect();
    // bottom() and right() are the last row and column that still belong to a QRect, hence <=. For
    // an empty rectangle they lie before top() and left(), and the loops do not run.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // Right for formats with 32 bits a pixel only, such as the one renderPage returns.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            if (match(line[x]))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// Finds the pure green that visualBesideThePicture gives the shape outlines, with some room for
// smoothing: 0,255,0 and 100,200,100 both match, while the even blend of green and white,
// 127,255,127, does not.
bool green(QRgb c) { return qGreen(c) > 170 && qRed(c) < 110 && qBlue(c) < 110; }
// Neither grey nor white: a picture's pixel, not a rule or a text.
bool coloured(QRgb c)
{
    // Measures the distance between the largest and the smallest channel. 200,190,185 has 15 and
    // counts as grey; 120,100,100 has 20 and counts as coloured.
    return qMax(qRed(c), qMax(qGreen(c), qBlue(c))) - qMin(qRed(c), qMin(qGreen(c), qBlue(c))) >= 20;
}

// A radiometric photo whose visual picture, the generator's known pattern,
// is the file's only PNG when it is one (its raw values stored plain).
RadiometricJpeg::Recipe visualRecipe(bool png, double real2IR, const QPoint &offset)
{
    RadiometricJpeg::Recipe recipe;
    // With the raw values not stored as a PNG, a search for the PNG signature can only hit the
    // visual picture; pageAsBeforeWithoutAUsableVisual damages the file at the place it finds that
    // way.
    recipe.pngRaw = false;
    recipe.visual = true;
    recipe.visualPng = png;
    recipe.pip = true;
    // This factor and the offset decide which part of the visual picture the thermal one covers.
    // visualBesideThePicture expects the report to show that part and nothing around it.
    recipe.real2IR = real2IR;
    recipe.offsetX = offset.x();
    recipe.offsetY = offset.y();
    return recipe;
}

// Makes the parent folders first, as opening a QFile does not create them, and replaces a file
// that is already there. Empty bytes count as a failure, so that a generator that returned nothing
// is noticed here and not later as a photo that fails to load. The file is closed when the
// function returns, so the caller can read it at once.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The report's pages as a reader finds them: every page numbered, shapes
// that do not fit carried over, a long contents list carried over, and the
// contents pointing at the right pages.
class TestSurveyReport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the private slots by name. initTestCase runs once before the tests; a test
    // that has a partner ending in _data runs once for each row of it, the others run once. A new
    // test therefore needs nothing but its slot here.
    void initTestCase();
    void manyShapesGoOnFollowingPages();
    void manyPhotosGoOnFollowingContentsPages();
    void unwritablePathLeavesNothing();
    void longNamesStayOnThePage();
    void findingsOnPageOneWorstFirst();
    void pictureScaleUnderThePhotoParameters_data();
    void pictureScaleUnderThePhotoParameters();
    void jobDetailsFile_data();
    void jobDetailsFile();
    void surveyBlocksInTheDetailsFile_data();
    void surveyBlocksInTheDetailsFile();
    void conditionsOnPageOne_data();
    void conditionsOnPageOne();
    void signatureOnTheLastPage_data();
    void signatureOnTheLastPage();
    void windowAsUsed();
    void buildingFiguresPerShape_data();
    void buildingFiguresPerShape();
    void buildingLinesOverPages_data();
    void buildingLinesOverPages();
    void parametersAsUsed_data();
    void parametersAsUsed();
    void classOfTheDeltaAsPrinted();
    void commentsArePrintedWhole_data();
    void commentsArePrintedWhole();
    void textsFitInEveryLanguage_data();
    void textsFitInEveryLanguage();
    void logosAtPrintResolution_data();
    void logosAtPrintResolution();
    void emojiInComments();
    void visualBesideThePicture_data();
    void visualBesideThePicture();
    void notesOnTheVisualToo();
    void pageAsBeforeWithoutAUsableVisual_data();
    void pageAsBeforeWithoutAUsableVisual();
    void contentsShowVisualThumbnails_data();
    void contentsShowVisualThumbnails();

private:
    // One folder for all tests, removed when the test object goes. Files of earlier tests and rows
    // stay in it, so the target of a QFile::copy needs a name of its own: copy fails if the target
    // exists. A PDF under a name used before is written over.
    QTemporaryDir dir;
    // The generated photo on disk. It gives the entries their file name and is the source for
    // copies under other names, so it has to stay in place until the last test is done.
    QString photoPath;
    // The same photo loaded. The tests take its data() as a pointer, so it is kept for the whole
    // run and not loaded again by each test.
    QScopedPointer<ImageFile> photo;
};

void TestSurveyReport::initTestCase()
{
    QVERIFY(dir.isValid());
    // pdftotext stands for the whole package, which also brings pdfinfo, pdftoppm, pdfimages and
    // pdffonts. A skip in initTestCase skips every test of the class, the ones that write no PDF
    // too.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    photoPath = dir.filePath(QStringLiteral("IR_0001.bmp"));
    QVERIFY(PhotoGen::writePhoto(photoPath, PhotoGen::PhotoSpec()));
    // Tests that need a temperature difference measure a shape in this data first and set the
    // ambient or indoor temperature relative to it, so that they do not depend on the generator's
    // figures.
    photo.reset(new ImageFile(QFileInfo(photoPath)));
    QVERIFY(photo->load());
}

void TestSurveyReport::manyShapesGoOnFollowingPages()
{
    // Seventy table rows are meant to be more than the photo's page can take. A dot has the same
    // point as start and end; these go from 4,3 to 280,210.
    QVector<KeptShape> shapes;
    for (int i = 1; i <= 70; ++i)
        shapes.append({ShapeKind::Dot, QPoint(i * 4, i * 3), QPoint(i * 4, i * 3), QStringLiteral("M%1").arg(i)});
    SurveyReport report;
    report.addPhoto(SurveyReport::photo(QFileInfo(photoPath), photo->data(), 0, shapes));
    const QString pdf = dir.filePath(QStringLiteral("shapes.pdf"));
    QString error;
    QVERIFY2(report.write(pdf, &error), qPrintable(error));

    const int pages = pdfPages(pdf);
    QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));   // contents, photo, and two more at least
    // Counts the table rows of each shape over all pages. Seventy different names show that no row
    // is lost at a page break, and a count of 1 for each shows that none is printed again after
    // it.
    QMap<QString, int> seen;
    for (int page = 1; page <= pages; ++page) {
        const QString t = pdfText(pdf, page);
        // The numbering has the form page/total, so the second of five pages must hold 2/5. The
        // total has to be right on the first page already, although the table's length decides it.
        QVERIFY2(t.contains(QStringLiteral("%1/%2").arg(page).arg(pages)), qPrintable(t));
        if (page > 1)
            QVERIFY2(t.contains(QStringLiteral("IR_0001.bmp")), qPrintable(t));   // every page names its photo
        // The name followed by its kind picks out a row of the table. The same name drawn on the
        // picture has no "Dot" beside it and is not counted.
        const QRegularExpression name(QStringLiteral("\\bM(\\d+)\\s+Dot\\b"));
        for (auto it = name.globalMatch(t); it.hasNext();)
            seen[it.next().captured(1)]++;
    }
    QCOMPARE(seen.size(), 70);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key()));
}

void TestSurveyReport::manyPhotosGoOnFollowingContentsPages()
{
    SurveyReport report;
    const int count = 45;
    for (int i = 0; i < count; ++i) {
        // Padded to three digits, P000.bmp to P044.bmp, the fixed form that the pattern for the
        // contents looks for.
        const QString path = dir.filePath(QStringLiteral("P%1.bmp").arg(i, 3, 10, QLatin1Char('0')));
        // The copies differ in name alone; all entries use the data of the photo loaded once.
        QVERIFY(QFile::copy(photoPath, path));
        report.addPhoto(SurveyReport::photo(QFileInfo(path), photo->data(), 0, {}));
    }
    const QString pdf = dir.filePath(QStringLiteral("photos.pdf"));
    QVERIFY(report.write(pdf));
    // Allows 400 KiB a photo, 18000 KiB for the 45, so a report that stored its pictures far
    // larger than print needs would fail here.
    QVERIFY2(QFileInfo(pdf).size() < count * 400 * 1024, qPrintable(QString::number(QFileInfo(pdf).size())));
    const int pages = pdfPages(pdf);
    QVERIFY(pages > count + 1);   // the contents need a second page

    // Each entry of the contents names the page that shows the photo.
    QMap<QString, int> listed;
    // The contents stand at the front, so reading stops at the first page without an entry. Text
    // on the photos' own pages is thus not taken for one.
    int page = 1;
    for (; page <= pages; ++page) {
        const QString t = pdfText(pdf, page);
        // An entry is a line with the name, other columns and a page number at its end. The greedy
        // middle part leaves the last number for capture 2. MultilineOption makes $ match at the
        // end of every line, not just at the end of the page.
        const QRegularExpression entry(QStringLiteral("(P\\d{3}\\.bmp)\\s.*\\s(\\d+)\\s*$"), QRegularExpression::MultilineOption);
        bool any = false;
        for (auto it = entry.globalMatch(t); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            listed.insert(m.captured(1), m.captured(2).toInt());
            any = true;
        }
        if (!any)
            break;
    }
    // The map is keyed by name, so an entry listed twice would not make up for one that is
    // missing.
    QCOMPARE(listed.size(), count);
    for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
        // The name has to open the page, not merely occur on it. trimmed() drops the blanks that
        // the layout puts before it.
        const QString t = pdfText(pdf, it.value());
        QVERIFY2(t.trimmed().startsWith(it.key()), qPrintable(it.key() + QStringLiteral(" on page ") + QString::number(it.value())));
    }
}

void TestSurveyReport::unwritablePathLeavesNothing()
{
    SurveyReport report;
    report.addPhoto(SurveyReport::photo(QFileInfo(photoPath), photo->data(), 0, {}));
    QString error;
    // The folders in this path do not exist, so the file cannot be created. write has to return
    // false and put a reason into error.
    QVERIFY(!report.write(dir.filePath(QStringLiteral("no/such/folder/r.pdf")), &error));
    QVERIFY(!error.isEmpty());
}

void TestSurveyReport::longNamesStayOnThePage()
{
    // Users rename their photos after what they show.
    const QString name = QStringLiteral("Kitchen north wall, window frame left of the sink, second inspection "
                                        "after the new sealing was put in, December.bmp");
    const QString path = dir.filePath(name);
    QVERIFY(QFile::copy(photoPath, path));
    QVector<KeptShape> shapes;
    // Forty rows push the table on to further pages, whose heads repeat the long file name. The
    // shape names are 64 capital Ws, about the widest letter there is, to strain the table's
    // column as well.
    for (int i = 1; i <= 40; ++i)
        shapes.append({ShapeKind::Dot, QPoint(i * 4, i * 3), QPoint(i * 4, i * 3), QString(64, QLatin1Char('W'))});
    SurveyReport report;
    report.addPhoto(SurveyReport::photo(QFileInfo(path), photo->data(), 0, shapes));
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    QVERIFY(report.write(pdf));
    const int pages = pdfPages(pdf);
    QVERIFY(pages >= 3);   // the shapes go on to pages that carry the photo's name at their head

    // The headings at the top of the pages end inside the right margin (a
    // twentieth of the page's width) and still show how the name begins and
    // ends. (Further down, names in the picture are clipped to it, which the
    // text boxes do not show.)
    QProcess boxes;
    // Given no page range, the tool reports all pages in one go. pdfWords is of no use here,
    // because the page's size is needed along with the words.
    boxes.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QVERIFY(boxes.waitForFinished());
    const QString html = QString::fromUtf8(boxes.readAllStandardOutput());
    // The match is the first page's element; its size is taken for the other pages too.
    const QRegularExpressionMatch page = QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"")).match(html);
    QVERIFY(page.hasMatch());
    // On a page 595 points wide the right margin begins at 595 * 19 / 20 = 565.25, and a point of
    // tolerance makes it 566.25.
    const double right = page.captured(1).toDouble() * 19 / 20 + 1;
    // Words that begin in the upper tenth of the page count as heading: the first 84.2 points of a
    // page 842 points high.
    const double top = page.captured(2).toDouble() / 10;
    // Captures the top, the right edge and the text. The left edge is matched but not kept, and
    // the bottom is skipped with the rest of the element.
    const QRegularExpression word(QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    int words = 0;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).toDouble() > top)
            continue;
        ++words;
        QVERIFY2(m.captured(2).toDouble() <= right, qPrintable(m.captured(3) + QStringLiteral(" ends at ") + m.captured(2)));
    }
    // Without this count a pattern that matched nothing would let the loop above pass with no word
    // checked.
    QVERIFY(words > 10);
    // Starts after the contents. The photo's own page and those its table runs on to must all show
    // both ends of the name, whatever is left out between them.
    for (int p = 2; p <= pages; ++p) {
        const QString t = pdfText(pdf, p);
        QVERIFY2(t.contains(QStringLiteral("Kitchen north")) && t.contains(QStringLiteral("December.bmp")), qPrintable(t));
    }
}

void TestSurveyReport::findingsOnPageOneWorstFirst()
{
    const KeptShape dot{ShapeKind::Dot, QPoint(100, 100), QPoint(100, 100), QStringLiteral("S1")};
    // The ambient temperatures below are set relative to this measured high, which gives ΔT of 2 K
    // and 20 K whatever the photo's real temperatures are.
    const double high = MeasurementCsv::measure(photo->data(), 0, dot).high;
    const FindingCriteria criteria;
    // Photo A: ΔT 2 K against its ambient, a Watch. Photo B: 20 K, Repair
    // now, with a comment; its reference is no finding of its own.
    KeptPhoto a;
    a.ambientC = high - 2.0;
    a.shapes = {dot};
    KeptPhoto b;
    b.ambientC = high - 20.0;
    b.shapes = {dot};
    // Another name than in photo A, so that the "S7:" line looked for on the last page can come
    // from photo B alone.
    b.shapes[0].name = QStringLiteral("S7");
    b.shapes[0].comment = QStringLiteral("Sicherung F3 überhitzt");
    SurveyReport report;
    const QString pathA = dir.filePath(QStringLiteral("A.bmp"));
    const QString pathB = dir.filePath(QStringLiteral("B.bmp"));
    QVERIFY(QFile::copy(photoPath, pathA));
    QVERIFY(QFile::copy(photoPath, pathB));
    // A goes in before B, so the order of adding is the opposite of the order by severity. A
    // report that simply kept the order of adding would list Watch first and fail.
    report.addPhoto(SurveyReport::photo(QFileInfo(pathA), photo->data(), 0, a, criteria));
    report.addPhoto(SurveyReport::photo(QFileInfo(pathB), photo->data(), 0, b, criteria));
    SurveyReport::JobDetails job;
    job.company = QStringLiteral("Wärmebild GmbH");
    job.inspector = QStringLiteral("A. Inspector");
    job.customer = QStringLiteral("Stadtwerke");
    job.site = QStringLiteral("Umspannwerk Nord");
    job.job = QStringLiteral("J-2026-114");
    job.logo = QImage(400, 100, QImage::Format_RGB32);
    job.logo.fill(Qt::darkBlue);
    report.setJobDetails(job);
    const QString pdf = dir.filePath(QStringLiteral("findings.pdf"));
    QString error;
    QVERIFY2(report.write(pdf, &error), qPrintable(error));

    const QString first = pdfText(pdf, 1);
    for (const QString &text : {job.company, job.inspector, job.customer, job.site, job.job, QStringLiteral("Findings")})
        QVERIFY2(first.contains(text), qPrintable(first));
    // indexOf gives -1 for a text that is not there. now > 0 rules that out for the first, and
    // watch > now then rules it out for the second and checks the order as well.
    const int now = first.indexOf(QStringLiteral("Repair now"));
    const int watch = first.indexOf(QStringLiteral("Watch"));
    QVERIFY2(now > 0 && watch > now, qPrintable(first));   // worst first
    // Both photos have a finding, so the wording for a photo without one has no place on this
    // page.
    QVERIFY(!first.contains(QStringLiteral("No finding")));
    // Just the start of the comment is looked for here; the whole of it has to stand on the
    // photo's page, which is checked at the end.
    QVERIFY(first.contains(QStringLiteral("Sicherung F3")));
    // Each finding names the page of its photo.
    const QRegularExpression row(QStringLiteral("^\\s*(A|B)\\.bmp\\s.*\\s(\\d+)\\s*$"), QRegularExpression::MultilineOption);
    int rows = 0;
    // Follows the page number in each row to that page, which must open with the same photo's
    // name. rows goes up with each match, so the comparison after the loop shows that the pattern
    // did find two rows.
    for (auto it = row.globalMatch(first); it.hasNext(); ++rows) {
        const QRegularExpressionMatch m = it.next();
        QVERIFY2(pdfText(pdf, m.captured(2).toInt()).trimmed().startsWith(m.captured(1) + QStringLiteral(".bmp")),
                 qPrintable(m.captured(0)));
    }
    QCOMPARE(rows, 2);

    // The photo's page: units in the headers, the findings' columns and the comment under the table.
    const int pages = pdfPages(pdf);
    // Photo B was added last and has a single shape, so the last page of the report is its page.
    const QString last = pdfText(pdf, pages);
    for (const QString &text : {QStringLiteral("High (℃)"), QStringLiteral("T_r (℃)"), QStringLiteral("Class"),
                                QStringLiteral("Repair now"), QStringLiteral("S7: Sicherung F3 überhitzt")})
        QVERIFY2(last.contains(text), qPrintable(last));
}

void TestSurveyReport::pictureScaleUnderThePhotoParameters_data()
{
    // The number that SurveyReport::photo takes: 0 for Celsius, 1 for Fahrenheit.
    QTest::addColumn<int>("unit");
    QTest::newRow("Celsius") << 0;
    QTest::newRow("Fahrenheit") << 1;
}

void TestSurveyReport::pictureScaleUnderThePhotoParameters()
{
    // The picture's scale is a figure of the whole photo: it reads the
    // photo's parameters, not the camera's.
    QFETCH(int, unit);
    KeptPhoto kept;
    kept.ownParameters = true;
    // Set on the photo and far from the camera's value, so that a scale computed with the wrong
    // parameters is off by degrees and not by a rounding error. The shape below has no parameters
    // of its own.
    kept.parameters.emissivity = 0.5;
    kept.parameters.reflectedC = 10.0;
    kept.shapes = {{ShapeKind::Dot, QPoint(100, 100), QPoint(100, 100), QStringLiteral("S1")}};
    const SurveyReport::Photo entry = SurveyReport::photo(QFileInfo(photoPath), photo->data(), unit, kept,
                                                          FindingCriteria());
    // Gives the temperature in Celsius for each sample value under the photo's parameters. The
    // entries for 0 and 255 are the ends that the picture's scale must have.
    const QVector<double> table = ObjectCorrection::sampleTable(photo->data(), kept.parameters);
    // Guards the test itself: if the parameters changed little, the comparisons below would hold
    // for the camera's parameters as well and prove nothing.
    QVERIFY(table.at(255) > 60.0);   // 50 °C at the camera's 0.95
    // The table is in Celsius and has to be converted for the Fahrenheit row, where 60 becomes
    // 140. The tolerance covers nothing more than rounding of doubles.
    QVERIFY(qAbs(entry.picture.topTemperature() - ThermalPicture::inUnit(table.at(255), unit != 0)) < 1e-9);
    QVERIFY(qAbs(entry.picture.bottomTemperature() - ThermalPicture::inUnit(table.at(0), unit != 0)) < 1e-9);
}

void TestSurveyReport::parametersAsUsed_data()
{
    QTest::addColumn<double>("emissivity");
    QTest::addColumn<double>("reflectedC");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("printedEmissivity");
    QTest::addColumn<QString>("printedReflected");
    QTest::newRow("0.055") << 0.055 << 20.0 << 0 << "en_GB" << "0.055" << "20.0";
    // Cut to two decimals this would read 0,80 or 0,81, and neither is the value the shape was
    // computed with.
    QTest::newRow("0.805, German") << 0.805 << 20.0 << 0 << "de_DE" << "0,805" << "20,0";
    QTest::newRow("0.80") << 0.80 << 20.0 << 0 << "en_GB" << "0.80" << "20.0";
    QTest::newRow("1.00") << 1.0 << 20.0 << 1 << "en_GB" << "1.00" << "68.0";
    QTest::newRow("0.1") << 0.1 << 20.0 << 0 << "en_GB" << "0.10" << "20.0";
    QTest::newRow("T_r 20.25, German") << 0.95 << 20.25 << 0 << "de_DE" << "0,95" << "20,25";
    QTest::newRow("T_r 20.25 in F") << 0.95 << 20.25 << 1 << "en_GB" << "0.95" << "68.45";
}

void TestSurveyReport::parametersAsUsed()
{
    QFETCH(double, emissivity);
    QFETCH(double, reflectedC);
    QFETCH(int, unit);
    QFETCH(QString, locale);
    QFETCH(QString, printedEmissivity);
    QFETCH(QString, printedReflected);
    KeptPhoto kept;
    kept.shapes = {{ShapeKind::Dot, QPoint(100, 100), QPoint(100, 100), QStringLiteral("S1")}};
    // The parameters sit on the shape itself, so its own row must show them and not those of the
    // camera.
    kept.shapes[0].ownParameters = true;
    kept.shapes[0].parameters.emissivity = emissivity;
    kept.shapes[0].parameters.reflectedC = reflectedC;
    // The locale goes in at this point because the entry already holds finished texts. They can be
    // compared directly, without writing a PDF.
    const SurveyReport::Photo entry = SurveyReport::photo(QFileInfo(photoPath), photo->data(), unit, kept,
                                                          FindingCriteria(), QLocale(locale));
    QCOMPARE(entry.shapes.at(0).emissivity, printedEmissivity);
    QCOMPARE(entry.shapes.at(0).reflected, printedReflected);
}

void TestSurveyReport::classOfTheDeltaAsPrinted()
{
    // ΔT 0.96 K prints 1.0 K: a Watch, listed on page 1 like any other.
    const KeptShape dot{ShapeKind::Dot, QPoint(100, 100), QPoint(100, 100), QStringLiteral("S1")};
    KeptPhoto kept;
    // Leaves a ΔT of 0.96 K behind the printed 1.0. The class has to follow the printed figure, so
    // that what a reader sees in the two columns agrees.
    kept.ambientC = MeasurementCsv::measure(photo->data(), 0, dot).high - 0.96;
    kept.shapes = {dot};
    const FindingCriteria criteria;
    // The C locale gives a decimal point on every machine, as the expected "1.0" needs.
    const SurveyReport::Photo entry = SurveyReport::photo(QFileInfo(photoPath), photo->data(), 0, kept, criteria,
                                                          QLocale::c());
    QCOMPARE(entry.shapes.at(0).delta, QStringLiteral("1.0"));
    QCOMPARE(entry.shapes.at(0).className, QStringLiteral("Watch"));
    SurveyReport report;
    report.addPhoto(entry);
    const QString pdf = dir.filePath(QStringLiteral("printed-delta.pdf"));
    QString error;
    QVERIFY2(report.write(pdf, &error), qPrintable(error));
    const QString first = pdfText(pdf, 1);
    QVERIFY2(first.contains(QStringLiteral("Watch")) && first.contains(QStringLiteral("1.0 K")), qPrintable(first));
}

void TestSurveyReport::jobDetailsFile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");   // empty: read
    QTest::newRow("all texts and a logo")
        << QByteArray(R"({"company": "C", "inspector": "I", "customer": "K", "site": "S", "job": "7", "logo": "logo.png"})")
        << QString();
    QTest::newRow("not JSON") << QByteArray("company: C") << QStringLiteral("");
    QTest::newRow("a number for a text") << QByteArray(R"({"company": 5})") << QStringLiteral("company");
    QTest::newRow("logo missing") << QByteArray(R"({"logo": "gone.png"})") << QStringLiteral("gone.png");
    QTest::newRow("logo not a picture") << QByteArray(R"({"logo": "fake.png"})") << QStringLiteral("fake.png");
    QTest::newRow("conditions")
        << QByteArray(R"({"company": "C", "job": "7", "logo": "logo.png", "indoor": 21.5, "indoorHumidity": 55,
                          "outdoor": -3})")
        << QString();
    // Zero percent is refused as well as 101, while 55 in the row above is taken.
    QTest::newRow("humidity 0") << QByteArray(R"({"indoorHumidity": 0})") << QStringLiteral("\"indoorHumidity\" wants");
    QTest::newRow("humidity over 100") << QByteArray(R"({"indoorHumidity": 101})") << QStringLiteral("indoorHumidity");
    // The quotes belong to the expected text. Without them "indoor" would also be found in a
    // message about indoorHumidity.
    QTest::newRow("indoor a text") << QByteArray(R"({"indoor": "20"})") << QStringLiteral("\"indoor\" wants");
    QTest::newRow("outdoor out of limits") << QByteArray(R"({"outdoor": -70})") << QStringLiteral("\"outdoor\" wants");
}

void TestSurveyReport::jobDetailsFile()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    // The JSON names its logo without a folder, so load has to look for it beside the details
    // file. That is why the pictures and details.json go into the same folder.
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QVERIFY(logo.save(dir.filePath(QStringLiteral("logo.png"))));
    // Exists but cannot be decoded, whereas no test writes a gone.png. The two rows thus cover a
    // file that is missing and one that is no picture.
    QFile fake(dir.filePath(QStringLiteral("fake.png")));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write("not a picture");
    fake.close();
    const QString path = dir.filePath(QStringLiteral("details.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
    // Closed before load opens the file, so that the buffered bytes have been written out.
    file.close();
    SurveyReport::JobDetails details;
    QString error;
    const bool ok = details.load(path, &error);
    // A null reason means that the file must be read. The test asks isNull and not isEmpty, so a
    // row can also demand a failure without saying how it is worded.
    QCOMPARE(ok, reason.isNull());
    if (ok) {
        QCOMPARE(details.company, QStringLiteral("C"));
        QCOMPARE(details.job, QStringLiteral("7"));
        QCOMPARE(details.logo.size(), QSize(60, 30));
        // Tells the row with conditions from the one without by searching the JSON itself; of the
        // rows that are read, just the former contains the word.
        const bool conditions = json.contains("indoor");
        // A value that the file does not give has to stay not-a-number, the mark for "not given".
        // QCOMPARE accepts two such values as equal, which the operator == would not.
        QCOMPARE(details.conditions.indoorC, conditions ? 21.5 : std::nan(""));
        QCOMPARE(details.conditions.indoorHumidity, conditions ? 55.0 : std::nan(""));
        QCOMPARE(details.conditions.outdoorC, conditions ? -3.0 : std::nan(""));
    } else {
        QVERIFY2(error.contains(reason) && !error.isEmpty(), qPrintable(error));
    }
}

void TestSurveyReport::surveyBlocksInTheDetailsFile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");   // null: read
    QTest::newRow("every key")
        << QByteArray(R"({"outdoorHumidity": 85.5,
                          "conditions": {"wind": "calm", "sun": "none", "weather": "dry, overcast", "pressure": "50 Pa"},
                          "signature": {"name": "A. Baker", "qualification": "Level 2, cert. 1234", "place": "Bremen",
                                        "date": "2026-12-01", "picture": "sign.png"}})")
        << QString();
    QTest::newRow("outdoor humidity 0") << QByteArray(R"({"outdoorHumidity": 0})")
                                        << QStringLiteral("\"outdoorHumidity\" wants");
    QTest::newRow("outdoor humidity a text") << QByteArray(R"({"outdoorHumidity": "80 %"})")
                                             << QStringLiteral("\"outdoorHumidity\" wants");
    QTest::newRow("conditions a text") << QByteArray(R"({"conditions": "calm"})")
                                       << QStringLiteral("\"conditions\" is not an object");
    // A key inside a block is reported together with the block, as conditions.wind, so that the
    // user can find it in the file.
    QTest::newRow("wind a number") << QByteArray(R"({"conditions": {"wind": 3}})")
                                   << QStringLiteral("\"conditions.wind\" is not a text");
    // In JSON null is a value of its own kind. It is refused like a number and not treated as if
    // the key were absent.
    QTest::newRow("pressure null") << QByteArray(R"({"conditions": {"pressure": null}})")
                                   << QStringLiteral("\"conditions.pressure\" is not a text");
    QTest::newRow("signature a list") << QByteArray(R"({"signature": ["A. Baker"]})")
                                      << QStringLiteral("\"signature\" is not an object");
    QTest::newRow("name a number") << QByteArray(R"({"signature": {"name": 7}})")
                                   << QStringLiteral("\"signature.name\" is not a text");
    QTest::newRow("date the German way") << QByteArray(R"({"signature": {"date": "1.12.2026"}})")
                                         << QStringLiteral("\"signature.date\" wants a date as YYYY-MM-DD");
    // Has the right form but names no day, as February has no 30th. Checking the pattern of digits
    // is therefore not enough.
    QTest::newRow("date of no day") << QByteArray(R"({"signature": {"date": "2026-02-30"}})")
                                    << QStringLiteral("\"signature.date\" wants");
    QTest::newRow("picture a number") << QByteArray(R"({"signature": {"picture": 1}})")
                                      << QStringLiteral("\"signature.picture\" is not a text");
    QTest::newRow("picture missing") << QByteArray(R"({"signature": {"picture": "gone.png"}})")
                                     << QStringLiteral("gone.png");
    QTest::newRow("picture not a picture") << QByteArray(R"({"signature": {"picture": "fake.png"}})")
                                           << QStringLiteral("fake.png: the signature picture is not a PNG or JPEG");
    QTest::newRow("picture too large") << QByteArray(R"({"signature": {"picture": "huge.png"}})")
                                       << QStringLiteral("huge.png: the signature picture is too large");
}

// The survey's conditions and the signature as a details file gives them;
// a bad value is named, a picture that cannot be used is named by its file.
void TestSurveyReport::surveyBlocksInTheDetailsFile()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    QImage sign(120, 50, QImage::Format_RGB32);
    sign.fill(Qt::blue);
    QVERIFY(sign.save(dir.filePath(QStringLiteral("sign.png"))));
    // Writes straight into the shared folder. The file is closed when the lambda returns, so load
    // can read it right after.
    const auto write = [this](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    };
    // Plain text will do for this file. The bytes of huge.png below are passed with an explicit
    // length, because they contain zeros, at which a plain C string would end.
    QVERIFY(write(QStringLiteral("fake.png"), "not a picture"));
    // A PNG that claims 20000 × 20000 pixels: never decoded.
    QVERIFY(write(QStringLiteral("huge.png"), QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x4e\x20\x00\x00\x4e\x20"
                                                         "\x01\x00\x00\x00\x00\xcb\x0b\x7b\x94\x00\x00\x00\x09IDAT\x78\x9c"
                                                         "\x63\x00\x00\x00\x01\x00\x01\x5e\xff\x7d\xf9\x00\x00\x00\x00IEND"
                                                         "\xae\x42\x60\x82", 66)));
    const QString path = dir.filePath(QStringLiteral("survey.json"));
    QVERIFY(write(QStringLiteral("survey.json"), json));
    SurveyReport::JobDetails details;
    QString error;
    const bool ok = details.load(path, &error);
    // Written as QVERIFY2 so that a good file that is refused shows the loader's own message in
    // the test's output.
    QVERIFY2(ok == reason.isNull(), qPrintable(error));
    if (!ok) {
        QVERIFY2(error.contains(reason), qPrintable(error));
        // Nothing more can be expected of a refused file. The comparisons below are for the row
        // with every key, the one row that has to be read.
        return;
    }
    QCOMPARE(details.outdoorHumidity, 85.5);
    QCOMPARE(details.wind, QStringLiteral("calm"));
    QCOMPARE(details.sun, QStringLiteral("none"));
    QCOMPARE(details.weather, QStringLiteral("dry, overcast"));
    QCOMPARE(details.pressure, QStringLiteral("50 Pa"));
    QVERIFY(details.hasConditions());
    QCOMPARE(details.signature.name, QStringLiteral("A. Baker"));
    QCOMPARE(details.signature.qualification, QStringLiteral("Level 2, cert. 1234"));
    QCOMPARE(details.signature.place, QStringLiteral("Bremen"));
    QCOMPARE(details.signature.date, QDate(2026, 12, 1));
    QCOMPARE(details.signature.picture.size(), QSize(120, 50));
}

void TestSurveyReport::conditionsOnPageOne_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("all");           // else the wind alone
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("left");   // not on page 1
    // The labels of everything but the wind. In the row that gives the wind alone none of them may
    // be printed, not even with an empty value.
    const QStringList labels = {"Indoor air temperature:", "Indoor relative humidity:", "Outdoor temperature:",
                                "Outdoor relative humidity:", "Sun in the last 12 hours:",
                                "Weather in the 24 hours before:", "Pressure difference across the envelope:"};
    QTest::newRow("all, Celsius") << 0 << true
        << QStringList{"Conditions", "Indoor air temperature: 20.5 ℃", "Indoor relative humidity: 55 %",
                       "Outdoor temperature: -4.0 ℃", "Outdoor relative humidity: 80 %", "Wind: calm from the east",
                       "Sun in the last 12 hours: none",
                       "Weather in the 24 hours before: dry, overcast, no rain, lowest outdoor temperature -6 °C at "
                       "night, light frost on the roofs in the morning, a light wind from the west",
                       "Pressure difference across the envelope: none measured"}
        << QStringList();
    // Converted from the Celsius values the test sets: 20.5 * 1.8 + 32 = 68.9 and -4 * 1.8 + 32 =
    // 24.8. Humidity is the same in either unit.
    QTest::newRow("all, Fahrenheit") << 1 << true
        << QStringList{"Indoor air temperature: 68.9 ℉", "Outdoor temperature: 24.8 ℉", "Outdoor relative humidity: 80 %"}
        << QStringList();
    QTest::newRow("the wind alone") << 0 << false << QStringList{"Conditions", "Wind: calm from the east"} << labels;
}

// The block prints what was given, nothing of what was not, each
// temperature in the photos' unit.
void TestSurveyReport::conditionsOnPageOne()
{
    QFETCH(int, unit);
    QFETCH(bool, all);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, left);
    SurveyReport::JobDetails job;
    job.wind = QStringLiteral("calm from the east");
    // Without this part the other fields keep their defaults, which the report has to recognise as
    // not given and leave out with their labels.
    if (all) {
        job.conditions.indoorC = 20.5;
        job.conditions.indoorHumidity = 55.0;
        job.conditions.outdoorC = -4.0;
        job.outdoorHumidity = 80.0;
        job.sun = QStringLiteral("none");
        // Longer than the value's column: printed whole, over more lines.
        job.weather = QStringLiteral("dry, overcast, no rain, lowest outdoor temperature -6 °C at night, light frost "
                                     "on the roofs in the morning, a light wind from the west");
        job.pressure = QStringLiteral("none measured");
    }
    SurveyReport report;
    // Fixed, so that decimal points and wording do not depend on the machine the test runs on.
    report.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    report.setJobDetails(job);
    // The unit is given to the photo alone. JobDetails holds Celsius values, and the conditions
    // block has to take the unit to print from the photos.
    report.addPhoto(SurveyReport::photo(QFileInfo(photoPath), photo->data(), unit, {}));
    const QString pdf = dir.filePath(QStringLiteral("conditions.pdf"));
    QString error;
    QVERIFY2(report.write(pdf, &error), qPrintable(error));
    // simplified() joins the lines and squeezes the layout's runs of blanks, so a value that was
    // wrapped over several lines can be searched for as one text. The normalisation turns
    // characters such as ℃ and ligatures into their plain parts.
    const QString first = pdfText(pdf, 1).normalized(QString::NormalizationForm_KC).simplified();
    for (const QString &text : printed) {
        const QString plain = text.normalized(QString::NormalizationForm_KC);   // ℃ read back as °C
        QVERIFY2(first.contains(plain), qPrintable(text + QStringLiteral(" missing in:\n") + first));
    }
    for (const QString &text : left)
        QVERIFY2(!first.contains(text), qPrintable(text + QStringLiteral(" printed in:\n") + first));
    // Under the job's details, above the contents.
    QVERIFY2(first.indexOf(QStringLiteral("Conditions")) < first.indexOf(QStringLiteral("Contents")), qPrintable(first));

    // Without any of them there is no block.
    SurveyReport plain;
    plain.addPhoto(SurveyReport::photo(QFileInfo(photoPath), photo->data(), unit, {}));
    // Written over the first PDF, whose text has been read by now.
    QVERIFY(plain.write(pdf, &error));
    QVERIFY(!pdfText(pdf, 1).contains(QStringLiteral("Conditions")));
}

void TestSurveyReport::signatureOnTheLastPage_data()
{
    // How many dots the photo gets. The comment is attached to the last of them, so a row with
    // comment lines needs at least one shape.
    QTest::addColumn<int>("shapes");
    QTest::addColumn<int>("commentLines");
    QTest::addColumn<bool>("picture");
    QTest::newRow("no shapes") << 0 << 0 << true;
    QTest::newRow("a few shapes, no picture") << 3 << 0 << false;
    // The lines fill the photo's pages to different depths, one of them
    // to where the block no longer fits under them.
    for (int lines : {40, 46, 52, 58, 64})
        QTest::addRow("comment of %d lines", lines) << 1 << lines << true;
}

// The signature stands on the last page, its heading with it, under what
// the last photo page holds or on a page of its own.
void TestSurveyReport::signatureOnTheLastPage()
{
    QFETCH(int, shapes);
    QFETCH(int, commentLines);
    QFETCH(bool, picture);
    KeptPhoto kept;
    for (int i = 1; i <= shapes; ++i)
        kept.shapes.append({ShapeKind::Dot, QPoint(i * 4, i * 3), QPoint(i * 4, i * 3), QStringLiteral("M%1").arg(i)});
    // Short numbered lines, joined with line breaks further down. Each takes one printed line, so
    // the count sets how far down the page the comment reaches.
    QStringList comment;
    for (int i = 1; i <= commentLines; ++i)
        comment << QStringLiteral("line%1").arg(i);
    // In the row without shapes there is no last element to ask for.
    if (!kept.shapes.isEmpty())
        kept.shapes.last().comment = comment.join(QLatin1Char('\n'));
    SurveyReport::JobDetails job;
    job.signature.name = QStringLiteral("A. Baker");
    job.signature.qualification = QStringLiteral("Level 2, cert. 1234");
    job.signature.place = QStringLiteral("Bremen");
    job.signature.date = QDate(2026, 12, 1);
    if (picture) {
        // Has the same proportions as the space of 60 mm x 25 mm, so it can fill it in both
        // directions. Its unusual pixel size also serves to recognise it in the list of images
        // below.
        job.signature.picture = QImage(600, 250, QImage::Format_RGB32);
        job.signature.picture.fill(Qt::blue);
    }
    SurveyReport report;
    report.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    report.setJobDetails(job);
    report.addPhoto(SurveyReport::photo(QFileInfo(photoPath), photo->data(), 0, kept, FindingCriteria()));
    const QString pdf = dir.filePath(QStringLiteral("signature.pdf"));
    QString error;
    QVERIFY2(report.write(pdf, &error), qPrintable(error));

    const int pages = pdfPages(pdf);
    // No page before the last may hold the word, which also rules out a heading left alone at the
    // foot of one page with its block on the next.
    for (int page = 1; page < pages; ++page)
        QVERIFY2(!pdfText(pdf, page).contains(QStringLiteral("Signature")), qPrintable(QString::number(page)));
    const QString last = pdfText(pdf, pages).normalized(QString::NormalizationForm_KC).simplified();
    // The date is expected in the long form of the locale set above. The last text is the page
    // number where page and total are equal, 3/3 in a report of three pages.
    for (const QString &text : {QStringLiteral("Signature"), QStringLiteral("Name: A. Baker"),
                                QStringLiteral("Qualification: Level 2, cert. 1234"), QStringLiteral("Place: Bremen"),
                                QStringLiteral("Date: Tuesday, December 1, 2026"),
                                QStringLiteral("%1/%1").arg(pages)})
        QVERIFY2(last.contains(text), qPrintable(text + QStringLiteral(" missing in:\n") + last));
    // The heading stands over the block, which is all on the page.
    const QVector<Word> words = pdfWords(pdf, pages);
    // heading and date start at -1 for "not found". y grows down the page, so a date below the
    // heading has the larger top.
    double heading = -1, date = -1, foot = 0;
    for (const Word &w : words) {
        if (w.text == QLatin1String("Signature"))
            heading = w.box.top();
        if (w.text == QLatin1String("2026"))
            date = w.box.top();
        foot = qMax(foot, w.box.bottom());
    }
    QVERIFY(heading >= 0 && date > heading);
    // Every comment line is printed, before the block.
    QString all;
    for (int page = 2; page <= pages; ++page)
        all += pdfText(pdf, page);
    // The word boundaries on both sides keep "line1" from being satisfied by "line10".
    for (const QString &line : comment)
        QVERIFY2(all.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(line))), qPrintable(line));
    // A row without comment lines has no last line to compare. Otherwise the end of the comment
    // has to come before the first mention of the signature.
    if (!comment.isEmpty())
        QVERIFY(all.indexOf(comment.last()) < all.indexOf(QStringLiteral("Signature")));
    // The picture, when given, is on the last page within 60 mm x 25 mm.
    QProcess images;
    // Lists the images of the last page alone, with their pixel size and the resolution at which
    // they are drawn.
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("-f"), QString::number(pages),
                                               QStringLiteral("-l"), QString::number(pages), pdf});
    QVERIFY(images.waitForFinished());
    // The first two lines are the table's head and the rule under it. What remains are the rows
    // and an empty text after the last line break, which the size check in the loop passes over.
    const QStringList rows = QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2);
    bool found = false;
    for (const QString &row : rows) {
        // Counted from 0, the columns used here are 3 and 4 for the width and height in pixels and
        // 12 for the horizontal pixels per inch.
        const QStringList f = row.simplified().split(QLatin1Char(' '));
        // 600 × 250 pixels drawn 60 mm wide: 254 pixels an inch.
        if (f.size() >= 14 && f.at(3) == QLatin1String("600") && f.at(4) == QLatin1String("250"))
            found = f.at(12).toInt() >= 250 && f.at(12).toInt() <= 258;
    }
    // Works in both directions: a row without a picture fails if an image of this size turns up
    // after all.
    QCOMPARE(found, picture);
}

// A radiometric photo read through an IR window: the shape's figures are
// the formula's with that window, and the report says which window.
void TestSurveyReport::windowAsUsed()
{
    // Width and height are chosen here because the rectangles below, from 0,0 to 79,59, must cover
    // the whole picture.
    RadiometricJpeg::Recipe recipe;
    recipe.width = 80;
    recipe.height = 60;
    const QString path = dir.filePath(QStringLiteral("IR_0100.jpg"));
    const QByteArray bytes = RadiometricJpeg::fileBytes(recipe);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    out.close();
    RadiometricFile jpeg{QFileInfo(path)};
    QVERIFY(jpeg.load());
    const ImageFileData *data = jpeg.data();
    KeptPhoto kept;
    kept.ownParameters = true;
    // Starts from the camera's parameters and adds nothing but a window, so any change in the
    // figures comes from the window.
    kept.parameters = ObjectCorrection::cameraParameters(data);
    kept.parameters.windowC = 35.0;
    kept.parameters.windowTransmission = 0.7;
    // Both shapes cover the whole picture, so the high of each is the maximum over all raw values.
    // The lambda below can compute that without the report's own measuring.
    kept.shapes = {{ShapeKind::Rectangle, QPoint(0, 0), QPoint(79, 59), QStringLiteral("S1")},
                   {ShapeKind::Rectangle, QPoint(0, 0), QPoint(79, 59), QStringLiteral("S2")}};
    // S2 has its own parameters, which differ from the photo's in the transmission alone, 0.5 in
    // place of 0.7. S1 has none and falls back to the photo's.
    kept.shapes[1].ownParameters = true;
    kept.shapes[1].parameters = kept.parameters;
    kept.shapes[1].parameters.windowTransmission = 0.5;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const SurveyReport::Photo entry = SurveyReport::photo(QFileInfo(path), data, 0, kept, FindingCriteria(), english);

    // The whole picture's high, as the formula gives it with each window.
    const auto high = [data, &english](const ObjectParameters &p) {
        // Computes the expected figure straight from the formula: all raw values are turned into
        // temperatures under the given parameters.
        const QVector<double> c = PlanckCalibration(data->radiometric.camera, p).celsius(data->radiometric.rawValues);
        // max_element needs at least one value, which the 80 x 60 picture supplies. The result is
        // formatted with one decimal, as it is compared with a printed text.
        return english.toString(*std::max_element(c.constBegin(), c.constEnd()), 'f', 1);
    };
    QCOMPARE(entry.shapes.at(0).high, high(kept.parameters));
    QCOMPARE(entry.shapes.at(1).high, high(kept.shapes.at(1).parameters));
    // Without this check and the next, a window that was left out of the calculation on both sides
    // would go unnoticed: it must change the figure, and two transmissions must give two figures.
    QVERIFY(entry.shapes.at(0).high != high(ObjectCorrection::cameraParameters(data)));
    QVERIFY(entry.shapes.at(0).high != entry.shapes.at(1).high);

    SurveyReport report;
    report.setLocale(english);
    report.addPhoto(entry);
    const QString pdf = dir.filePath(QStringLiteral("window.pdf"));
    QString error;
    QVERIFY2(report.write(pdf, &error), qPrintable(error));
    const QString text = pdfText(pdf, 2).normalized(QString::NormalizationForm_KC).simplified();
    // The photo's window is named once for the whole photo. S2 has a window transmission of its
    // own and so a line of its own; S1 uses the photo's and must not repeat it.
    QVERIFY2(text.contains(QStringLiteral("Atmosphere and IR window: T_win 35.0 °C · τ_win 0.70")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("S2: T_win 35.0 °C · τ_win 0.50")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("S1: T_win")), qPrintable(text));
}

void TestSurveyReport::buildingFiguresPerShape_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("humidity");   // of indoor air 1 K warmer than the shape's coldest pixel
    QTest::addColumn<QString>("risk");
    QTest::addColumn<bool>("german");
    // Air at 80 % reaches 80 % at its own temperature: mould, but no dew
    // yet. Saturated air condenses on anything colder than itself.
    QTest::newRow("mould, C") << 0 << 80.0 << "risk: Mould" << false;
    QTest::newRow("mould, F") << 1 << 80.0 << "risk: Mould" << false;
    QTest::newRow("condensation, F") << 1 << 100.0 << "risk: Condensation" << false;
    QTest::newRow("dry air: no risk") << 0 << 20.0 << "" << false;
    QTest::newRow("German figures") << 1 << 80.0 << "" << true;
}

void TestSurveyReport::buildingFiguresPerShape()
{
    QFETCH(int, unit);
    QFETCH(double, humidity);
    QFETCH(QString, risk);
    QFETCH(bool, german);
    KeptPhoto kept;
    // The rectangle has a range of temperatures, so its lowest value is what the conditions below
    // are built on. The dot lies inside it and shows that the photo can hold further shapes beside
    // the one checked.
    kept.shapes = {{ShapeKind::Rectangle, QPoint(90, 90), QPoint(110, 110), QStringLiteral("S3")},
                   {ShapeKind::Dot, QPoint(100, 100), QPoint(100, 100), QStringLiteral("S4")}};
    const double lowC = MeasurementCsv::measure(photo->data(), 0, kept.shapes.at(0)).low;
    // Both air temperatures hang on the measured coldest pixel, so f_Rsi is the same for any
    // photo: (low - outdoor) / (indoor - outdoor) = 4 / 5 = 0.80.
    kept.conditions.indoorC = lowC + 1.0;
    // Air that cools by 1 K at the surface gains roughly 6 % in relative humidity at room
    // temperature. 80 % in the room thus becomes about 85 % at the coldest pixel, over the limit
    // for mould but short of condensation, and 20 % stays near 21 %.
    kept.conditions.indoorHumidity = humidity;
    kept.conditions.outdoorC = lowC - 4.0;   // f_Rsi of the coldest pixel: 4/5
    const QLocale locale = german ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
    const SurveyReport::Photo entry = SurveyReport::photo(QFileInfo(photoPath), photo->data(), unit, kept,
                                                          FindingCriteria(), locale);
    // Finished text, formatted when the entry was made. The locale changes the decimal sign alone;
    // the words stay English, as no translator is installed in this test.
    const QString building = entry.shapes.at(0).building;
    QVERIFY2(building.startsWith(german ? QStringLiteral("lowest f_Rsi 0,80") : QStringLiteral("lowest f_Rsi 0.80")),
             qPrintable(building));
    // An empty risk means that the line must not speak of one at all. For the German figures just
    // the beginning with its decimal comma is checked.
    if (!german)
        QVERIFY2(risk.isEmpty() ? !building.contains(QLatin1String("risk")) : building.endsWith(risk), qPrintable(building));

    // Under the shape table of the photo's page; a photo without conditions has none.
    SurveyReport report;
    report.addPhoto(entry);
    // A copy that differs in the conditions alone. It becomes page 3 and the photo with conditions
    // page 2, so the two pages show the block present and absent for the same shapes.
    KeptPhoto plain = kept;
    plain.conditions = Conditions();
    report.addPhoto(SurveyReport::photo(QFileInfo(photoPath), photo->data(), unit, plain, FindingCriteria(), locale));
    const QString pdf = dir.filePath(QStringLiteral("building.pdf"));
    QString error;
    QVERIFY2(report.write(pdf, &error), qPrintable(error));
    QVERIFY(pdfText(pdf, 2).contains(QStringLiteral("S3: ") + building));
    QVERIFY(!pdfText(pdf, 3).contains(QStringLiteral("f_Rsi")));
}

void TestSurveyReport::buildingLinesOverPages_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("lead");   // how each shape's building line begins
    QTest::newRow("English") << false << QStringLiteral("lowest f_Rsi");
    QTest::newRow("German") << true << QStringLiteral("niedrigster f_Rsi");
}

void TestSurveyReport::buildingLinesOverPages()
{
    QFETCH(bool, german);
    QFETCH(QString, lead);
    QTranslator translator;
    if (german) {
        // The path of the compiled translation comes in as a macro, which has to expand to a
        // string literal for QStringLiteral.
        QVERIFY(translator.load(QStringLiteral(PYRELLE_GER_QM)));
        QCoreApplication::installTranslator(&translator);
    }
    const QLocale locale = german ? QLocale(QLocale::German, QLocale::Germany) : QLocale(QLocale::English, QLocale::UnitedStates);
    // More shapes, building lines and comments than the photo's first page holds.
    KeptPhoto kept;
    // Forty dots side by side, from x 25 to x 220. The odd ones carry a remark, so building lines
    // with a comment and building lines without one alternate in the report.
    for (int i = 1; i <= 40; ++i) {
        KeptShape dot{ShapeKind::Dot, QPoint(20 + 5 * i, 100), QPoint(20 + 5 * i, 100), QStringLiteral("S%1").arg(i)};
        if (i % 2)
            dot.comment = QStringLiteral("Remark%1 on a cold corner behind the wardrobe, to be opened up").arg(i);
        kept.shapes.append(dot);
    }
    // The conditions hang on the first dot. What figures the other dots get does not matter, as
    // just the beginning of each line is looked for.
    const double lowC = MeasurementCsv::measure(photo->data(), 0, kept.shapes.at(0)).low;
    kept.conditions.indoorC = lowC + 1.0;
    kept.conditions.indoorHumidity = 80.0;
    kept.conditions.outdoorC = lowC - 4.0;
    SurveyReport report;
    report.setLocale(locale);
    report.addPhoto(SurveyReport::photo(QFileInfo(photoPath), photo->data(), 0, kept, FindingCriteria(), locale));
    const QString pdf = dir.filePath(QStringLiteral("building-pages.pdf"));
    QString error;
    // The result is kept and checked after the translator has been taken out again, so no check
    // ends the test while German texts are still installed.
    const bool written = report.write(pdf, &error);
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(written, qPrintable(error));

    const int pages = pdfPages(pdf);
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    // Matches a shape's name and the pieces it can be read in: S12, S or 12.
    const QRegularExpression onPicture(QStringLiteral("^S?\\d*$"));
    QString all;
    for (int page = 2; page <= pages; ++page) {
        all += pdfText(pdf, page);
        // No line is printed over another or over the page's foot.
        const QVector<Word> words = pdfWords(pdf, page);
        // Compares every pair of words on the page once, as k starts after i.
        for (int i = 0; i < words.size(); ++i) {
            for (int k = i + 1; k < words.size(); ++k) {
                // The names on the picture stand close together on their
                // halos, and are read in pieces there.
                if (words.at(i).text == words.at(k).text || onPicture.match(words.at(i).text).hasMatch()
                    || onPicture.match(words.at(k).text).hasMatch())
                    continue;
                // Words apart from each other have an empty intersection. Boxes of neighbours may
                // touch a little, so two words count as printed over each other when they share at
                // least half a point in both directions.
                const QRectF overlap = words.at(i).box.intersected(words.at(k).box);
                QVERIFY2(overlap.width() < 0.5 || overlap.height() < 0.5,
                         qPrintable(QStringLiteral("page %1: %2 over %3").arg(page).arg(words.at(i).text, words.at(k).text)));
            }
        }
    }
    all = all.normalized(QString::NormalizationForm_KC).simplified();
    // Every shape's line once, in order, before its comment.
    int at = 0;
    for (int i = 1; i <= 40; ++i) {
        const QString line = QStringLiteral("S%1: %2").arg(i).arg(lead);
        // The colon right after the number keeps S1 from being counted in the line of S10.
        QCOMPARE(all.count(line), 1);
        // at moves past every line found, so the next one can be found further down only. A
        // missing line gives -1 and a swapped one lies before at; neither passes the check that
        // follows.
        const int found = all.indexOf(line, at);
        QVERIFY2(found >= at, qPrintable(line + QStringLiteral(" out of order in:\n") + all));
        at = found + line.size();
        if (i % 2) {
            // The placeholder occurs twice and one arg fills both, giving "S3: Remark3 ". The
            // blank at the end keeps it from matching Remark31.
            const int remark = all.indexOf(QStringLiteral("S%1: Remark%1 ").arg(i), at);
            QVERIFY2(remark >= at, qPrintable(QStringLiteral("Remark%1 missing in:\n").arg(i) + all));
            at = remark;
        }
    }
}

void TestSurveyReport::commentsArePrintedWhole_data()
{
    QTest::addColumn<QString>("comment");
    const QString sentence = QStringLiteral(
        "Terminal L2 of the main switch is 18 K warmer than L1 and L3 under the same load; the insulation "
        "beside it has darkened. Tighten to the maker's torque, renew the lug if its surface is pitted, and "
        "take a new photo under load after the repair to show the difference is gone.");
    QTest::newRow("266 characters") << sentence;
    // Two breaks in a row make an empty line in the middle of the comment. The text after it must
    // still be printed.
    QTest::newRow("its own line breaks") << QStringLiteral("Fuse F3 hot.\nCheck the load.\n\nThen call the owner.");
    QString words;
    // Numbered with four digits, word0001 to word0700, so that all words differ and a lost,
    // repeated or swapped one is noticed.
    for (int i = 1; i <= 700; ++i)
        words += QStringLiteral("word%1 ").arg(i, 4, 10, QLatin1Char('0'));
    QTest::newRow("longer than a page") << words.trimmed();
}

void TestSurveyReport::commentsArePrintedWhole()
{
    QFETCH(QString, comment);
    KeptPhoto kept;
    kept.shapes = {{ShapeKind::Dot, QPoint(100, 100), QPoint(100, 100), QStringLiteral("S1")}};
    kept.shapes[0].comment = comment;
    SurveyReport report;
    report.addPhoto(SurveyReport::photo(QFileInfo(photoPath), photo->data(), 0, kept, FindingCriteria()));
    const QString pdf = dir.filePath(QStringLiteral("comment.pdf"));
    QString error;
    QVERIFY2(report.write(pdf, &error), qPrintable(error));

    // Every word, once, in order, over as many pages as it takes.
    QString all;
    for (int page = 2; page <= pdfPages(pdf); ++page)
        all += pdfText(pdf, page);
    all = all.normalized(QString::NormalizationForm_KC);   // the font's ligatures as letters
    // Cut at blanks and line ends alike, so it does not matter where the report wraps its lines.
    const QStringList printed = all.simplified().split(QLatin1Char(' '));
    // The report puts the shape's name before its comment. "S1:" with the colon is therefore the
    // first expected word, and the bare name on the picture or in the table does not match it.
    const QStringList expected = (QStringLiteral("S1: ") + comment).simplified().split(QLatin1Char(' '));
    const int start = printed.indexOf(expected.first());
    QVERIFY2(start >= 0, qPrintable(all));
    int at = start;
    for (const QString &word : expected) {
        // Page feet and heads may stand between two lines.
        const int found = printed.indexOf(word, at);
        // Up to 8 other words may stand between two expected ones. That leaves room for a page's
        // foot and the next page's head, but not for a piece of the comment that ended up
        // elsewhere.
        QVERIFY2(found >= 0 && found - at <= 8, qPrintable(word + QStringLiteral(" missing in:\n") + all));
        at = found + 1;
    }
    // Its own line breaks stay: each part starts a line.
    if (comment.contains(QLatin1Char('\n'))) {
        // Searches the text with its line breaks, not the split words, because the breaks are what
        // is tested here.
        QVERIFY2(all.contains(QRegularExpression(QStringLiteral("\\n\\s*Check the load\\.\\s*\\n"))), qPrintable(all));
        QVERIFY2(all.contains(QRegularExpression(QStringLiteral("\\n\\s*Then call the owner\\."))), qPrintable(all));
    }
}

void TestSurveyReport::textsFitInEveryLanguage_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("jobLabel");
    QTest::addColumn<QString>("dateFormat");   // the long form, with a four-digit year
    QTest::addColumn<QStringList>("whole");    // texts that must appear as they are
    QTest::addColumn<QStringList>("titles");   // whose words must all appear, maybe over two lines
    QTest::newRow("English") << false << QStringLiteral("Job number:") << QStringLiteral("dddd, MMMM d, yyyy")
                             << QStringList{"Rectangle", "Repair now", "Page", "Weather in the 24 hours before: dry",
                                            "Pressure difference across the envelope: none", "Qualification: Level 2"}
                             << QStringList{"Low (℃)", "Avg (℃)", "Visual photo"};
    // Values such as "dry" and "none" are typed in by the test and stay as they are, while the
    // labels before them have to come from the translation. The German labels are longer and put
    // the narrow columns to the test.
    QTest::newRow("German") << true << QStringLiteral("Auftragsnummer:") << QStringLiteral("dddd, d. MMMM yyyy")
                            << QStringList{"Rechteck", "Sofort instand setzen", "Seite",
                                           "Wetter in den 24 Stunden davor: dry",
                                           "Druckdifferenz über die Gebäudehülle: none", "Qualifikation: Level 2",
                                           "Relative Luftfeuchte außen: 80 %"}
                            << QStringList{"Min. (℃)", "Mittel (℃)", "Realbild"};
}

void TestSurveyReport::textsFitInEveryLanguage()
{
    QFETCH(bool, german);
    QFETCH(QString, jobLabel);
    QFETCH(QString, dateFormat);
    QFETCH(QStringList, whole);
    QFETCH(QStringList, titles);
    QTranslator translator;
    if (german) {
        QVERIFY(translator.load(QStringLiteral(PYRELLE_GER_QM)));
        QCoreApplication::installTranslator(&translator);
    }
    const QLocale locale = german ? QLocale(QLocale::German, QLocale::Germany) : QLocale(QLocale::English, QLocale::UnitedStates);
    const KeptShape box{ShapeKind::Rectangle, QPoint(90, 90), QPoint(110, 110), QStringLiteral("S1")};
    KeptPhoto kept;
    kept.shapes = {box};
    kept.ambientC = MeasurementCsv::measure(photo->data(), 0, box).high - 20.0;   // "Repair now"
    SurveyReport report;
    // Covers the texts the report formats itself, such as the date. The figures in an entry follow
    // the locale passed to SurveyReport::photo, so both have to be set alike.
    report.setLocale(locale);
    report.addPhoto(SurveyReport::photo(QFileInfo(photoPath), photo->data(), 0, kept, FindingCriteria(), locale));
    // With a visual photo, so that the contents show theirs.
    const QString visualPath = dir.filePath(QStringLiteral("language/IR_00001.jpg"));
    // Other tests write an IR_00001.jpg too. The folder of its own keeps the files apart.
    QVERIFY(writeFile(visualPath, RadiometricJpeg::fileBytes(visualRecipe(false, 1.25, QPoint()))));
    RadiometricFile visual{QFileInfo(visualPath)};
    QVERIFY(visual.load());
    report.addPhoto(SurveyReport::photo(QFileInfo(visualPath), visual.data(), 0, KeptPhoto(), FindingCriteria(), locale));
    SurveyReport::JobDetails job;
    job.job = QStringLiteral("J-42");
    job.site = QStringLiteral("Umspannwerk Nord");
    // The longest labels of the conditions and the signature, with their values.
    job.conditions.indoorC = 20.0;
    job.conditions.indoorHumidity = 50.0;
    job.conditions.outdoorC = -5.0;
    job.outdoorHumidity = 80.0;
    job.wind = QStringLiteral("calm");
    job.sun = QStringLiteral("none");
    job.weather = QStringLiteral("dry");
    job.pressure = QStringLiteral("none");
    job.signature.name = QStringLiteral("A. Baker");
    job.signature.qualification = QStringLiteral("Level 2");
    job.signature.place = QStringLiteral("Bremen");
    job.signature.picture = QImage(600, 250, QImage::Format_RGB32);
    job.signature.picture.fill(Qt::blue);
    report.setJobDetails(job);
    const QString pdf = dir.filePath(QStringLiteral("language.pdf"));
    QString error;
    // The bool lets the translator be removed before the first check on the result, as in
    // buildingLinesOverPages.
    const bool written = report.write(pdf, &error);
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(written, qPrintable(error));

    const int pages = pdfPages(pdf);
    QString all;
    for (int page = 1; page <= pages; ++page) {
        all += pdfText(pdf, page);
        // No word is printed over another.
        const QVector<Word> words = pdfWords(pdf, page);
        for (int i = 0; i < words.size(); ++i) {
            for (int k = i + 1; k < words.size(); ++k) {
                if (words.at(i).text == words.at(k).text)
                    continue;   // a shape's name on the picture stands on its own halo
                const QRectF overlap = words.at(i).box.intersected(words.at(k).box);
                QVERIFY2(overlap.width() < 0.5 || overlap.height() < 0.5,
                         qPrintable(QStringLiteral("page %1: %2 over %3").arg(page).arg(words.at(i).text, words.at(k).text)));
            }
        }
    }
    QVERIFY2(!all.contains(QChar(0x2026)), qPrintable(all));   // nothing shortened
    // The font's ligatures read back as letters (and ℃ as °C) on both sides.
    const auto plain = [](const QString &text) { return text.normalized(QString::NormalizationForm_KC); };
    const QString simple = plain(all).simplified();
    for (const QString &text : whole)
        QVERIFY2(simple.contains(plain(text)), qPrintable(text + QStringLiteral(" missing in:\n") + all));
    // A title may be wrapped over two lines, and the layout then puts the titles of other columns
    // between its words. So each word is looked for on its own, without regard to order.
    const QStringList printed = simple.split(QLatin1Char(' '));
    for (const QString &title : titles) {
        for (const QString &word : title.split(QLatin1Char(' ')))
            QVERIFY2(printed.contains(plain(word)), qPrintable(word + QStringLiteral(" missing in:\n") + all));
    }
    QVERIFY2(simple.contains(jobLabel + QStringLiteral(" J-42")), qPrintable(all));
    // Built from the row's format and not from a format of the locale, so the expectation does not
    // change with what Qt calls the long form.
    const QString today = locale.toString(QDate::currentDate(), dateFormat);
    // Checks the expectation itself: a format with a two-digit year would make the comparison
    // below weaker than intended.
    QVERIFY2(today.contains(QString::number(QDate::currentDate().year())), qPrintable(today));
    QVERIFY2(simple.contains(today), qPrintable(today + QStringLiteral(" missing in:\n") + all));
}

void TestSurveyReport::logosAtPrintResolution_data()
{
    QTest::addColumn<QSize>("size");
    // The two large sizes meet different limits of the logo's space: the square one its height,
    // the wide one below its width.
    QTest::newRow("9000 × 9000") << QSize(9000, 9000);
    QTest::newRow("8000 × 2000") << QSize(8000, 2000);
    QTest::newRow("small, as it is") << QSize(120, 60);
}

void TestSurveyReport::logosAtPrintResolution()
{
    QFETCH(QSize, size);
    // One bit a pixel: the test itself needs no large picture in memory.
    QImage logo(size, QImage::Format_Mono);
    // One value throughout, so the PNG compresses to very little. In memory 9000 × 9000 pixels at
    // one bit take about 10 MB.
    logo.fill(1);
    const QString logoPath = dir.filePath(QStringLiteral("logo.png"));
    QVERIFY(logo.save(logoPath));
    // Gives the pixels back before the report loads the logo from the file.
    logo = QImage();
    SurveyReport::JobDetails job;
    QString error;
    QVERIFY2(job.loadLogo(logoPath, &error), qPrintable(error));
    SurveyReport report;
    report.setJobDetails(job);
    report.addPhoto(SurveyReport::photo(QFileInfo(photoPath), photo->data(), 0, {}));
    const QString pdf = dir.filePath(QStringLiteral("logo.pdf"));
    QVERIFY2(report.write(pdf, &error), qPrintable(error));

    // The logo is drawn within 40 mm × 20 mm: at most 300 pixels an inch there.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QVERIFY(images.waitForFinished());
    const QStringList rows = QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2);
    int logos = 0;
    for (const QString &row : rows) {
        const QStringList f = row.simplified().split(QLatin1Char(' '));
        // Keeps the rows of page 1 that are real images; pdfimages lists the masks of transparent
        // pictures under another type, so they are not counted as a second logo.
        if (f.size() < 14 || f.at(0) != QLatin1String("1") || f.at(2) != QLatin1String("image"))
            continue;   // page 1 holds the logo and no photo
        ++logos;
        // 300 pixels an inch, with 1 for rounding. The square logo is held by the height of 20 mm
        // and comes to about 236 × 236 pixels; the wide one is held by the width of 40 mm and
        // comes to about 472 × 118.
        QVERIFY2(f.at(12).toInt() <= 301 && f.at(13).toInt() <= 301, qPrintable(row));
        // Applies to the 120 × 60 row alone. A logo with fewer pixels than the limit must be
        // neither scaled up nor down.
        if (size.width() <= 400)
            QCOMPARE(QSize(f.at(3).toInt(), f.at(4).toInt()), size);   // a small logo keeps its pixels
    }
    QCOMPARE(logos, 1);
    QVERIFY2(QFileInfo(pdf).size() < 400 * 1024, qPrintable(QString::number(QFileInfo(pdf).size())));
}

void TestSurveyReport::emojiInComments()
{
    // Users type them from their phones' keyboards; a box in their place
    // would hide what they meant.
    KeptPhoto kept;
    kept.shapes = {{ShapeKind::Dot, QPoint(100, 100), QPoint(100, 100), QStringLiteral("S1")}};
    // Two kinds of symbol: the first lies outside the first Unicode plane, the second inside it,
    // so the second can be looked for in the text and the first through its font.
    kept.shapes[0].comment = QStringLiteral("Hot joint \U0001F525 check again \u26A0");
    SurveyReport report;
    report.addPhoto(SurveyReport::photo(QFileInfo(photoPath), photo->data(), 0, kept, FindingCriteria()));
    const QString pdf = dir.filePath(QStringLiteral("emoji.pdf"));
    QVERIFY(report.write(pdf));
    // The words around it stay; the fire is drawn in the font that has it,
    // not as an empty box (the PDF's text layer does not name characters
    // outside the first plane, so only the font tells).
    const QString text = pdfText(pdf, 2);
    QVERIFY2(text.contains(QStringLiteral("Hot joint")) && text.contains(QStringLiteral("check again \u26A0")), qPrintable(text));
    QProcess fonts;
    // Lists the fonts the PDF uses. The check needs Symbola to be the font Qt picks for the fire,
    // so it has to be available where the test runs.
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    QVERIFY(fonts.waitForFinished());
    QVERIFY2(QString::fromUtf8(fonts.readAllStandardOutput()).contains(QLatin1String("Symbola")), "no emoji font embedded");
}

// Defines main for the class. It needs no more than the class declaration above, so the tests that
// follow it are run like the others.
QTEST_MAIN(TestSurveyReport)
void TestSurveyReport::visualBesideThePicture_data()
{
    // Whether the visual picture is stored as a PNG, otherwise as a JPEG. Both have to end up in
    // the report in the same way.
    QTest::addColumn<bool>("png");
    QTest::addColumn<double>("real2IR");
    QTest::addColumn<QPoint>("offset");
    // With no offset the covered part lies in the middle of the visual picture. The second row has
    // another factor and an offset in both directions, so a cut that ignored either would show the
    // wrong part.
    QTest::newRow("JPEG, centred") << false << 1.25 << QPoint(0, 0);
    QTest::newRow("PNG, moved off the centre") << true << 1.6 << QPoint(40, -25);
}

void TestSurveyReport::visualBesideThePicture()
{
    QFETCH(bool, png);
    QFETCH(double, real2IR);
    QFETCH(QPoint, offset);
    const QString path = dir.filePath(QStringLiteral("beside/IR_00001.jpg"));
    QVERIFY(writeFile(path, RadiometricJpeg::fileBytes(visualRecipe(png, real2IR, offset))));
    // Hides the member of the same name: from here on photo means this radiometric file and not
    // the shared bitmap.
    RadiometricFile photo{QFileInfo(path)};
    QVERIFY(photo.load());
    const KeptShape box{ShapeKind::Rectangle, QPoint(100, 80), QPoint(300, 260), QStringLiteral("S1")};
    // Not const, because the outline's colour is changed next. That has to happen before the entry
    // is added to the report.
    SurveyReport::Photo entry = SurveyReport::photo(QFileInfo(path), photo.data(), 0, {box});
    // A colour no palette and no visual pattern has.
    entry.picture.setShapeColour(QColor(0, 255, 0));
    // Stops here if the visual picture could not be used; the pixel checks below would fail in a
    // less telling way.
    QVERIFY(!entry.visual.isNull());
    SurveyReport report;
    report.addPhoto(entry);
    const QString pdf = dir.filePath(QStringLiteral("beside.pdf"));
    QString error;
    QVERIFY2(report.write(pdf, &error), qPrintable(error));
    QCOMPARE(pdfPages(pdf), 2);

    // At 150 dots an inch one point is a little more than two pixels, enough to see the thin edge
    // and the outline.
    const QImage page = renderPage(pdf, 2, 150);
    QVERIFY(!page.isNull());
    // The thermal picture from the left margin, the visual photo right of the picture's scale.
    const QRect band(0, page.height() / 4, page.width(), page.height() / 2);
    // Searches the left three tenths of the page alone, so that the visual photo stays out. This
    // gives the thermal picture's left edge, top and bottom; its right side may be cut off, and so
    // its width is not used.
    const QRect drawn = areaOf(page, band & QRect(0, 0, page.width() * 3 / 10, page.height()), coloured);
    // Right of the scale's colour bar, which stands a tenth of the picture's height beside it.
    const int barEnd = drawn.left() + drawn.height() * 4 / 3 + drawn.height() / 10;
    // Starts beyond the colour bar, whose colours would otherwise widen the box. A thermal picture
    // 300 pixels high is 400 wide at 4:3, and a tenth of the height more puts barEnd 430 pixels
    // right of its left edge.
    const QRect frame = areaOf(page, band & QRect(barEnd, 0, page.width(), page.height()), coloured);
    QVERIFY2(frame.width() > page.width() / 4, qPrintable(QStringLiteral("%1 wide").arg(frame.width())));
    // Width * 3 equals height * 4 at exactly 4:3. A difference of 12 allows about 4 pixels in the
    // width or 3 in the height.
    QVERIFY2(qAbs(frame.width() * 3 - frame.height() * 4) <= 12,   // the thermal picture's 4:3
             qPrintable(QStringLiteral("%1 x %2, thermal %3 x %4").arg(frame.width()).arg(frame.height()).arg(drawn.width()).arg(drawn.height())));
    // At the very same height.
    QVERIFY2(qAbs(drawn.top() - frame.top()) <= 1 && qAbs(drawn.bottom() - frame.bottom()) <= 1,
             qPrintable(QStringLiteral("thermal %1..%2, visual %3..%4").arg(drawn.top()).arg(drawn.bottom())
                            .arg(frame.top()).arg(frame.bottom())));
    // The full picture, its width worked out from the height, since drawn may end where its search
    // region ended.
    const QRect thermal(drawn.left(), drawn.top(), drawn.height() * 4 / 3, drawn.height());
    QVERIFY(thermal.right() < frame.left());

    // Only the covered part: its magenta edge all round, inside it the
    // scene's warm greys and none of the sky or ground around it.
    const auto magentaOf = [&page](const QRect &ring) {
        // The mean of how far red and blue lie above green along the ring's edge. Pure magenta
        // gives 255, any grey gives 0 and green gives a negative value.
        double sum = 0;
        int n = 0;
        // Four strips along the sides, each two pixels thick. The corners belong to two strips and
        // count twice, which hardly moves the mean.
        for (const QRect &side : {QRect(ring.left(), ring.top(), ring.width(), 2), QRect(ring.left(), ring.bottom() - 1, ring.width(), 2),
                                  QRect(ring.left(), ring.top(), 2, ring.height()), QRect(ring.right() - 1, ring.top(), 2, ring.height())}) {
            for (int y = side.top(); y <= side.bottom(); ++y) {
                for (int x = side.left(); x <= side.right(); ++x, ++n) {
                    const QRgb c = page.pixel(x, y);
                    sum += (qRed(c) + qBlue(c)) / 2.0 - qGreen(c);
                }
            }
        }
        return sum / n;
    };
    const double edge = magentaOf(frame);
    // The same measure on a ring six pixels further in. A low value there shows that the magenta
    // is a thin edge and not a tint over the whole picture.
    const double within = magentaOf(frame.adjusted(6, 6, -6, -6));
    QVERIFY2(edge > 40 && within < 15, qPrintable(QStringLiteral("edge %1, within %2").arg(edge).arg(within)));
    // The middle of the picture has to be a warm grey, with red and green close together and blue
    // lower, as in 120,110,90.
    const QRgb middle = page.pixel(frame.center());
    QVERIFY2(qAbs(qRed(middle) - qGreen(middle)) < 25 && qBlue(middle) < qRed(middle) - 10,
             qPrintable(QColor(middle).name()));

    // The shape's outline on both, at the same place of each.
    const QRect onThermal = areaOf(page, thermal, green);
    const QRect onVisual = areaOf(page, frame, green);
    QVERIFY(!onThermal.isEmpty());
    QVERIFY(!onVisual.isEmpty());
    // Away from the outline, whose smoothed edges blend into the greys.
    const QRect outline = onVisual.adjusted(-8, -8, 8, 8);
    // Four pixels less on every side, to leave the magenta edge out of the count.
    const QRect inner = frame.adjusted(4, 4, -4, -4);
    int strangers = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb c = page.pixel(x, y);
            // Limits for what lies around the covered part of the scene. 90,140,200 counts as sky,
            // its blue being more than 60 above its red; 70,100,60 counts as ground.
            const bool sky = qBlue(c) > qRed(c) + 60;
            const bool ground = qGreen(c) > qRed(c) + 14 && qGreen(c) > qBlue(c) + 20 && qRed(c) < 85;
            if ((sky || ground) && !outline.contains(x, y))
                ++strangers;
        }
    }
    QCOMPARE(strangers, 0);
    // Turns a pixel's place into a share of the picture's size, so places in two pictures can be
    // compared: 50 pixels into a width of 400 is 0.125. The 0.02 allowed below is 8 pixels there.
    const auto part = [](int at, int from, int size) { return double(at - from) / size; };
    QVERIFY(qAbs(part(onThermal.left(), thermal.left(), thermal.width()) - part(onVisual.left(), frame.left(), frame.width())) < 0.02);
    QVERIFY(qAbs(part(onThermal.right(), thermal.left(), thermal.width()) - part(onVisual.right(), frame.left(), frame.width())) < 0.02);
    QVERIFY(qAbs(part(onThermal.top(), thermal.top(), thermal.height()) - part(onVisual.top(), frame.top(), frame.height())) < 0.02);
    QVERIFY(qAbs(part(onThermal.bottom(), thermal.top(), thermal.height()) - part(onVisual.bottom(), frame.top(), frame.height())) < 0.02);

    // The photo goes into the PDF as a JPEG, at no more than it is kept at.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("-f"), QStringLiteral("2"),
                                               QStringLiteral("-l"), QStringLiteral("2"), pdf});
    QVERIFY(images.waitForFinished());
    int jpegs = 0;
    for (const QString &row : QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2)) {
        const QStringList f = row.simplified().split(QLatin1Char(' '));
        // Column 8 is the encoding. "jpeg" means that the picture lies in the PDF as JPEG data and
        // was not unpacked and stored anew without loss.
        if (f.size() >= 9 && f.at(8) == QLatin1String("jpeg")) {
            ++jpegs;
            // MaxSide limits the longer side, whichever it is, so both are checked.
            QVERIFY2(f.at(3).toInt() <= VisualPrint::MaxSide && f.at(4).toInt() <= VisualPrint::MaxSide, qPrintable(row));
        }
    }
    // The visual photo and nothing else: the thermal picture on the same page must not be stored
    // as a JPEG.
    QCOMPARE(jpegs, 1);
}

// The customer reads the visual photo: a note stands on it as on the
// thermal picture, at the same place of each.
void TestSurveyReport::notesOnTheVisualToo()
{
    const QString path = dir.filePath(QStringLiteral("noted/IR_00001.jpg"));
    QVERIFY(writeFile(path, RadiometricJpeg::fileBytes(visualRecipe(false, 1.25, QPoint()))));
    RadiometricFile photo{QFileInfo(path)};
    QVERIFY(photo.load());
    KeptPhoto kept;
    // A single word, so that pdfWords returns the note as one box for each picture, and a word
    // that the report uses nowhere else.
    kept.notes = {KeptNote{QPoint(200, 160), QPoint(60, 50), QStringLiteral("Wetspot")}};
    SurveyReport report;
    const SurveyReport::Photo entry = SurveyReport::photo(QFileInfo(path), photo.data(), 0, kept, FindingCriteria());
    QVERIFY(!entry.visual.isNull());
    report.addPhoto(entry);
    const QString pdf = dir.filePath(QStringLiteral("noted.pdf"));
    QString error;
    QVERIFY2(report.write(pdf, &error), qPrintable(error));

    QVector<QRectF> boxes;
    for (const Word &word : pdfWords(pdf, 2)) {
        if (word.text == QLatin1String("Wetspot"))
            boxes.append(word.box);
    }
    QCOMPARE(boxes.size(), 2);
    // The order of words in the PDF is left open. Sorted by the left edge, the first box is the
    // one on the thermal picture and the second the one on the visual photo.
    std::sort(boxes.begin(), boxes.end(), [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
    // Side by side at the same height, the pictures being of one height.
    QVERIFY2(boxes.at(1).left() > boxes.at(0).right() + 100 && qAbs(boxes.at(0).top() - boxes.at(1).top()) < 2,
             qPrintable(QStringLiteral("%1,%2 and %3,%4").arg(boxes.at(0).left()).arg(boxes.at(0).top())
                            .arg(boxes.at(1).left()).arg(boxes.at(1).top())));
}

void TestSurveyReport::pageAsBeforeWithoutAUsableVisual_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("no visual, after a photo with one") << QString();
    QTest::newRow("visual PNG with a broken chunk") << QStringLiteral("chunk");
    QTest::newRow("visual PNG with a broken header") << QStringLiteral("header");
}

void TestSurveyReport::pageAsBeforeWithoutAUsableVisual()
{
    QFETCH(QString, damage);
    // Enough shapes to run the table onto a second page.
    QVector<KeptShape> shapes;
    // The dots run from 12,9 to 480,360, spread over the picture.
    for (int i = 1; i <= 40; ++i)
        shapes.append({ShapeKind::Dot, QPoint(i * 12, i * 9), QPoint(i * 12, i * 9), QStringLiteral("M%1").arg(i)});
    // The recipe of the damaged files with the visual picture left out. Apart from that the photos
    // are the same, so their pages can be compared pixel by pixel.
    RadiometricJpeg::Recipe plain = visualRecipe(true, 1.25, QPoint());
    plain.visual = false;
    const QString referencePath = dir.filePath(QStringLiteral("reference/IR_00001.jpg"));
    // Has the same file name as the damaged photos, in another folder, so the name printed on the
    // pages makes no difference.
    QVERIFY(writeFile(referencePath, RadiometricJpeg::fileBytes(plain)));
    RadiometricFile reference{QFileInfo(referencePath)};
    QVERIFY(reference.load());

    SurveyReport report;
    QString path = referencePath;
    // In this row the damage is none; instead a photo with a visual picture goes first. This shows
    // that its layout with two pictures does not carry over to the photo after it.
    if (damage.isEmpty()) {
        const QString withVisual = dir.filePath(QStringLiteral("withvisual/IR_00002.jpg"));
        QVERIFY(writeFile(withVisual, RadiometricJpeg::fileBytes(visualRecipe(false, 1.25, QPoint()))));
        RadiometricFile other{QFileInfo(withVisual)};
        QVERIFY(other.load());
        // other goes out of scope at the end of this block, long before the report is written. The
        // entry must therefore hold all that write needs and not reach back into the loaded file.
        report.addPhoto(SurveyReport::photo(QFileInfo(withVisual), other.data(), 0, shapes));
    } else {
        QByteArray bytes = RadiometricJpeg::fileBytes(visualRecipe(true, 1.25, QPoint()));
        // The raw values are not stored as a PNG, so the first signature in the file is the visual
        // picture's. It cannot be at 0, where the JPEG itself begins.
        const int png = bytes.indexOf("\x89PNG");
        QVERIFY(png > 0);
        if (damage == QLatin1String("chunk")) {
            // XOR with a value other than zero changes every byte, whatever it was; writing a
            // fixed value could leave some as they were.
            for (int i = 60; i < 90; ++i)
                bytes[png + i] = char(bytes.at(png + i) ^ 0x5a);   // inside the first IDAT: its CRC fails
        } else {
            // In a PNG the width and height are the bytes 16 to 23, after 8 bytes of signature and
            // 4 each for the length and the type of the first chunk.
            for (int i = 16; i < 24; ++i)
                bytes[png + i] = char(0xff);   // the size in IHDR: its CRC fails
        }
        path = dir.filePath(QStringLiteral("damaged-%1/IR_00001.jpg").arg(damage));
        QVERIFY(writeFile(path, bytes));
    }
    RadiometricFile photo{QFileInfo(path)};
    // A damaged visual picture must not keep the photo from loading, as the thermal values are not
    // touched by it.
    QVERIFY(photo.load());
    // Makes sure that the loader passes the damaged bytes on, so that it is the report that has to
    // cope with them. The row without damage has no visual picture to pass on.
    QVERIFY(!photo.data()->radiometric.visualPicture.isEmpty() || damage.isEmpty());
    report.addPhoto(SurveyReport::photo(QFileInfo(path), photo.data(), 0, shapes));
    const QString pdf = dir.filePath(QStringLiteral("asbefore.pdf"));
    QString error;
    QVERIFY2(report.write(pdf, &error), qPrintable(error));

    SurveyReport alone;
    // The measure for the comparison: the photo without any visual picture, with the same shapes,
    // in a report by itself.
    alone.addPhoto(SurveyReport::photo(QFileInfo(referencePath), reference.data(), 0, shapes));
    const QString before = dir.filePath(QStringLiteral("before.pdf"));
    QVERIFY2(alone.write(before, &error), qPrintable(error));

    const int pages = pdfPages(pdf);
    const int beforePages = pdfPages(before);
    QVERIFY(beforePages >= 3);   // contents, the photo's page and the table's rest
    const int extra = pages - beforePages;
    // The other photo takes as many pages as the reference does after its contents. If the
    // reference has 3 pages, the report with two photos has 1 + 2 + 2 = 5 and extra is 2; a
    // damaged photo adds none.
    QCOMPARE(extra, damage.isEmpty() ? pdfPages(before) - 1 : 0);   // the other photo's pages
    // The photo's pages from under its information down, the page numbers left out.
    for (int k = 2; k <= beforePages; ++k) {
        // Page k of the reference is set against page k + extra of the report. With extra at 2,
        // page 2 is compared with page 4.
        const QImage was = renderPage(before, k, 60);
        const QImage now = renderPage(pdf, k + extra, 60);
        QCOMPARE(now.size(), was.size());
        // Begins at 35 % of the height and ends at 35 + 55 = 90 %, above the foot with the page
        // number, which differs between the two files.
        const QRect compared(0, was.height() * 35 / 100, was.width(), was.height() * 55 / 100);
        QVERIFY2(now.copy(compared) == was.copy(compared), qPrintable(QStringLiteral("page %1").arg(k)));
    }
    // Contents without thumbnails unless a photo has a visual photo to show.
    QCOMPARE(pdfText(pdf, 1).contains(QStringLiteral("Visual")), damage.isEmpty());
}

void TestSurveyReport::contentsShowVisualThumbnails_data()
{
    // One value for each photo of the report, telling whether it has a visual picture; the number
    // of values is the number of photos.
    QTest::addColumn<QVector<bool>>("visual");
    QTest::newRow("some with, one without") << QVector<bool>{true, false, true};
    QTest::newRow("none with") << QVector<bool>{false, false};
}

void TestSurveyReport::contentsShowVisualThumbnails()
{
    QFETCH(QVector<bool>, visual);
    SurveyReport report;
    QVector<QSharedPointer<RadiometricFile>> kept;
    for (int i = 0; i < visual.size(); ++i) {
        // The third photo, where a row has one, stores its visual picture as a PNG and the others
        // as a JPEG, so the thumbnails are made from both kinds.
        RadiometricJpeg::Recipe recipe = visualRecipe(i == 2, 1.25, QPoint());
        recipe.visual = visual.at(i);
        recipe.seed = quint32(i + 1);
        const QString path = dir.filePath(QStringLiteral("contents/IR_T%1.jpg").arg(i + 1));
        QVERIFY(writeFile(path, RadiometricJpeg::fileBytes(recipe)));
        kept.append(QSharedPointer<RadiometricFile>::create(QFileInfo(path)));
        QVERIFY(kept.last()->load());
        report.addPhoto(SurveyReport::photo(QFileInfo(path), kept.last()->data(), 0, {}));
    }
    const QString pdf = dir.filePath(QStringLiteral("thumbnails.pdf"));
    QString error;
    QVERIFY2(report.write(pdf, &error), qPrintable(error));
    // One page of contents and one for each photo, as none has shapes that could run on.
    QCOMPARE(pdfPages(pdf), 1 + visual.size());
    const bool any = visual.contains(true);
    QCOMPARE(pdfText(pdf, 1).contains(QStringLiteral("Visual photo")), any);

    // Each row's picture, left of its photo's name; an empty cell without one.
    const int dpi = 144;
    // At this resolution a point is exactly two pixels, so the places from pdfWords can be turned
    // into pixels without fractions of their own.
    const QImage page = renderPage(pdf, 1, dpi);
    const QVector<Word> words = pdfWords(pdf, 1);
    for (int i = 0; i < visual.size(); ++i) {
        const QString name = QStringLiteral("IR_T%1.jpg").arg(i + 1);
        const auto word = std::find_if(words.cbegin(), words.cend(), [&](const Word &w) { return w.text == name; });
        QVERIFY2(word != words.cend(), qPrintable(name));
        const double px = dpi / 72.0;
        // The cell where a thumbnail would stand: from the left margin, a twentieth of the page's
        // width, to the photo's name, and 30 points up from the name's lower edge. A name that
        // ends at 200 points gives the pixel rows 340 to 399.
        const QRect row(page.width() / 20, int((word->box.bottom() - 30) * px), int(word->box.left() * px) - page.width() / 20,
                        int(30 * px));
        // Checked both ways: colour in the cell of a photo with a visual picture, none in the cell
        // of a photo without.
        QCOMPARE(!areaOf(page, row, coloured).isEmpty(), visual.at(i));
    }
    // Small: half the finest print resolution.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("-f"), QStringLiteral("1"),
                                               QStringLiteral("-l"), QStringLiteral("1"), pdf});
    QVERIFY(images.waitForFinished());
    int thumbnails = 0;
    for (const QString &row : QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2)) {
        const QStringList f = row.simplified().split(QLatin1Char(' '));
        // Passes over the empty text after the list's last line break.
        if (f.size() < 14)
            continue;
        ++thumbnails;
        QVERIFY2(f.at(12).toInt() <= 151 && f.at(13).toInt() <= 151, qPrintable(row));
    }
    // Every image on the contents page has to be a thumbnail, and there is one for each photo with
    // a visual picture.
    QCOMPARE(thumbnails, int(visual.count(true)));
}

#include "tst_surveyreport.moc"
