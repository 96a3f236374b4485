/*
 * Checks the bytes CsvWriter produces, first field by field and then as finished rows. Text goes
 * through quoted, numbers through formatNumber into a buffer the caller owns, and rows joins both
 * through the add methods and endRow. A separate table of values holds the number format to the
 * same rounding as QLocale and Rounding, so a CSV file and the tables on screen cannot disagree in
 * the last digit.
 */
#include <QtTest>

#include "csvwriter.h"
#include "rounding.h"

class TestCsvWriter : public QObject
{
    Q_OBJECT

private slots:
    void quoting_data();
    void quoting();
    void numbers_data();
    void numbers();
    void roundsAsTheShapeTable_data();
    void roundsAsTheShapeTable();
    void rows();
};

void TestCsvWriter::quoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");

    QTest::newRow("plain") << "S1" << QByteArray("S1");
    QTest::newRow("empty") << "" << QByteArray("");
    // A comma, a quote, a line feed or a carriage return puts the field in quotes; other text is
    // written bare.
    QTest::newRow("comma") << "roof, north" << QByteArray("\"roof, north\"");
    QTest::newRow("quotes") << "the \"hot\" pipe" << QByteArray("\"the \"\"hot\"\" pipe\"");
    // Four quotes: one opens the field, two stand for the single quote inside, one closes it.
    QTest::newRow("only a quote") << "\"" << QByteArray("\"\"\"\"");
    QTest::newRow("line feed") << "a\nb" << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << "a\rb" << QByteArray("\"a\rb\"");
    QTest::newRow("blank kept") << " S 2 " << QByteArray(" S 2 ");
    // Output is UTF-8, so the ü takes two bytes. The escape \xbc ends before the h, which is not a
    // hex digit; a letter from a to f there would be swallowed by it.
    QTest::newRow("umlaut") << QString::fromUtf8("Kühlung") << QByteArray("K\xc3\xbchlung");
    // Cells a spreadsheet would run as formulas are made text.
    QTest::newRow("equals") << "=1+2" << QByteArray("'=1+2");
    QTest::newRow("plus") << "+49 roof" << QByteArray("'+49 roof");
    QTest::newRow("minus") << "-5 pipe" << QByteArray("'-5 pipe");
    QTest::newRow("at") << "@SUM(A1)" << QByteArray("'@SUM(A1)");
    QTest::newRow("tab") << "\t=1" << QByteArray("'\t=1");
    // The apostrophe goes in before the quoting, so it ends up inside the quotes as the first
    // character of the cell.
    QTest::newRow("formula with a comma") << "=HYPERLINK(\"x\",1)" << QByteArray("\"'=HYPERLINK(\"\"x\"\",1)\"");
    // Only the first character decides; a minus further in is harmless and stays unmarked.
    QTest::newRow("sign inside is plain") << "S-1" << QByteArray("S-1");
}

void TestCsvWriter::quoting()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    QCOMPARE(CsvWriter::quoted(text), field);
}

void TestCsvWriter::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("two decimals") << 23.456 << 2 << QByteArray("23.46");
    QTest::newRow("whole number padded") << 50.0 << 2 << QByteArray("50.00");
    QTest::newRow("negative") << -15.04 << 1 << QByteArray("-15.0");
    // The value rounds to zero and a plain conversion would print -0.00. The next row still has a
    // digit left after rounding and keeps its sign.
    QTest::newRow("negative zero has no sign") << -0.004 << 2 << QByteArray("0.00");
    QTest::newRow("small negative rounds away") << -0.006 << 2 << QByteArray("-0.01");
    QTest::newRow("no decimals") << 76800.0 << 0 << QByteArray("76800");
    QTest::newRow("fahrenheit") << 122.0 << 1 << QByteArray("122.0");
    QTest::newRow("not a number") << std::nan("") << 2 << QByteArray();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 2 << QByteArray();
    // Finite, but with 301 digits before the point. It is written as no text at all, like NaN and
    // infinity, and is never cut short.
    QTest::newRow("absurdly large") << 1e300 << 2 << QByteArray();
}

void TestCsvWriter::roundsAsTheShapeTable_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    // Exactly halfway: away from zero, as the shape table shows it.
    QTest::newRow("21.25 to one place") << 21.25 << 1 << "21.3";
    QTest::newRow("-21.25 to one place") << -21.25 << 1 << "-21.3";
    QTest::newRow("0.125 to two places") << 0.125 << 2 << "0.13";
    // Tells this rounding from half to even, which would give 2.
    QTest::newRow("2.5 to none") << 2.5 << 0 << "3";
    QTest::newRow("-0.5 to none") << -0.5 << 0 << "-1";
    // Near halfway but below it in binary: down, whatever a product says.
    QTest::newRow("0.15 to one place") << 0.15 << 1 << "0.1";
    // Neither 0.15 nor 1.005 is exact in binary; both are stored slightly low. Yet 0.15 times 10
    // comes out as exactly 1.5, so rounding that product would wrongly give 0.2.
    QTest::newRow("1.005 to two places") << 1.005 << 2 << "1.00";
    // Unlike the two before it, 70.25 is exact in binary and so truly halfway: it goes up.
    QTest::newRow("fahrenheit 70.25") << 70.25 << 1 << "70.3";
    QTest::newRow("ordinary") << 21.24 << 1 << "21.2";
}

void TestCsvWriter::roundsAsTheShapeTable()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    // The shape table's formatting of the same value, and of the value
    // rounded first, which is what the tables and reports show.
    QCOMPARE(QLocale::c().toString(value, 'f', decimals), text);
    // Rounding first and then formatting must not move the last digit a second time.
    QCOMPARE(QLocale::c().toString(Rounding::toDecimals(value, decimals), 'f', decimals), text);
    // formatNumber returns the position after the last character it wrote, and the text is taken
    // by that length, not up to a terminator.
    char buffer[CsvWriter::MaxNumberLength];
    const char *end = CsvWriter::formatNumber(buffer, value, decimals);
    QCOMPARE(QString::fromLatin1(buffer, int(end - buffer)), text);
}

void TestCsvWriter::numbers()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QByteArray, text);
    char buffer[CsvWriter::MaxNumberLength];
    char *end = CsvWriter::formatNumber(buffer, value, decimals);
    // For a value that cannot be written the returned end equals the start of the buffer, which
    // gives an empty field.
    QCOMPARE(QByteArray(buffer, int(end - buffer)), text);
}

void TestCsvWriter::rows()
{
    CsvWriter csv;
    csv.addField(QStringLiteral("a,b"));
    csv.addNumber(1.25, 1);
    csv.addEmpty();
    csv.addField(QStringLiteral("C"));
    csv.endRow();
    // Commas go between fields and not after them, so a row of two empty fields is a single comma.
    // A new row must not begin with a separator left over from the row before.
    csv.addEmpty();
    csv.addEmpty();
    csv.endRow();
    // 1.25 is halfway: away from zero, as the shape table shows it.
    QCOMPARE(csv.data(), QByteArray("\"a,b\",1.3,,C\n,\n"));
}

QTEST_APPLESS_MAIN(TestCsvWriter)
#include "tst_csvwriter.moc"
