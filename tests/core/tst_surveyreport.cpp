#include <QtTest>

#include "imagefile.h"
#include "surveyreport.h"
#include "photogen.h"

namespace {

QString pdfText(const QString &pdf, int page)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                             QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

int pdfPages(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

// The report's pages as a reader finds them: every page numbered, shapes
// that do not fit carried over, a long contents list carried over, and the
// contents pointing at the right pages.
class TestSurveyReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void manyShapesGoOnFollowingPages();
    void manyPhotosGoOnFollowingContentsPages();
    void unwritablePathLeavesNothing();
    void longNamesStayOnThePage();

private:
    QTemporaryDir dir;
    QString photoPath;
    QScopedPointer<ImageFile> photo;
};

void TestSurveyReport::initTestCase()
{
    QVERIFY(dir.isValid());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    photoPath = dir.filePath(QStringLiteral("IR_0001.bmp"));
    QVERIFY(PhotoGen::writePhoto(photoPath, PhotoGen::PhotoSpec()));
    photo.reset(new ImageFile(QFileInfo(photoPath)));
    QVERIFY(photo->load());
}

void TestSurveyReport::manyShapesGoOnFollowingPages()
{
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
    QMap<QString, int> seen;
    for (int page = 1; page <= pages; ++page) {
        const QString t = pdfText(pdf, page);
        QVERIFY2(t.contains(QStringLiteral("%1/%2").arg(page).arg(pages)), qPrintable(t));
        if (page > 1)
            QVERIFY2(t.contains(QStringLiteral("IR_0001.bmp")), qPrintable(t));   // every page names its photo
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
        const QString path = dir.filePath(QStringLiteral("P%1.bmp").arg(i, 3, 10, QLatin1Char('0')));
        QVERIFY(QFile::copy(photoPath, path));
        report.addPhoto(SurveyReport::photo(QFileInfo(path), photo->data(), 0, {}));
    }
    const QString pdf = dir.filePath(QStringLiteral("photos.pdf"));
    QVERIFY(report.write(pdf));
    QVERIFY2(QFileInfo(pdf).size() < count * 400 * 1024, qPrintable(QString::number(QFileInfo(pdf).size())));
    const int pages = pdfPages(pdf);
    QVERIFY(pages > count + 1);   // the contents need a second page

    // Each entry of the contents names the page that shows the photo.
    QMap<QString, int> listed;
    int page = 1;
    for (; page <= pages; ++page) {
        const QString t = pdfText(pdf, page);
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
    QCOMPARE(listed.size(), count);
    for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
        const QString t = pdfText(pdf, it.value());
        QVERIFY2(t.trimmed().startsWith(it.key()), qPrintable(it.key() + QStringLiteral(" on page ") + QString::number(it.value())));
    }
}

void TestSurveyReport::unwritablePathLeavesNothing()
{
    SurveyReport report;
    report.addPhoto(SurveyReport::photo(QFileInfo(photoPath), photo->data(), 0, {}));
    QString error;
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
    boxes.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QVERIFY(boxes.waitForFinished());
    const QString html = QString::fromUtf8(boxes.readAllStandardOutput());
    const QRegularExpressionMatch page = QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"")).match(html);
    QVERIFY(page.hasMatch());
    const double right = page.captured(1).toDouble() * 19 / 20 + 1;
    const double top = page.captured(2).toDouble() / 10;
    const QRegularExpression word(QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    int words = 0;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).toDouble() > top)
            continue;
        ++words;
        QVERIFY2(m.captured(2).toDouble() <= right, qPrintable(m.captured(3) + QStringLiteral(" ends at ") + m.captured(2)));
    }
    QVERIFY(words > 10);
    for (int p = 2; p <= pages; ++p) {
        const QString t = pdfText(pdf, p);
        QVERIFY2(t.contains(QStringLiteral("Kitchen north")) && t.contains(QStringLiteral("December.bmp")), qPrintable(t));
    }
}

QTEST_MAIN(TestSurveyReport)
#include "tst_surveyreport.moc"
