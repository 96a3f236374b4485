#include <QtTest>

#include "csvwriter.h"

class TestCsvWriter : public QObject
{
    Q_OBJECT

private slots:
    void quoting_data();
    void quoting();
    void numbers_data();
    void numbers();
    void rows();
};

void TestCsvWriter::quoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");

    QTest::newRow("plain") << "S1" << QByteArray("S1");
    QTest::newRow("empty") << "" << QByteArray("");
    QTest::newRow("comma") << "roof, north" << QByteArray("\"roof, north\"");
    QTest::newRow("quotes") << "the \"hot\" pipe" << QByteArray("\"the \"\"hot\"\" pipe\"");
    QTest::newRow("only a quote") << "\"" << QByteArray("\"\"\"\"");
    QTest::newRow("line feed") << "a\nb" << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << "a\rb" << QByteArray("\"a\rb\"");
    QTest::newRow("blank kept") << " S 2 " << QByteArray(" S 2 ");
    QTest::newRow("umlaut") << QString::fromUtf8("Kühlung") << QByteArray("K\xc3\xbchlung");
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
    QTest::newRow("negative zero has no sign") << -0.004 << 2 << QByteArray("0.00");
    QTest::newRow("small negative rounds away") << -0.006 << 2 << QByteArray("-0.01");
    QTest::newRow("no decimals") << 76800.0 << 0 << QByteArray("76800");
    QTest::newRow("fahrenheit") << 122.0 << 1 << QByteArray("122.0");
    QTest::newRow("not a number") << std::nan("") << 2 << QByteArray();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 2 << QByteArray();
    QTest::newRow("absurdly large") << 1e300 << 2 << QByteArray();
}

void TestCsvWriter::numbers()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QByteArray, text);
    char buffer[CsvWriter::MaxNumberLength];
    char *end = CsvWriter::formatNumber(buffer, value, decimals);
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
    csv.addEmpty();
    csv.addEmpty();
    csv.endRow();
    QCOMPARE(csv.data(), QByteArray("\"a,b\",1.2,,C\n,\n"));
}

QTEST_APPLESS_MAIN(TestCsvWriter)
#include "tst_csvwriter.moc"
