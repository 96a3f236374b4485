/*
 * Checks how ShapeStore keeps what belongs to a photo in one JSON file, named by the SHA-256 of
 * the photo's bytes. The tests write through setShapes() or setPhoto() and read back, often
 * through a second store on the same folder, so that the answer comes from the disk. Others place
 * hand-made files there and check what is still read, what is warned of and what a later save does
 * to the file. Three rules run through them: a file carries the lowest version that covers its
 * content, a photo with nothing of its own has no file, and a damaged file is kept aside before it
 * is replaced.
 */
#include <QtTest>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "shapestore.h"
#include "testutils.h"

Q_DECLARE_METATYPE(QVector<KeptShape>)

namespace {

// The length is given by hand: 20 characters of text and 3 bytes after them. It has to follow
// every change of the text, or the terminating zero or bytes behind it would join the key.
const QByteArray PhotoBytes("BM fake photo bytes \x01\x02\x03", 23);

// Everything else stays at its default, so these shapes have no parameters of their own, no
// comment and no reference mark.
KeptShape kept(ShapeKind kind, QPoint start, QPoint end, const QString &name)
{
    KeptShape s;
    s.kind = kind;
    s.start = start;
    s.end = end;
    s.name = name;
    return s;
}

// One shape of each kind, with the rectangle, line and circle dragged backwards, and a gap in the
// names that must survive. The dot's end equals its start because the store reads it back that
// way; any other end would break the comparisons.
QVector<KeptShape> sample()
{
    return {kept(ShapeKind::Rectangle, {14, 12}, {13, 11}, "S1"),
            kept(ShapeKind::Dot, {3, 4}, {3, 4}, "S2"),
            kept(ShapeKind::Line, {30, 2}, {1, 20}, "S3"),
            kept(ShapeKind::Circle, {10, 10}, {7, 6}, "S7")};
}

// The checks return from this helper only. A failed write marks the test as failed, but the
// calling test runs on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(content), qint64(content.size()));
}

// Gives -1 for a file that cannot be opened, is not JSON or has no whole number as version, so a
// comparison with 1, 2 or 3 fails for each of these.
int readVersion(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("version")).toInt(-1);
}

} // namespace

class TestShapeStore : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the others, so the data home is set before a store asks for
    // its default folder.
    void initTestCase() { TestUtils::useOwnDataHome(); }

    void keyIsTheSha256OfTheBytes()
    {
        const QByteArray key = ShapeStore::keyOf(PhotoBytes);
        QCOMPARE(key, QCryptographicHash::hash(PhotoBytes, QCryptographicHash::Sha256).toHex());
        // 32 bytes of hash, two hexadecimal digits each.
        QCOMPARE(key.size(), 64);
        QTemporaryDir dir;
        const QString path = dir.filePath("IR_0001.bmp");
        writeFile(path, PhotoBytes);
        QCOMPARE(ShapeStore::keyOfFile(path), key);
        // An unreadable file has an empty key, and the store refuses such a key when writing.
        QVERIFY(ShapeStore::keyOfFile(dir.filePath("missing.bmp")).isEmpty());
        // One added byte is enough for a different key, so an edited photo no longer finds the
        // shapes kept for the old one.
        QVERIFY(ShapeStore::keyOf(PhotoBytes + 'x') != key);
    }

    void defaultFolderIsTheUsersDataFolder()
    {
        // Test mode: never the user's real folder.
        const QString folder = ShapeStore::defaultFolder();
        QVERIFY(folder.endsWith(QLatin1String("/pyrelle/measurements")));
        // Checks against the location in force during the test, so no path is written down here.
        QVERIFY(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
        QCOMPARE(ShapeStore().folder(), folder);
    }

    void keepsShapesInOrderAndForgetsThem()
    {
        QTemporaryDir dir;
        // The folder m does not exist yet: reading from it must give an empty list, and the first
        // save has to create it.
        ShapeStore store(dir.filePath("m"));
        const QByteArray a = ShapeStore::keyOf(PhotoBytes);
        const QByteArray b = ShapeStore::keyOf("another photo");
        QVERIFY(store.shapes(a).isEmpty());
        QVERIFY(store.setShapes(a, sample()));
        QVERIFY(store.setShapes(b, {sample().at(1)}));
        QCOMPARE(store.shapes(a), sample());
        // A new store has nothing in memory, so this proves that the shapes were written to the
        // disk.
        QCOMPARE(ShapeStore(dir.filePath("m")).shapes(b), QVector<KeptShape>{sample().at(1)});
        QVERIFY(QFile::exists(dir.filePath("m/" + QString::fromLatin1(a) + ".json")));

        // An empty list forgets the photo: its file goes, the others stay.
        QVERIFY(store.setShapes(a, {}));
        QVERIFY(store.shapes(a).isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("m/" + QString::fromLatin1(a) + ".json")));
        QCOMPARE(store.shapes(b).size(), 1);
    }

    void aThousandShapes()
    {
        QTemporaryDir dir;
        ShapeStore store(dir.path());
        QVector<KeptShape> many;
        // The cast relies on ShapeKind having its four kinds at 0 to 3. Shape 5, for example, runs
        // from (5, 5) to (35 % 32, 25 % 24) = (3, 1), so starts and ends differ and a mix-up would
        // show.
        for (int i = 0; i < 1000; ++i)
            many.append(kept(ShapeKind(i % 4), {i % 32, i % 24}, {(i * 7) % 32, (i * 5) % 24},
                             QStringLiteral("S%1").arg(i + 1)));
        const QByteArray key = ShapeStore::keyOf(PhotoBytes);
        QVERIFY(store.setShapes(key, many));
        const QVector<KeptShape> back = store.shapes(key);
        QCOMPARE(back.size(), 1000);
        // A dot's end is its start, whatever was given.
        for (int i = 0; i < 1000; ++i) {
            KeptShape want = many.at(i);
            if (want.kind == ShapeKind::Dot)
                want.end = want.start;
            QCOMPARE(back.at(i), want);
        }
    }

    void keepsParametersReferenceAndComment()
    {
        QTemporaryDir dir;
        ShapeStore store(dir.path());
        const QByteArray key = ShapeStore::keyOf(PhotoBytes);
        KeptPhoto photo;
        photo.ownParameters = true;
        photo.parameters.emissivity = 0.9;
        photo.parameters.reflectedC = -12.5;
        photo.ambientC = 21.5;
        photo.shapes = sample();
        // This shape gets values other than the photo's, so a store that mixed up the two records
        // would fail the comparison.
        photo.shapes[0].ownParameters = true;
        photo.shapes[0].parameters.emissivity = 0.8;
        photo.shapes[0].parameters.reflectedC = 25.0;
        // A radiometric photo's atmosphere, for the photo and for a shape.
        photo.parameters.distanceM = 35.5;
        photo.parameters.atmosphericC = -4.25;
        photo.parameters.humidity = 82.0;
        photo.shapes[0].parameters.humidity = 10.0;
        // An IR window in front of the lens.
        photo.parameters.windowC = 35.25;
        photo.parameters.windowTransmission = 0.72;
        photo.shapes[0].parameters.windowTransmission = 0.5;
        photo.shapes[1].reference = true;
        // Umlauts, quotes and a line break in one text: each has to come through the encoding and
        // the escaping of JSON unchanged.
        photo.shapes[2].comment = QStringLiteral("Klemme L2 überhitzt, \"lose\"\nzweite Zeile");
        // Exactly the longest comment allowed, which must not be cut.
        photo.shapes[3].comment = QString(KeptShape::MaxComment, QLatin1Char('x'));
        QVERIFY(store.setPhoto(key, photo));
        QCOMPARE(ShapeStore(dir.path()).photo(key), photo);

        // Keeping shapes alone leaves the photo's own values as they are.
        QVERIFY(store.setShapes(key, {sample().at(0)}));
        const KeptPhoto back = store.photo(key);
        QVERIFY(back.ownParameters);
        QCOMPARE(back.parameters.emissivity, 0.9);
        QCOMPARE(back.parameters.distanceM, 35.5);
        QCOMPARE(back.parameters.atmosphericC, -4.25);
        QCOMPARE(back.parameters.humidity, 82.0);
        QCOMPARE(back.parameters.windowC, 35.25);
        QCOMPARE(back.parameters.windowTransmission, 0.72);
        QCOMPARE(back.ambientC, 21.5);
        QCOMPARE(back.shapes, QVector<KeptShape>{sample().at(0)});

        // Without shapes the photo's parameters are still kept; with nothing
        // of its own the photo is forgotten.
        QVERIFY(store.setShapes(key, {}));
        // The parameters alone are reason enough to keep the file, although the list of shapes is
        // now empty.
        QVERIFY(store.photo(key).ownParameters);
        QVERIFY(store.setPhoto(key, KeptPhoto()));
        QVERIFY(!QFile::exists(dir.filePath(QString::fromLatin1(key) + ".json")));
    }

    void keepsConditions_data()
    {
        QTest::addColumn<double>("indoor");
        QTest::addColumn<double>("humidity");
        QTest::addColumn<double>("outdoor");
        QTest::addColumn<bool>("withShapes");
        // NaN stands for a value that was not given. NaN is never equal to itself, so the
        // comparison of photos below has to count two absent values as equal.
        const double nan = std::nan("");
        QTest::newRow("all three, with shapes") << 20.5 << 55.0 << -7.25 << true;
        // No shapes and no parameters: the conditions alone must keep the file.
        QTest::newRow("all three, no shapes: still kept") << 20.5 << 55.0 << -7.25 << false;
        QTest::newRow("indoor air only") << 18.0 << 80.0 << nan << false;
        QTest::newRow("outdoor only") << nan << nan << -20.0 << true;
        // 100 % is still within the range; 0 and 140 are outside it, as badConditionsAreLeftOut
        // shows.
        QTest::newRow("saturated and bitter cold") << -45.0 << 100.0 << -60.0 << true;
    }

    void keepsConditions()
    {
        QFETCH(double, indoor);
        QFETCH(double, humidity);
        QFETCH(double, outdoor);
        QFETCH(bool, withShapes);
        QTemporaryDir dir;
        ShapeStore store(dir.path());
        const QByteArray key = ShapeStore::keyOf(PhotoBytes);
        KeptPhoto photo;
        photo.conditions.indoorC = indoor;
        photo.conditions.indoorHumidity = humidity;
        photo.conditions.outdoorC = outdoor;
        if (withShapes)
            photo.shapes = sample();
        QVERIFY(store.setPhoto(key, photo));
        QCOMPARE(ShapeStore(dir.path()).photo(key), photo);
        // Conditions raise the file to version 2, even when only one of the three values is given.
        QCOMPARE(readVersion(dir.filePath(QString::fromLatin1(key) + ".json")), 2);

        // Keeping shapes alone leaves the conditions as they are.
        QVERIFY(store.setShapes(key, {sample().at(1)}));
        // setShapes() has to carry over what it was not given, so it cannot simply write a new
        // file from the shapes.
        QCOMPARE(store.photo(key).conditions, photo.conditions);
        // Without conditions the file is the one an older program reads.
        photo.conditions = Conditions();
        // The rows without shapes would otherwise leave nothing to keep; the file would go and its
        // version would read as -1.
        photo.shapes = sample();
        QVERIFY(store.setPhoto(key, photo));
        QCOMPARE(readVersion(dir.filePath(QString::fromLatin1(key) + ".json")), 1);
        QCOMPARE(store.photo(key), photo);
    }

    // The highest need decides the version: notes ask for 3, conditions for 2, shapes alone for 1.
    // With notes and conditions it is therefore 3, not a number of their own.
    void keepsNotesAtTheirOwnVersionOnly_data()
    {
        QTest::addColumn<bool>("withNotes");
        QTest::addColumn<bool>("withConditions");
        QTest::addColumn<int>("version");
        QTest::newRow("shapes only: as an older program reads it") << false << false << 1;
        QTest::newRow("conditions, no notes") << false << true << 2;
        QTest::newRow("notes") << true << false << 3;
        QTest::newRow("notes and conditions") << true << true << 3;
    }

    void keepsNotesAtTheirOwnVersionOnly()
    {
        QFETCH(bool, withNotes);
        QFETCH(bool, withConditions);
        QFETCH(int, version);
        QTemporaryDir dir;
        ShapeStore store(dir.path());
        const QByteArray key = ShapeStore::keyOf(PhotoBytes);
        const QString path = dir.filePath(QString::fromLatin1(key) + ".json");
        KeptPhoto photo;
        photo.shapes = sample();
        if (withConditions)
            photo.conditions.indoorC = 21.0;
        if (withNotes) {
            // The first text tests quotes and letters beyond ASCII, the second the longest text
            // allowed. The second note also spans the picture from its first pixel to the last of
            // a 32 x 24 one.
            photo.notes = {{{3, 4}, {12, 1}, QStringLiteral("Feuchte Ecke \"hinten\", 2 × prüfen")},
                           {{0, 0}, {31, 23}, QString(KeptNote::MaxText, QLatin1Char('x'))}};
        }
        QVERIFY(store.setPhoto(key, photo));
        QCOMPARE(readVersion(path), version);
        QCOMPARE(ShapeStore(dir.path()).photo(key), photo);
        // A file the store wrote itself must never count as damaged, or each save would put
        // another copy aside.
        QCOMPARE(store.read(key).state, ShapeStore::FileState::Whole);

        // New shapes leave the notes as they are.
        QVERIFY(store.setShapes(key, {sample().at(2)}));
        QCOMPARE(store.photo(key).notes, photo.notes);
        // The version depends on what the file holds after the save, not on what the call passed,
        // so new shapes do not lower it.
        QCOMPARE(readVersion(path), version);

        // Notes alone keep the photo's file; without them it goes.
        photo.shapes.clear();
        photo.conditions = Conditions();
        // setPhoto() replaces the whole record, so clearing shapes and conditions in the local
        // copy is enough to drop them from the file.
        QVERIFY(store.setPhoto(key, photo));
        QCOMPARE(QFile::exists(path), withNotes);
    }

    void keepsTheVisualAlignment()
    {
        QTemporaryDir dir;
        ShapeStore store(dir.path());
        const QByteArray key = ShapeStore::keyOf(PhotoBytes);
        const QString file = dir.filePath(QString::fromLatin1(key) + ".json");
        // An alignment alone is something of the photo's own: it is kept.
        KeptPhoto photo;
        // The flag says that the alignment is the photo's own; the numbers count only while it is
        // set.
        photo.ownAlignment = true;
        photo.alignment.real2IR = 1.2345;
        photo.alignment.offsetX = -17;
        photo.alignment.offsetY = 40;
        QVERIFY(store.setPhoto(key, photo));
        QCOMPARE(readVersion(file), 3);
        KeptPhoto back = ShapeStore(dir.path()).photo(key);
        QCOMPARE(back, photo);
        // The test sets only ownAlignment by hand, but whoever uses the alignment after reading
        // must find present set as well.
        QVERIFY(back.alignment.present);
        QCOMPARE(back.alignment.real2IR, 1.2345);

        // With conditions and shapes as well; keeping shapes leaves the alignment.
        photo.conditions.indoorC = 20;
        QVERIFY(store.setPhoto(key, photo));
        // Conditions alone would give 2, but the alignment needs 3 and the higher one wins.
        QCOMPARE(readVersion(file), 3);
        QVERIFY(store.setShapes(key, sample()));
        back = store.photo(key);
        QVERIFY(back.ownAlignment);
        QCOMPARE(back.alignment.offsetX, -17);
        QCOMPARE(back.shapes, sample());

        // Without it the file is again the one an older program reads.
        photo.ownAlignment = false;
        QVERIFY(store.setPhoto(key, photo));
        QCOMPARE(readVersion(file), 2);
        photo.conditions = Conditions();
        photo.shapes = sample();
        QVERIFY(store.setPhoto(key, photo));
        QCOMPARE(readVersion(file), 1);
        QVERIFY(!store.photo(key).ownAlignment);
        // Now there is neither a shape, a condition nor an alignment of its own, so saving removes
        // the file.
        photo.shapes.clear();
        QVERIFY(store.setPhoto(key, photo));
        QVERIFY(!QFile::exists(file));
    }

    void badAlignmentIsLeftOut_data()
    {
        QTest::addColumn<QByteArray>("alignment");
        // The explicit QByteArray matters: Qt Test turns a bare literal into a QString, which does
        // not match the type of this column.
        QTest::newRow("ratio 0") << QByteArray("{\"real2IR\":0,\"offsetX\":1,\"offsetY\":2}");
        QTest::newRow("ratio beyond 100") << QByteArray("{\"real2IR\":250,\"offsetX\":1,\"offsetY\":2}");
        QTest::newRow("ratio a string") << QByteArray("{\"real2IR\":\"1.2\",\"offsetX\":1,\"offsetY\":2}");
        // Offsets are whole numbers. A fraction is refused rather than rounded, and 1e300 in the
        // next row would not fit an int.
        QTest::newRow("offset a fraction") << QByteArray("{\"real2IR\":1.2,\"offsetX\":1.5,\"offsetY\":2}");
        QTest::newRow("offset far out") << QByteArray("{\"real2IR\":1.2,\"offsetX\":1e300,\"offsetY\":2}");
        // One missing part spoils the whole alignment; the ratio is not used without both offsets.
        QTest::newRow("offset missing") << QByteArray("{\"real2IR\":1.2,\"offsetX\":1}");
        QTest::newRow("a list") << QByteArray("[1.2,1,2]");
    }

    void badAlignmentIsLeftOut()
    {
        QFETCH(QByteArray, alignment);
        QTemporaryDir dir;
        ShapeStore store(dir.path());
        const QByteArray key = ShapeStore::keyOf(PhotoBytes);
        // Written by hand, because the store would not produce such values itself.
        writeFile(dir.filePath(QString::fromLatin1(key) + ".json"),
                  "{\"version\":3,\"photo\":\"" + key + "\",\"visualAlignment\":" + alignment + ",\"shapes\":["
                  "{\"kind\":\"Rectangle\",\"name\":\"S1\",\"start\":[1,2],\"end\":[3,4]}]}");
        // Has to be set before the read. Qt Test also fails the test if the message never comes,
        // so this checks the warning as well as hiding it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes, .*alignment is not good"));
        const KeptPhoto photo = store.photo(key);
        QCOMPARE(photo.shapes.size(), 1);   // the shapes are not lost over it
        QVERIFY(!photo.ownAlignment);       // the photo follows its file's record
        const ShapeStore::Reading reading = store.read(key);
        // Read in part counts as damaged, even though the shape came through, so that the next
        // save does not silently drop the rest.
        QCOMPARE(reading.state, ShapeStore::FileState::Damaged);
        QVERIFY(reading.reason.contains(QStringLiteral("alignment")));
    }

    void badNotesAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("notes");
        QTest::addColumn<QStringList>("texts");   // the notes still read
        QTest::addColumn<bool>("damaged");

        // Put before or after each bad note below, to show that reading goes on past a bad one and
        // keeps what came before it.
        const QByteArray good = "{\"tip\":[1,2],\"tail\":[9,3],\"text\":\"Riss\"}";
        QTest::newRow("good") << "[" + good + "]" << QStringList{"Riss"} << false;
        // 50 characters too many are cut off and the note stays. This is not damage, so no copy is
        // put aside for it.
        QTest::newRow("text too long: cut")
            << "[{\"tip\":[1,2],\"tail\":[9,3],\"text\":\"" + QByteArray(KeptNote::MaxText + 50, 'y') + "\"}]"
            << QStringList{QString(KeptNote::MaxText, QLatin1Char('y'))} << false;
        QTest::newRow("no tip") << "[{\"tail\":[9,3],\"text\":\"a\"}," + good + "]" << QStringList{"Riss"} << true;
        QTest::newRow("tip a string") << "[{\"tip\":\"1,2\",\"tail\":[9,3],\"text\":\"a\"}," + good + "]"
                                      << QStringList{"Riss"} << true;
        QTest::newRow("fractional tail") << "[" + good + ",{\"tip\":[1,2],\"tail\":[9.5,3],\"text\":\"a\"}]"
                                         << QStringList{"Riss"} << true;
        QTest::newRow("huge tail") << "[" + good + ",{\"tip\":[1,2],\"tail\":[1e300,3],\"text\":\"a\"}]"
                                   << QStringList{"Riss"} << true;
        QTest::newRow("text a number") << "[{\"tip\":[1,2],\"tail\":[9,3],\"text\":7}," + good + "]"
                                       << QStringList{"Riss"} << true;
        // A note of blanks only is refused like one without a usable text.
        QTest::newRow("text blank") << "[{\"tip\":[1,2],\"tail\":[9,3],\"text\":\"  \"}," + good + "]"
                                    << QStringList{"Riss"} << true;
        QTest::newRow("note not an object") << "[7," + good + "]" << QStringList{"Riss"} << true;
        // Here no single note can be saved, so the list stays empty; the shape in the same file is
        // still read.
        QTest::newRow("notes not a list") << QByteArray("{\"a\":1}") << QStringList() << true;
    }

    void badNotesAreSkipped()
    {
        QFETCH(QByteArray, notes);
        QFETCH(QStringList, texts);
        QFETCH(bool, damaged);
        QTemporaryDir dir;
        ShapeStore store(dir.path());
        const QByteArray key = ShapeStore::keyOf(PhotoBytes);
        writeFile(dir.filePath(QString::fromLatin1(key) + ".json"),
                  "{\"version\":3,\"photo\":\"" + key + "\",\"shapes\":[{\"kind\":\"Dot\",\"name\":\"S1\","
                  "\"start\":[3,4],\"end\":[3,4]}],\"notes\":" + notes + "}");
        const ShapeStore::Reading r = store.read(key);
        QCOMPARE(r.state, damaged ? ShapeStore::FileState::Damaged : ShapeStore::FileState::Whole);
        // The reason has to name the notes exactly when they were at fault, so it must not mention
        // them for a good file.
        QCOMPARE(r.reason.contains("note"), damaged);
        // The shapes and the good notes are read all the same.
        QCOMPARE(r.photo.shapes.size(), 1);
        QStringList read;
        for (const KeptNote &n : r.photo.notes)
            read.append(n.text);
        QCOMPARE(read, texts);
        // The points are checked for the good note only, to make sure that its own were read and
        // not those of a skipped neighbour.
        if (!texts.isEmpty() && texts.first() == "Riss") {
            QCOMPARE(r.photo.notes.first().tip, QPoint(1, 2));
            QCOMPARE(r.photo.notes.first().tail, QPoint(9, 3));
        }
        // A damaged file is kept aside before the first change; what was read takes its place.
        if (damaged) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes not read whole"));
            // The shapes are emptied, but the notes read from the damaged file have to be carried
            // into the new one.
            QVERIFY(store.setShapes(key, {}));
            QCOMPARE(store.read(key).photo.notes, r.photo.notes);
            // The new file holds only what was good, so it reads as whole. For "notes not a list"
            // nothing is left once the shapes are gone, so no file is written and the state is
            // Absent.
            QCOMPARE(store.read(key).state, r.photo.notes.isEmpty() ? ShapeStore::FileState::Absent
                                                                    : ShapeStore::FileState::Whole);
        }
    }

    void readsAFileOfTheFirstVersion()
    {
        // As the program wrote it before photos had conditions.
        QTemporaryDir dir;
        ShapeStore store(dir.path());
        const QByteArray key = ShapeStore::keyOf(PhotoBytes);
        writeFile(dir.filePath(QString::fromLatin1(key) + ".json"),
                  "{\"version\":1,\"photo\":\"" + key + "\",\"parameters\":{\"emissivity\":0.9,\"reflected\":25},"
                  "\"ambient\":21.5,\"shapes\":[{\"kind\":\"Dot\",\"name\":\"S2\",\"start\":[3,4],\"end\":[3,4],"
                  "\"comment\":\"Riss\"}]}");
        const KeptPhoto photo = store.photo(key);
        QVERIFY(photo.ownParameters);
        QCOMPARE(photo.parameters.emissivity, 0.9);
        QCOMPARE(photo.ambientC, 21.5);
        // Fields the first version did not know are simply absent: they read as empty and are no
        // damage.
        QVERIFY(photo.conditions.isEmpty());
        QCOMPARE(photo.shapes.size(), 1);
        QCOMPARE(photo.shapes.at(0).comment, QStringLiteral("Riss"));
    }

    void badConditionsAreLeftOut_data()
    {
        // Each condition is judged by itself. With a humidity of 140 the indoor 20 still counts,
        // unlike the parameters, where one bad value drops the whole group.
        QTest::addColumn<QByteArray>("conditions");
        QTest::addColumn<double>("indoor");      // what is still read
        QTest::addColumn<double>("humidity");
        QTest::addColumn<double>("outdoor");
        const double nan = std::nan("");
        QTest::newRow("humidity 0 %") << QByteArray("{\"indoor\":20,\"indoorHumidity\":0,\"outdoor\":-5}")
                                      << 20.0 << nan << -5.0;
        QTest::newRow("humidity over 100 %") << QByteArray("{\"indoor\":20,\"indoorHumidity\":140}")
                                             << 20.0 << nan << nan;
        QTest::newRow("indoor a string") << QByteArray("{\"indoor\":\"warm\",\"indoorHumidity\":50}")
                                         << nan << 50.0 << nan;
        // -100 is refused, while the -60 in keepsConditions is accepted. The bad value comes first
        // here, and the one after it is still read.
        QTest::newRow("outdoor beyond its limits") << QByteArray("{\"outdoor\":-100,\"indoor\":21}")
                                                   << 21.0 << nan << nan;
        // Without an object there are no names to look up, so all three values are missing.
        QTest::newRow("conditions a list") << QByteArray("[20,50,0]") << nan << nan << nan;
    }

    void badConditionsAreLeftOut()
    {
        QFETCH(QByteArray, conditions);
        QFETCH(double, indoor);
        QFETCH(double, humidity);
        QFETCH(double, outdoor);
        QTemporaryDir dir;
        ShapeStore store(dir.path());
        const QByteArray key = ShapeStore::keyOf(PhotoBytes);
        writeFile(dir.filePath(QString::fromLatin1(key) + ".json"),
                  "{\"version\":2,\"photo\":\"" + key + "\",\"conditions\":" + conditions + ",\"shapes\":["
                  "{\"kind\":\"Rectangle\",\"name\":\"S1\",\"start\":[1,2],\"end\":[3,4]}]}");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes, .*conditions are not good"));
        const KeptPhoto photo = store.photo(key);
        QCOMPARE(photo.shapes.size(), 1);   // the shapes are not lost over it
        // Read in part: a save keeps the file aside first.
        QCOMPARE(store.read(key).state, ShapeStore::FileState::Damaged);
        // Built from the row with NaN for each value that was dropped, so this also checks that no
        // bad value was pulled to its nearest limit.
        Conditions expected;
        expected.indoorC = indoor;
        expected.indoorHumidity = humidity;
        expected.outdoorC = outdoor;
        QCOMPARE(photo.conditions, expected);
    }

    void badParametersFollowThePhoto_data()
    {
        // Both columns hold raw JSON that starts with a comma, so it can follow the field before
        // it and an empty one leaves the file valid.
        QTest::addColumn<QByteArray>("shapeFields");
        QTest::addColumn<QByteArray>("photoFields");
        QTest::addColumn<bool>("shapeOwn");
        QTest::addColumn<bool>("photoOwn");
        QTest::addColumn<bool>("warns");
        // Missing parameters are the normal case and bring no warning: the shape follows the
        // photo.
        QTest::newRow("file of before: no parameters") << QByteArray() << QByteArray() << false << false << false;
        QTest::newRow("good ones") << QByteArray(",\"parameters\":{\"emissivity\":0.5,\"reflected\":30}")
                                   << QByteArray(",\"parameters\":{\"emissivity\":0.7,\"reflected\":20}")
                                   << true << true << false;
        // Emissivity has to be above 0 and at most 1; 0 and 1.5 are refused. The reflected
        // temperature of 30 is good, but is dropped along with it.
        QTest::newRow("emissivity 0") << QByteArray(",\"parameters\":{\"emissivity\":0,\"reflected\":30}")
                                      << QByteArray() << false << false << true;
        QTest::newRow("emissivity 1.5") << QByteArray(",\"parameters\":{\"emissivity\":1.5,\"reflected\":30}")
                                        << QByteArray() << false << false << true;
        QTest::newRow("reflected a string") << QByteArray(",\"parameters\":{\"emissivity\":0.5,\"reflected\":\"hot\"}")
                                            << QByteArray() << false << false << true;
        QTest::newRow("reflected below -100") << QByteArray(",\"parameters\":{\"emissivity\":0.5,\"reflected\":-300}")
                                              << QByteArray() << false << false << true;
        // Humidity, distance and air temperature are optional one by one; a group that has just
        // some of them is still good.
        QTest::newRow("atmosphere kept") << QByteArray(",\"parameters\":{\"emissivity\":0.5,\"reflected\":30,\"humidity\":40}")
                                         << QByteArray(",\"parameters\":{\"emissivity\":0.7,\"reflected\":20,"
                                                       "\"distance\":12,\"atmosphere\":31.5}")
                                         << true << true << false;
        // An optional field that is present must be good: 140 % drops the emissivity and the
        // reflected temperature with it.
        QTest::newRow("humidity over 100") << QByteArray(",\"parameters\":{\"emissivity\":0.5,\"reflected\":30,\"humidity\":140}")
                                           << QByteArray() << false << false << true;
        QTest::newRow("negative distance") << QByteArray()
                                           << QByteArray(",\"parameters\":{\"emissivity\":0.7,\"reflected\":20,\"distance\":-3}")
                                           << false << false << true;
        QTest::newRow("air temperature a string")
            << QByteArray(",\"parameters\":{\"emissivity\":0.5,\"reflected\":30,\"atmosphere\":\"mild\"}")
            << QByteArray() << false << false << true;
        // A transmission of exactly 1 is allowed, and so is one as low as 0.05; the next rows show
        // that 0 and 1.2 are not.
        QTest::newRow("window kept")
            << QByteArray(",\"parameters\":{\"emissivity\":0.5,\"reflected\":30,\"windowTransmission\":1}")
            << QByteArray(",\"parameters\":{\"emissivity\":0.7,\"reflected\":20,\"window\":-60,"
                          "\"windowTransmission\":0.05}")
            << true << true << false;
        QTest::newRow("window transmission 0")
            << QByteArray(",\"parameters\":{\"emissivity\":0.5,\"reflected\":30,\"windowTransmission\":0}")
            << QByteArray() << false << false << true;
        QTest::newRow("window transmission over 1")
            << QByteArray() << QByteArray(",\"parameters\":{\"emissivity\":0.7,\"reflected\":20,\"windowTransmission\":1.2}")
            << false << false << true;
        QTest::newRow("window a string")
            << QByteArray(",\"parameters\":{\"emissivity\":0.5,\"reflected\":30,\"window\":\"warm\"}")
            << QByteArray() << false << false << true;
        QTest::newRow("window too hot")
            << QByteArray(",\"parameters\":{\"emissivity\":0.5,\"reflected\":30,\"window\":250}")
            << QByteArray() << false << false << true;
        // A group that is no object is treated like one with a bad value: a warning, and the shape
        // follows the photo.
        QTest::newRow("parameters a number") << QByteArray(",\"parameters\":3") << QByteArray() << false << false << true;
        QTest::newRow("photo's bad") << QByteArray()
                                     << QByteArray(",\"parameters\":{\"emissivity\":-1,\"reflected\":20}")
                                     << false << false << true;
        // The ambient temperature lies beside the parameters, not among them, so it has its own
        // check and its own word in the warning.
        QTest::newRow("ambient a string") << QByteArray() << QByteArray(",\"ambient\":\"warm\"")
                                          << false << false << true;
    }

    void badParametersFollowThePhoto()
    {
        QFETCH(QByteArray, shapeFields);
        QFETCH(QByteArray, photoFields);
        QFETCH(bool, shapeOwn);
        QFETCH(bool, photoOwn);
        QFETCH(bool, warns);
        QTemporaryDir dir;
        ShapeStore store(dir.path());
        const QByteArray key = ShapeStore::keyOf(PhotoBytes);
        writeFile(dir.filePath(QString::fromLatin1(key) + ".json"),
                  "{\"version\":1,\"photo\":\"" + key + "\"" + photoFields + ",\"shapes\":["
                  "{\"kind\":\"Rectangle\",\"name\":\"S1\",\"start\":[1,2],\"end\":[3,4]" + shapeFields + "}]}");
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes, .*(parameters|ambient)"));
        const KeptPhoto photo = store.photo(key);
        QCOMPARE(photo.shapes.size(), 1);   // the shape itself is kept
        QCOMPARE(photo.shapes.at(0).ownParameters, shapeOwn);
        QCOMPARE(photo.ownParameters, photoOwn);
        // Holds for every row: the only one that gives an ambient temperature gives a string.
        QVERIFY(!photo.hasAmbient());
    }

    void badFilesAreIgnoredWithAWarning_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("kept");   // shapes still read from the file
        QTest::addColumn<bool>("warns");
        QTest::addColumn<bool>("newer");   // left as it is: a save refuses

        const QByteArray key = ShapeStore::keyOf(PhotoBytes);
        // One good file serves as the pattern. Each row copies it and spoils one spot, because
        // replace() changes the array it is called on.
        const QByteArray good = "{\"version\":1,\"photo\":\"" + key + "\",\"shapes\":["
            "{\"kind\":\"Rectangle\",\"name\":\"S1\",\"start\":[1,2],\"end\":[3,4]}]}";
        QTest::newRow("empty") << QByteArray() << 0 << true << false;
        QTest::newRow("truncated JSON") << good.left(good.size() / 2) << 0 << true << false;
        // The length is needed because the bytes include zeros, at which a plain literal would
        // end.
        QTest::newRow("not JSON") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << 0 << true << false;
        QTest::newRow("an array, not an object") << QByteArray("[1,2,3]") << 0 << true << false;
        // A file without a version is damaged, not taken for version 1.
        QTest::newRow("no version") << QByteArray(good).replace("\"version\":1,", "") << 0 << true << false;
        // Version 3 is the newest this program writes (with notes or an alignment).
        QTest::newRow("a later version") << QByteArray(good).replace("\"version\":1", "\"version\":4") << 0 << true << true;
        QTest::newRow("version 0") << QByteArray(good).replace("\"version\":1", "\"version\":0") << 0 << true << false;
        QTest::newRow("a fractional version") << QByteArray(good).replace("\"version\":1", "\"version\":1.5") << 0 << true << false;
        // The key inside must match the file's name. Otherwise a file renamed or copied by hand
        // would put one photo's shapes on another.
        QTest::newRow("the key of another photo")
            << QByteArray(good).replace(key, ShapeStore::keyOf("changed photo")) << 0 << true << false;
        QTest::newRow("photo key a number") << QByteArray(good).replace("\"" + key + "\"", "7") << 0 << true << false;
        // The second replacement closes the braces the first one opened. The text stays valid
        // JSON, so only the type of the list is wrong.
        QTest::newRow("shapes not a list") << QByteArray(good).replace("\"shapes\":[", "\"shapes\":{\"a\":").replace("}]}", "}}}") << 0 << true << false;
        QTest::newRow("unknown kind") << QByteArray(good).replace("Rectangle", "Hexagon") << 0 << true << false;
        QTest::newRow("kind a number") << QByteArray(good).replace("\"Rectangle\"", "3") << 0 << true << false;
        QTest::newRow("point a string") << QByteArray(good).replace("[1,2]", "\"1,2\"") << 0 << true << false;
        QTest::newRow("point of three numbers") << QByteArray(good).replace("[1,2]", "[1,2,3]") << 0 << true << false;
        QTest::newRow("fractional coordinate") << QByteArray(good).replace("[1,2]", "[1.5,2]") << 0 << true << false;
        QTest::newRow("huge coordinate") << QByteArray(good).replace("[1,2]", "[1e300,2]") << 0 << true << false;
        QTest::newRow("name a number") << QByteArray(good).replace("\"S1\"", "12") << 0 << true << false;
        // The name may be missing, in which case the shape is kept without a warning, but a name
        // of another type, as in the row before, drops the shape.
        QTest::newRow("name missing is no harm") << QByteArray(good).replace("\"name\":\"S1\",", "") << 1 << false << false;
        // The middle of three shapes has no start and is skipped; the two around it make 2. The
        // dot's differing end is no fault.
        QTest::newRow("one bad shape among good ones")
            << QByteArray(good).replace("}]}", "},{\"kind\":\"Dot\",\"start\":null,\"end\":[1,1]},"
                                              "{\"kind\":\"Dot\",\"name\":\"S3\",\"start\":[5,5],\"end\":[9,9]}]}") << 2 << true << false;
        QTest::newRow("shape not an object") << QByteArray(good).replace("[{", "[7,{") << 1 << true << false;
    }

    void badFilesAreIgnoredWithAWarning()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, kept);
        QFETCH(bool, warns);
        QFETCH(bool, newer);
        QTemporaryDir dir;
        ShapeStore store(dir.path());
        const QByteArray key = ShapeStore::keyOf(PhotoBytes);
        const QByteArray other = ShapeStore::keyOf("other photo");
        // Kept before the bad file is written, to show later that a bad file affects its own photo
        // only.
        QVERIFY(store.setShapes(other, sample()));
        const QString path = dir.filePath(QString::fromLatin1(key) + ".json");
        writeFile(path, content);
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shape"));
        QCOMPARE(store.shapes(key).size(), kept);
        // A row without a warning must be whole. Of the others only a later version is Newer,
        // because its content may be fine and just not understood here.
        QCOMPARE(store.read(key).state, !warns ? ShapeStore::FileState::Whole
                                        : newer ? ShapeStore::FileState::Newer : ShapeStore::FileState::Damaged);
        QCOMPARE(store.read(key).photo.shapes.size(), kept);
        // Other photos' shapes are untouched. A new save first keeps a
        // damaged file aside with its bytes as they were; a newer file it
        // leaves as it is.
        QCOMPARE(store.shapes(other), sample());
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes not read"));
        if (newer)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes not written"));
        // Only the newer file makes the save fail: replacing it would lose data that another
        // version of the program can read.
        QCOMPARE(store.setShapes(key, sample()), !newer);
        QCOMPARE(store.read(key).photo.shapes, newer ? QVector<KeptShape>() : sample());
        // A copy kept aside has the file's full name with something added, so it no longer ends in
        // .json right after the key.
        const QStringList aside = QDir(dir.path()).entryList({QString::fromLatin1(key) + ".json.*"}, QDir::Files);
        QCOMPARE(aside.size(), warns && !newer ? 1 : 0);
        if (warns) {
            // For a newer file there is no copy, so the name falls back to the file itself, which
            // must then still have its old bytes.
            QFile copy(dir.filePath(aside.value(0, QString::fromLatin1(key) + ".json")));
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), content);
        }
    }

    void aFolderInsteadOfAFileIsIgnored()
    {
        QTemporaryDir dir;
        ShapeStore store(dir.path());
        const QByteArray key = ShapeStore::keyOf(PhotoBytes);
        // A folder exists under the right name but cannot be opened as a file, so this is a read
        // error and not the same as a photo without a file.
        QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(key) + ".json"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes not read"));
        QVERIFY(store.shapes(key).isEmpty());
        // Not a file: it cannot be kept aside, and nothing is written over it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes not read whole"));
        // The save gives two warnings in this order: first that the old content was not read
        // whole, then that nothing was written.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes not written"));
        QVERIFY(!store.setShapes(key, sample()));
        QVERIFY(QFileInfo(dir.filePath(QString::fromLatin1(key) + ".json")).isDir());
    }

    void badKeysTouchNoFile()
    {
        QTemporaryDir dir;
        ShapeStore store(dir.filePath("m"));
        // A key becomes part of a file name, so only the form keyOf() gives is accepted. One with
        // ../ in it would lead out of the folder, and upper case would give a second name for the
        // same photo.
        for (const QByteArray &key : {QByteArray(), QByteArray("../../etc/passwd"),
                                      ShapeStore::keyOf(PhotoBytes).toUpper()}) {
            QVERIFY(store.shapes(key).isEmpty());
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes not written"));
            QVERIFY(!store.setShapes(key, sample()));
        }
        // Not even the folder was made, so the key has to be checked before anything is created.
        QVERIFY(!QFileInfo::exists(dir.filePath("m")));
    }

    void aStoreThatCannotBeWrittenSaysSoAndGoesOn()
    {
        QTemporaryDir dir;
        // A file where the folder should be: nothing can go below it.
        writeFile(dir.filePath("blocked"), "x");
        // The path runs through a plain file, so making the folder fails on any system and needs
        // no change of access rights.
        ShapeStore store(dir.filePath("blocked/measurements"));
        const QByteArray key = ShapeStore::keyOf(PhotoBytes);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes not written"));
        QVERIFY(!store.setShapes(key, sample()));
        // Reading after the failed save gives an empty list, as for a photo never measured.
        QVERIFY(store.shapes(key).isEmpty());
    }

    void onPictureLeavesOutShapesThatCoverNoPixel()
    {
        const QSize picture(32, 24);
        // Circles count by their real radius, not by their points: S6 has radius 3 and reaches -3
        // + 3 = column 0, S7 has radius 2 and stops at column -1. S5 crosses the picture's rows
        // but ends left of column 0.
        const QVector<KeptShape> in{
            kept(ShapeKind::Dot, {31, 23}, {31, 23}, "S1"),           // last pixel: kept
            kept(ShapeKind::Dot, {32, 0}, {32, 0}, "S2"),             // one past: out
            kept(ShapeKind::Rectangle, {-5, -5}, {0, 0}, "S3"),       // one corner pixel: kept
            kept(ShapeKind::Rectangle, {40, 2}, {33, 9}, "S4"),       // wholly right: out
            kept(ShapeKind::Line, {-10, -10}, {-1, 30}, "S5"),        // left of it: out
            kept(ShapeKind::Circle, {-3, 5}, {0, 5}, "S6"),           // rim reaches column 0: kept
            kept(ShapeKind::Circle, {-3, 5}, {-1, 5}, "S7"),          // short of it: out
        };
        QVector<QString> names;
        // Names are compared as a list, so the shapes that stay must also keep their order.
        for (const KeptShape &s : ShapeStore::onPicture(in, picture))
            names.append(s.name);
        QCOMPARE(names, QVector<QString>({"S1", "S3", "S6"}));
    }
};

QTEST_GUILESS_MAIN(TestShapeStore)
#include "tst_shapestore.moc"
