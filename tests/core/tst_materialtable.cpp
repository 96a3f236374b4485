/*
 * Checks the table of materials and their emissivities: the built-in entries, a user's JSON file
 * added behind them, and the refusal of a bad file as a whole. load() is tried on files in a
 * temporary directory, forUser() on the file at userPath(), which the last test removes, spoils
 * and mends in turn. The usual measure is count() against that of a fresh table: it grows by the
 * entries of a good file and stays put for a bad one.
 */
#include <QtTest>

#include "materialtable.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Creates the directory too, as the one for userPath() need not exist yet. The file closes on
// return, so a load that follows finds the whole content.
void writeFile(const QString &path, const QByteArray &content)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(content), qint64(content.size()));
}

} // namespace

class TestMaterialTable : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this first. Test mode has to be on before userPath() is asked for, because the
    // last test deletes and overwrites the file there.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void builtInTable();
    void userEntriesFollowTheBuiltIn();
    void badFilesAreRefused_data();
    void badFilesAreRefused();
    void badUserFileIsNamedAndTheBuiltInUsed();
};

void TestMaterialTable::builtInTable()
{
    const MaterialTable table;
    QVERIFY(table.count() >= 10);
    QSet<QString> names;
    for (int i = 0; i < table.count(); ++i) {
        const MaterialTable::Material &m = table.at(i);
        QVERIFY2(m.emissivity >= 0.01 && m.emissivity <= 1.0, qPrintable(m.name));
        names.insert(m.name);
    }
    // A set drops duplicates, so equal counts mean that no name occurs twice.
    QCOMPARE(names.size(), table.count());
    // The surfaces of a building and of its plant, matt and bright.
    for (const char *name : {"Brick, rough", "Concrete", "Plaster", "Window glass", "PVC", "Roofing felt",
                             "Aluminium, polished"})
        QVERIFY2(names.contains(QString::fromLatin1(name)), name);
}

void TestMaterialTable::userEntriesFollowTheBuiltIn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("materials.json"));
    writeFile(path, R"({"materials": [{"name": "  Klinker, glasiert ", "emissivity": 0.75},
                                      {"name": "Blech, verzinkt", "emissivity": 0.28}]})");
    MaterialTable table;
    // The count before loading is also the index of the first user entry.
    const int builtIn = table.count();
    QString error;
    QVERIFY2(table.load(path, &error), qPrintable(error));
    QCOMPARE(table.count(), builtIn + 2);
    // Blanks around a name are trimmed, the comma inside it stays.
    QCOMPARE(table.at(builtIn).name, QStringLiteral("Klinker, glasiert"));
    QCOMPARE(table.at(builtIn).emissivity, 0.75);
    QCOMPARE(table.at(builtIn + 1).emissivity, 0.28);
}

void TestMaterialTable::badFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QByteArray many = "{\"materials\": [";
    // Runs up to MaxEntries inclusive, which makes one entry too many. The entries are valid in
    // themselves, so their number is the one reason to refuse them.
    for (int i = 0; i <= MaterialTable::MaxEntries; ++i)
        many += QByteArray(i ? "," : "") + "{\"name\": \"m" + QByteArray::number(i) + "\", \"emissivity\": 0.9}";
    many += "]}";
    // No wording is expected here: some error text is enough.
    QTest::newRow("not JSON") << QByteArray("materials: brick 0.93") << QString();
    QTest::newRow("no list") << QByteArray(R"({"materials": 5})") << "\"materials\"";
    QTest::newRow("name missing") << QByteArray(R"({"materials": [{"emissivity": 0.9}]})") << "material 1";
    QTest::newRow("name empty") << QByteArray(R"({"materials": [{"name": " ", "emissivity": 0.9}]})") << "material 1";
    // The message counts entries from 1 and adds the name. The first entry is good, so this row
    // also shows that load() keeps nothing from a file that fails further down.
    QTest::newRow("emissivity 0") << QByteArray(R"({"materials": [{"name": "a", "emissivity": 0.9},
                                                                   {"name": "b", "emissivity": 0}]})")
                                  << "material 2 (b)";
    QTest::newRow("emissivity above 1") << QByteArray(R"({"materials": [{"name": "a", "emissivity": 1.5}]})")
                                        << "material 1 (a)";
    // A number written as a string is refused, not converted.
    QTest::newRow("emissivity a text") << QByteArray(R"({"materials": [{"name": "a", "emissivity": "0.9"}]})")
                                       << "emissivity";
    QTest::newRow("too many") << many << "more than";
}

void TestMaterialTable::badFilesAreRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("materials.json"));
    writeFile(path, content);
    MaterialTable table;
    const int builtIn = table.count();
    QString error;
    QVERIFY(!table.load(path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(table.count(), builtIn);   // not a single entry of a bad file
}

void TestMaterialTable::badUserFileIsNamedAndTheBuiltInUsed()
{
    const QString path = MaterialTable::userPath();
    QVERIFY(path.endsWith(QLatin1String("/pyrelle/materials.json")));
    // A file left by an earlier run has to go first. remove() also returns false when there was
    // none, which the second half accepts.
    QVERIFY(QFile::remove(path) || !QFile::exists(path));
    QString problem;
    // Having no file is a normal case: the built-in table, and no problem reported.
    QCOMPARE(MaterialTable::forUser(&problem).count(), MaterialTable().count());
    QVERIFY(problem.isEmpty());

    writeFile(path, R"({"materials": [{"name": "a", "emissivity": 2}]})");
    // Has to be set before the call that logs the warning. It also makes the test fail if the
    // warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Materials table .*materials.json refused")));
    QCOMPARE(MaterialTable::forUser(&problem).count(), MaterialTable().count());
    QVERIFY2(problem.contains(path), qPrintable(problem));

    // The same path with a valid emissivity: forUser() reads the file afresh and the entry counts.
    writeFile(path, R"({"materials": [{"name": "a", "emissivity": 0.5}]})");
    QCOMPARE(MaterialTable::forUser().count(), MaterialTable().count() + 1);
    QVERIFY(QFile::remove(path));
}

QTEST_GUILESS_MAIN(TestMaterialTable)
#include "tst_materialtable.moc"
