/*
 * Reads the built PDF manual back as text and checks its page size, headings and page numbers,
 * then runs the tool that builds it with good and bad arguments. The text is extracted once,
 * before the tests, into a member that the heading and page tests share. External programs go
 * through one helper that returns their output and, if asked, their exit code. If pdftotext is
 * missing, the whole class is skipped, the tool test included. The paths come from macros that
 * must expand to string literals.
 */
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The user manual as built into the program folder, read back with poppler.
class tst_Manual : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layout();
    void firstHeading();
    void sections();
    void pageNumbers();
    void toolFailures_data();
    void toolFailures();

private:
    // An empty result can mean no output, a timeout or a program that did not start. exitCode is
    // -1 after a crash and is left untouched if the program did not finish.
    static QString run(const QString &program, const QStringList &args, int *exitCode = nullptr);
    // Filled by initTestCase and read-only from then on; pages are separated by form feeds.
    QString text;
};

QString tst_Manual::run(const QString &program, const QStringList &args, int *exitCode)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Turns off leak reports in the child, so that a leak in a sanitizer build does not change the
    // exit code being tested. It replaces any ASAN_OPTIONS already set.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(60000))
        return QString();
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

void tst_Manual::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY2(QFile::exists(QStringLiteral(PYRELLE_MANUAL_PDF)), PYRELLE_MANUAL_PDF);
    // The dash makes pdftotext write to standard output instead of a file beside the PDF.
    text = run(QStringLiteral("pdftotext"), {QStringLiteral(PYRELLE_MANUAL_PDF), QStringLiteral("-")});
    QVERIFY(!text.isEmpty());
}

void tst_Manual::layout()
{
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral(PYRELLE_MANUAL_PDF)});
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    // A line such as "Pages:   12" gives the capture "12".
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    QVERIFY(pages.hasMatch());
    QVERIFY(pages.captured(1).toInt() >= 3);
}

void tst_Manual::firstHeading()
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first().trimmed(), QStringLiteral("Pyrelle Software User Manual"));
}

// Every section is there, in order: text laid out but not drawn would be
// missing here.
void tst_Manual::sections()
{
    const QStringList headings = {
        QStringLiteral("1 Before you start"), QStringLiteral("2 Choosing where the photos are"),
        QStringLiteral("3 The Photos tab"), QStringLiteral("Photos of other cameras"),
        QStringLiteral("4 The Viewer tab"),
        QStringLiteral("The colour-range plate"), QStringLiteral("The viewer and its tools"),
        QStringLiteral("Reading the temperature under the cursor"), QStringLiteral("Building inspections"),
        QStringLiteral("5 The information panel"), QStringLiteral("6 Exporting a report"),
        QStringLiteral("7 Data out"), QStringLiteral("The command line"),
        QStringLiteral("Surveys with many photos"),
        QStringLiteral("8 Options and language"), QStringLiteral("9 Other help"),
        QStringLiteral("When something does not work")};
    // Each search starts behind the previous heading, so a heading that appears just earlier in
    // the text is not found. One of 20 characters found at 100 moves the start to 120.
    int from = 0;
    for (const QString &heading : headings) {
        const int at = text.indexOf(heading, from);
        QVERIFY2(at >= 0, qPrintable(heading));
        from = at + heading.size();
    }
    QVERIFY(text.contains(QStringLiteral("Install a PDF viewer")));
}

void tst_Manual::pageNumbers()
{
    // pdftotext ends each page with a form feed, so the split leaves an empty last part, which is
    // dropped.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY(pages.size() >= 3);
    for (int i = 0; i < pages.size(); ++i) {
        // On page 2 of 12 this matches "2 / 12" or "2/12". The word boundary in front keeps "12 /
        // 12" from passing for page 2.
        const QRegularExpression number(QStringLiteral("\\b%1\\s*/\\s*%2\\b").arg(i + 1).arg(pages.size()));
        QVERIFY2(pages.at(i).contains(number), qPrintable(QStringLiteral("page %1").arg(i + 1)));
    }
}

// The tool never leaves a broken manual behind: on failure the old file stays.
void tst_Manual::toolFailures_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("output"); // relative to a sandbox folder
    QTest::addColumn<int>("exitCode");

    QTest::newRow("good") << PYRELLE_MANUAL_SOURCE << "out.pdf" << 0;
    QTest::newRow("missing source") << "/nonexistent/manual.md" << "out.pdf" << 1;
    QTest::newRow("missing folder") << PYRELLE_MANUAL_SOURCE << "no/such/out.pdf" << 1;
}

void tst_Manual::toolFailures()
{
    QFETCH(QString, source);
    QFETCH(QString, output);
    QFETCH(int, exitCode);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString target = sandbox.filePath(output);
    QFile old(sandbox.filePath(QStringLiteral("out.pdf")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Known content in place beforehand shows whether a failed run truncated or replaced the file.
    old.write("old manual");
    old.close();

    // run() never stores -2 itself when the tool does not finish, so the compare below fails
    // instead of passing by chance.
    int code = -2;
    run(QStringLiteral(PYRELLE_MANUAL_TOOL), {source, target}, &code);
    QCOMPARE(code, exitCode);
    // The file checked is out.pdf in the sandbox even when the target lies in a missing folder:
    // that run must not touch it either.
    QFile result(sandbox.filePath(QStringLiteral("out.pdf")));
    QVERIFY(result.open(QIODevice::ReadOnly));
    if (exitCode == 0)
        QVERIFY(result.readAll().startsWith("%PDF-"));
    else
        QCOMPARE(result.readAll(), QByteArray("old manual"));
}

QTEST_MAIN(tst_Manual)
#include "tst_manual.moc"
