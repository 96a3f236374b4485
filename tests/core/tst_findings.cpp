/*
 * Checks how the temperature difference of a marked shape becomes a finding class. FindingCriteria
 * holds the table of classes, built in or loaded from JSON, and Findings::evaluate measures the
 * shapes of a photo against a reference shape or the ambient temperature and looks up the class.
 * The tests use one synthetic record whose temperature depends on the column alone, so each
 * expected number can be worked out by hand. All files are written to one temporary directory,
 * which initTestCase also makes the user's configuration directory before any criteria are looked
 * up there.
 */
#include <QtTest>

#include "findingcriteria.h"
#include "findings.h"
#include "imagefiledata.h"
#include "objectcorrection.h"
#include "testutils.h"
#include "thermalpicture.h"

#include <cmath>

namespace {

// A 32 x 8 record, sample = column * 8; the calibration runs from 0 °C at
// sample 0 to 25.5 °C at sample 255, so a column's Celsius is x * 0.8.
ImageFileData ramp()
{
    ImageFileData d;
    d.width = 32;
    d.height = 8;
    // Emissivity is kept in hundredths here, while the shape parameters further down use
    // fractions: 95 and 0.95 are the same value.
    d.emissivity = 95;
    d.lowSample = 0;
    d.highSample = 255;
    // Temperatures of the calibration are in tenths of a degree, so 255 means 25.5 °C.
    d.lowTemp = 0;
    d.highTemp = 255;
    // Pixels are stored row by row, and every row is the same. The last column has sample 31 · 8 =
    // 248 and so 24.8 °C.
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            const int s = x * 8;
            d.samples.append(char(s));
            const double c = ThermalPicture::celsiusOfSample(&d, s);
            d.celsius.append(c);
            d.fahrenheit.append(c * 1.8 + 32);
        }
    }
    return d;
}

// Start and end are the same point, so the shape covers one pixel and its high is the temperature
// of column x. Row 2 is arbitrary.
KeptShape dot(int x, const QString &name)
{
    KeptShape s;
    s.kind = ShapeKind::Dot;
    s.start = s.end = QPoint(x, 2);
    s.name = name;
    return s;
}

// A short write counts as failure too. The file is closed when f goes out of scope, so it is
// complete before the caller loads it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestFindings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void builtInClasses_data();
    void builtInClasses();
    void classAsPrinted_data();
    void classAsPrinted();
    void userTable();
    void badTables_data();
    void badTables();
    void badUserFileFallsBack();
    void deltaAgainstReferenceAndAmbient_data();
    void deltaAgainstReferenceAndAmbient();
    void ownParametersRaiseTheHigh();

private:
    // Shared by all tests and removed with its contents when the test object is destroyed.
    QTemporaryDir dir;
};

// Qt Test runs this once before the other tests. Moving the configuration directory keeps a
// criteria table of the person running the tests from changing the results, and keeps
// badUserFileFallsBack from overwriting it.
void TestFindings::initTestCase()
{
    QVERIFY(dir.isValid());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
}

// The lower bounds 1, 4 and 15 K belong to the class they open. The values just below them are
// chosen so that they also print below the bound.
void TestFindings::builtInClasses_data()
{
    QTest::addColumn<double>("deltaK");
    QTest::addColumn<QString>("name");
    QTest::newRow("colder than the reference") << -3.0 << "No finding";
    QTest::newRow("0.94 prints 0.9") << 0.94 << "No finding";
    QTest::newRow("1 belongs to Watch") << 1.0 << "Watch";
    QTest::newRow("3.94 prints 3.9") << 3.94 << "Watch";
    QTest::newRow("4 belongs to Repair soon") << 4.0 << "Repair soon";
    QTest::newRow("14.94 prints 14.9") << 14.94 << "Repair soon";
    QTest::newRow("15 belongs to Repair now") << 15.0 << "Repair now";
    QTest::newRow("far above") << 300.0 << "Repair now";
}

void TestFindings::builtInClasses()
{
    QFETCH(double, deltaK);
    QFETCH(QString, name);
    const FindingCriteria criteria;
    QCOMPARE(criteria.name(criteria.classOf(deltaK, 0)), name);
    // Without a difference there is no class at all, which is not the same as the class No finding
    // at index 0.
    QCOMPARE(criteria.classOf(std::nan(""), 0), -1);
}

// The difference is converted and rounded to one decimal before it is compared, and the bounds are
// scaled by 1.8 as well. 0.96 K is therefore Watch in Celsius (1.0) but No finding in Fahrenheit,
// where 0.96 · 1.8 = 1.728 prints 1.7 and the bound is 1.8.
void TestFindings::classAsPrinted_data()
{
    QTest::addColumn<double>("deltaK");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("name");
    // The class of the figure a reader sees beside it: 1 K is 1.8 ℉ steps.
    QTest::newRow("0.96 K prints 1.0: Watch") << 0.96 << 0 << "1.0" << "Watch";
    QTest::newRow("0.96 K in F prints 1.7: below 1.8") << 0.96 << 1 << "1.7" << "No finding";
    QTest::newRow("0.949 K prints 0.9") << 0.949 << 0 << "0.9" << "No finding";
    // 0.9995 · 1.8 = 1.7991 prints 1.8 and so reaches the bound, although the difference is still
    // under 1 K.
    QTest::newRow("0.9995 K in F prints 1.8: Watch") << 0.9995 << 1 << "1.8" << "Watch";
    QTest::newRow("3.96 K prints 4.0: Repair soon") << 3.96 << 0 << "4.0" << "Repair soon";
    QTest::newRow("3.98 K in F prints 7.2: Repair soon") << 3.98 << 1 << "7.2" << "Repair soon";
    // 14.97 · 1.8 = 26.946 stays at 26.9, below the bound of 27; the next row, 14.98 · 1.8 =
    // 26.964, rounds up to it.
    QTest::newRow("14.97 K in F prints 26.9") << 14.97 << 1 << "26.9" << "Repair soon";
    QTest::newRow("14.98 K in F prints 27.0: Repair now") << 14.98 << 1 << "27.0" << "Repair now";
    QTest::newRow("14.96 K prints 15.0: Repair now") << 14.96 << 0 << "15.0" << "Repair now";
}

// One shape against the ambient, ΔT deltaK: its row as the panel, the CSV
// and the reports take it, printed as they print it.
void TestFindings::classAsPrinted()
{
    QFETCH(double, deltaK);
    QFETCH(int, unit);
    QFETCH(QString, printed);
    QFETCH(QString, name);
    const ImageFileData d = ramp();
    KeptPhoto photo;
    photo.shapes = {dot(20, QStringLiteral("S1"))};
    // The dot at column 20 reads 16 °C and no shape is marked as reference, so this ambient makes
    // the difference exactly deltaK.
    photo.ambientC = 16.0 - deltaK;
    const FindingCriteria criteria;
    const QVector<Findings::Row> rows = Findings::evaluate(&d, unit, photo, criteria);
    QCOMPARE(QLocale::c().toString(FindingCriteria::printedDelta(rows.at(0).delta), 'f', FindingCriteria::DeltaDecimals),
             printed);
    // The class is taken from the same row as the printed figure, so the two are held together as
    // a reader would see them.
    QCOMPARE(criteria.name(rows.at(0).classIndex), name);
}

void TestFindings::userTable()
{
    const QString path = dir.filePath(QStringLiteral("two.json"));
    // The first class has no lower bound, as it takes everything below the second one.
    QVERIFY(writeFile(path, R"({"classes": [{"name": "Fine"}, {"name": "Hot", "from": 2.5}]})"));
    FindingCriteria criteria;
    QString error;
    QVERIFY2(criteria.load(path, &error), qPrintable(error));
    QCOMPARE(criteria.count(), 2);
    QCOMPARE(criteria.name(criteria.classOf(2.4, 0)), QStringLiteral("Fine"));
    QCOMPARE(criteria.name(criteria.classOf(2.5, 0)), QStringLiteral("Hot"));
    // Being a finding depends on the place in the table and not on a built-in name, so a user's
    // own second class counts.
    QVERIFY(criteria.isFinding(criteria.classOf(2.5, 0)));
    // In ℉ steps the bound is 4.5.
    QCOMPARE(criteria.name(criteria.classOf(4.44, 1)), QStringLiteral("Fine"));
    // classOf expects a difference already in the unit shown. 4.46 prints 4.5 and meets 2.5 · 1.8
    // = 4.5, while 4.44 above prints 4.4 and does not.
    QCOMPARE(criteria.name(criteria.classOf(4.46, 1)), QStringLiteral("Hot"));
}

// The reason is only a part of the message, chosen to show which check refused the table. Classes
// are counted from 1 in these messages.
void TestFindings::badTables_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not JSON") << QByteArray("{classes: [") << "";
    QTest::newRow("no list") << QByteArray(R"({"rows": []})") << "no list";
    QTest::newRow("one class") << QByteArray(R"({"classes": [{"name": "All"}]})") << "2 to";
    // Only the first class may go without a lower bound.
    QTest::newRow("class without from")
        << QByteArray(R"({"classes": [{"name": "A"}, {"name": "B"}]})") << "\"from\"";
    QTest::newRow("falling bounds")
        << QByteArray(R"({"classes": [{"name": "A"}, {"name": "B", "from": 5}, {"name": "C", "from": 2}]})") << "rise";
    QTest::newRow("nameless class")
        << QByteArray(R"({"classes": [{"name": "A"}, {"from": 5}]})") << "name";
    // A name goes into CSV files and onto terminals as it is: no NUL, no
    // line break, nothing that turns the text around.
    QTest::newRow("NUL in a name")
        << QByteArray(R"({"classes": [{"name": "A"}, {"name": "Wa\u0000tch", "from": 1}]})") << "class 2: its name holds U+0000";
    // In a raw string the \n reaches the file as two characters. The file is therefore valid JSON,
    // and the line feed appears only once the name has been parsed.
    QTest::newRow("line break in a name")
        << QByteArray(R"({"classes": [{"name": "A"}, {"name": "Watch\nnow", "from": 1}]})") << "class 2: its name holds U+000A";
    // Trimming would remove these characters unnoticed, so the name has to be checked as it was
    // written. Both of them are listed in the message.
    QTest::newRow("line break at a name's end")
        << QByteArray(R"({"classes": [{"name": "A\r\n"}, {"name": "B", "from": 1}]})") << "class 1: its name holds U+000D, U+000A";
    // After U+202E text is drawn from right to left, so this name would read as "repair now" on
    // screen while its characters say something else.
    QTest::newRow("right-to-left override")
        << QByteArray(R"({"classes": [{"name": "A"}, {"name": "B", "from": 1}, {"name": "\u202ewon riaper", "from": 4}]})")
        << "class 3: its name holds U+202E";
    QTest::newRow("isolate")
        << QByteArray(R"({"classes": [{"name": "A"}, {"name": "B\u2067C", "from": 1}]})") << "U+2067";
    QTest::newRow("two classes of one name")
        << QByteArray(R"({"classes": [{"name": "Fine"}, {"name": "Hot", "from": 1}, {"name": "Hot", "from": 4}]})")
        << "class 3 (Hot) has the name of class 2";
    // Names are compared without surrounding blanks and without regard to case. The message shows
    // the name trimmed but in its own capitals.
    QTest::newRow("one name in other case")
        << QByteArray(R"({"classes": [{"name": "Fine"}, {"name": "Hot", "from": 1}, {"name": " HOT", "from": 4}]})")
        << "class 3 (HOT) has the name of class 2";
}

void TestFindings::badTables()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // Each row gets a file of its own, named after its tag with the blanks replaced.
    const QString path = dir.filePath(QStringLiteral("bad-%1.json").arg(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(writeFile(path, bytes));
    FindingCriteria criteria;
    QString error;
    // A fresh FindingCriteria already holds the built-in table. A failed load has to leave it
    // whole, which the count of 4 and the lookup at the end confirm.
    QVERIFY(!criteria.load(path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(reason), qPrintable(error));
    // The table in force stays the built-in one.
    QCOMPARE(criteria.count(), 4);
    QCOMPARE(criteria.name(criteria.classOf(4.0, 0)), QStringLiteral("Repair soon"));
}

// forUser must always return a usable table: a file it cannot accept costs a warning, not the
// classes.
void TestFindings::badUserFileFallsBack()
{
    const QString path = FindingCriteria::userPath();
    // Guards the writes below: if the changed environment had no effect, the test stops here
    // before it touches a real configuration.
    QVERIFY(path.startsWith(dir.path()));
    // Opening a file for writing does not create its directory.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(writeFile(path, "not a table"));
    // The expected message has to be announced before the call that prints it. The test also fails
    // if the warning does not come, so this line checks as well as silences.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Criteria table .*criteria.json refused")));
    const FindingCriteria criteria = FindingCriteria::forUser();
    QCOMPARE(criteria.count(), 4);

    // The message names the file and the class, and shows no control it refused.
    QVERIFY(writeFile(path, R"({"classes": [{"name": "A"}, {"name": "B\u202e", "from": 1}]})"));
    // The pattern is anchored at the start and spells the refused character out as U+202E, with
    // the plus escaped because it is an operator in a regular expression.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
        "^Criteria table .*/pyrelle/criteria.json refused, the built-in one is used: class 2: its name holds U\\+202E; ")));
    // Index 1 would be called B if any part of the refused table had been taken over.
    QCOMPARE(FindingCriteria::forUser().name(1), QStringLiteral("Watch"));
    // Leaves the configuration directory without a table, so that later lookups find the built-in
    // one.
    QVERIFY(QFile::remove(path));
}

void TestFindings::deltaAgainstReferenceAndAmbient_data()
{
    QTest::addColumn<bool>("withReference");
    QTest::addColumn<double>("ambientC");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("delta");   // of the shape at column 20 (16 °C)
    QTest::addColumn<QString>("className");
    // Reference at column 10 (8 °C): ΔT 8 K.
    QTest::newRow("reference, C") << true << std::nan("") << 0 << 8.0 << "Repair soon";
    // A difference is scaled but not shifted: 8 K is 8 · 1.8 = 14.4, still between the bounds 7.2
    // and 27.
    QTest::newRow("reference, F: 1.8x, no 32") << true << std::nan("") << 1 << 14.4 << "Repair soon";
    // The ambient of 0 °C would give 16 K and Repair now, so this row shows which of the two was
    // used.
    QTest::newRow("reference wins over ambient") << true << 0.0 << 0 << 8.0 << "Repair soon";
    QTest::newRow("ambient") << false << 14.0 << 0 << 2.0 << "Watch";
    QTest::newRow("ambient, F") << false << 14.0 << 1 << 3.6 << "Watch";
    // With nothing to compare against, the difference is NaN and the class name is empty.
    QTest::newRow("neither") << false << std::nan("") << 0 << std::nan("") << "";
}

void TestFindings::deltaAgainstReferenceAndAmbient()
{
    QFETCH(bool, withReference);
    QFETCH(double, ambientC);
    QFETCH(int, unit);
    QFETCH(double, delta);
    QFETCH(QString, className);
    const ImageFileData d = ramp();
    KeptPhoto photo;
    photo.ambientC = ambientC;
    photo.shapes = {dot(10, QStringLiteral("S1")), dot(20, QStringLiteral("S2"))};
    // The first dot stays in the photo either way; only the flag decides whether it serves as the
    // reference. Rows come back in the order of the shapes, so index 1 is the dot at column 20.
    photo.shapes[0].reference = withReference;
    const FindingCriteria criteria;
    const QVector<Findings::Row> rows = Findings::evaluate(&d, unit, photo, criteria);
    QCOMPARE(rows.size(), 2);
    if (std::isnan(delta)) {
        // NaN is not equal to itself, so it needs a test of its own and cannot go through the
        // tolerance below.
        QVERIFY(std::isnan(rows.at(1).delta));
    } else {
        QVERIFY2(std::fabs(rows.at(1).delta - delta) < 1e-9, qPrintable(QString::number(rows.at(1).delta)));
    }
    QCOMPARE(criteria.name(rows.at(1).classIndex), className);
    // The high is a temperature and not a difference, so here the 32 is added: 16 °C is 60.8 °F.
    QCOMPARE(rows.at(1).stats.high, unit == 0 ? 16.0 : 16.0 * 1.8 + 32);
    if (withReference)
        QVERIFY(std::isnan(rows.at(0).delta));   // the reference is not judged against itself
}

// A shape with its own parameters is measured with them, while the reference beside it keeps those
// of the photo.
void TestFindings::ownParametersRaiseTheHigh()
{
    const ImageFileData d = ramp();
    KeptPhoto photo;
    photo.shapes = {dot(10, QStringLiteral("S1")), dot(31, QStringLiteral("S2"))};
    photo.shapes[0].reference = true;
    photo.shapes[1].ownParameters = true;
    // A lower emissivity than the record's 0.95 means that less of the measured radiation came
    // from the object. With surroundings of 10 °C, colder than the reading, the corrected
    // temperature has to rise.
    photo.shapes[1].parameters.emissivity = 0.80;
    photo.shapes[1].parameters.reflectedC = 10.0;
    const QVector<Findings::Row> rows = Findings::evaluate(&d, 0, photo, FindingCriteria());
    const double expected = ObjectCorrection::correctedCelsius(24.8, 0.95, photo.shapes[1].parameters);
    // Makes sure the correction changes something; otherwise the comparison below would also hold
    // for a reading left uncorrected.
    QVERIFY(expected > 24.8);
    QCOMPARE(rows.at(1).stats.high, expected);
    QCOMPARE(rows.at(1).parameters.emissivity, 0.80);
    QCOMPARE(rows.at(0).stats.high, 8.0);   // the photo's parameters: as the camera said
    // deltaK is taken from the corrected high against the uncorrected 8 °C of the reference.
    QCOMPARE(rows.at(1).deltaK, expected - 8.0);
}

// Runs with a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestFindings)
#include "tst_findings.moc"
