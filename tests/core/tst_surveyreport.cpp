#include <QtTest>

#include "imagefile.h"
#include "measurementcsv.h"
#include "objectcorrection.h"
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
    void findingsOnPageOneWorstFirst();
    void pictureScaleUnderThePhotoParameters_data();
    void pictureScaleUnderThePhotoParameters();
    void jobDetailsFile_data();
    void jobDetailsFile();
    void buildingFiguresPerShape_data();
    void buildingFiguresPerShape();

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

void TestSurveyReport::findingsOnPageOneWorstFirst()
{
    const KeptShape dot{ShapeKind::Dot, QPoint(100, 100), QPoint(100, 100), QStringLiteral("S1")};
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
    b.shapes[0].name = QStringLiteral("S7");
    b.shapes[0].comment = QStringLiteral("Sicherung F3 überhitzt");
    SurveyReport report;
    const QString pathA = dir.filePath(QStringLiteral("A.bmp"));
    const QString pathB = dir.filePath(QStringLiteral("B.bmp"));
    QVERIFY(QFile::copy(photoPath, pathA));
    QVERIFY(QFile::copy(photoPath, pathB));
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
    const int now = first.indexOf(QStringLiteral("Repair now"));
    const int watch = first.indexOf(QStringLiteral("Watch"));
    QVERIFY2(now > 0 && watch > now, qPrintable(first));   // worst first
    QVERIFY(!first.contains(QStringLiteral("No finding")));
    QVERIFY(first.contains(QStringLiteral("Sicherung F3")));
    // Each finding names the page of its photo.
    const QRegularExpression row(QStringLiteral("^\\s*(A|B)\\.bmp\\s.*\\s(\\d+)\\s*$"), QRegularExpression::MultilineOption);
    int rows = 0;
    for (auto it = row.globalMatch(first); it.hasNext(); ++rows) {
        const QRegularExpressionMatch m = it.next();
        QVERIFY2(pdfText(pdf, m.captured(2).toInt()).trimmed().startsWith(m.captured(1) + QStringLiteral(".bmp")),
                 qPrintable(m.captured(0)));
    }
    QCOMPARE(rows, 2);

    // The photo's page: units in the headers, the findings' columns and the comment under the table.
    const int pages = pdfPages(pdf);
    const QString last = pdfText(pdf, pages);
    for (const QString &text : {QStringLiteral("High (℃)"), QStringLiteral("T_r (℃)"), QStringLiteral("Class"),
                                QStringLiteral("Repair now"), QStringLiteral("S7: Sicherung F3 überhitzt")})
        QVERIFY2(last.contains(text), qPrintable(last));
}

void TestSurveyReport::pictureScaleUnderThePhotoParameters_data()
{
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
    kept.parameters.emissivity = 0.5;
    kept.parameters.reflectedC = 10.0;
    kept.shapes = {{ShapeKind::Dot, QPoint(100, 100), QPoint(100, 100), QStringLiteral("S1")}};
    const SurveyReport::Photo entry = SurveyReport::photo(QFileInfo(photoPath), photo->data(), unit, kept,
                                                          FindingCriteria());
    const QVector<double> table = ObjectCorrection::sampleTable(photo->data(), kept.parameters);
    QVERIFY(table.at(255) > 60.0);   // 50 °C at the camera's 0.95
    QVERIFY(qAbs(entry.picture.topTemperature() - ThermalPicture::inUnit(table.at(255), unit != 0)) < 1e-9);
    QVERIFY(qAbs(entry.picture.bottomTemperature() - ThermalPicture::inUnit(table.at(0), unit != 0)) < 1e-9);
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
    QTest::newRow("humidity 0") << QByteArray(R"({"indoorHumidity": 0})") << QStringLiteral("\"indoorHumidity\" wants");
    QTest::newRow("humidity over 100") << QByteArray(R"({"indoorHumidity": 101})") << QStringLiteral("indoorHumidity");
    QTest::newRow("indoor a text") << QByteArray(R"({"indoor": "20"})") << QStringLiteral("\"indoor\" wants");
    QTest::newRow("outdoor out of limits") << QByteArray(R"({"outdoor": -70})") << QStringLiteral("\"outdoor\" wants");
}

void TestSurveyReport::jobDetailsFile()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QVERIFY(logo.save(dir.filePath(QStringLiteral("logo.png"))));
    QFile fake(dir.filePath(QStringLiteral("fake.png")));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write("not a picture");
    fake.close();
    const QString path = dir.filePath(QStringLiteral("details.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
    file.close();
    SurveyReport::JobDetails details;
    QString error;
    const bool ok = details.load(path, &error);
    QCOMPARE(ok, reason.isNull());
    if (ok) {
        QCOMPARE(details.company, QStringLiteral("C"));
        QCOMPARE(details.job, QStringLiteral("7"));
        QCOMPARE(details.logo.size(), QSize(60, 30));
        const bool conditions = json.contains("indoor");
        QCOMPARE(details.conditions.indoorC, conditions ? 21.5 : std::nan(""));
        QCOMPARE(details.conditions.indoorHumidity, conditions ? 55.0 : std::nan(""));
        QCOMPARE(details.conditions.outdoorC, conditions ? -3.0 : std::nan(""));
    } else {
        QVERIFY2(error.contains(reason) && !error.isEmpty(), qPrintable(error));
    }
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
    kept.shapes = {{ShapeKind::Rectangle, QPoint(90, 90), QPoint(110, 110), QStringLiteral("S3")},
                   {ShapeKind::Dot, QPoint(100, 100), QPoint(100, 100), QStringLiteral("S4")}};
    const double lowC = MeasurementCsv::measure(photo->data(), 0, kept.shapes.at(0)).low;
    kept.conditions.indoorC = lowC + 1.0;
    kept.conditions.indoorHumidity = humidity;
    kept.conditions.outdoorC = lowC - 4.0;   // f_Rsi of the coldest pixel: 4/5
    const QLocale locale = german ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
    const SurveyReport::Photo entry = SurveyReport::photo(QFileInfo(photoPath), photo->data(), unit, kept,
                                                          FindingCriteria(), locale);
    const QString building = entry.shapes.at(0).building;
    QVERIFY2(building.startsWith(german ? QStringLiteral("lowest f_Rsi 0,80") : QStringLiteral("lowest f_Rsi 0.80")),
             qPrintable(building));
    if (!german)
        QVERIFY2(risk.isEmpty() ? !building.contains(QLatin1String("risk")) : building.endsWith(risk), qPrintable(building));

    // Under the shape table of the photo's page; a photo without conditions has none.
    SurveyReport report;
    report.addPhoto(entry);
    KeptPhoto plain = kept;
    plain.conditions = Conditions();
    report.addPhoto(SurveyReport::photo(QFileInfo(photoPath), photo->data(), unit, plain, FindingCriteria(), locale));
    const QString pdf = dir.filePath(QStringLiteral("building.pdf"));
    QString error;
    QVERIFY2(report.write(pdf, &error), qPrintable(error));
    QVERIFY(pdfText(pdf, 2).contains(QStringLiteral("S3: ") + building));
    QVERIFY(!pdfText(pdf, 3).contains(QStringLiteral("f_Rsi")));
}

QTEST_MAIN(TestSurveyReport)
#include "tst_surveyreport.moc"
