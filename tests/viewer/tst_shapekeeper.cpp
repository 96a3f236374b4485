// Drive the mouse through the window, so that moves carry the pressed button.
#define QTEST_QPA_MOUSE_HANDLING

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "fakeimagefile.h"
#include "imagefiledata.h"
#include "imageviewer.h"
#include "noticeplate.h"
#include "selparam.h"
#include "shape.h"
#include "shapestore.h"
#include "testutils.h"
#include "vieweractions.h"

namespace {

// Valid pixels are columns 0..31 and rows 0..23. Coordinates in the tests, above all those meant
// to lie outside, depend on these sizes.
constexpr int W = 32;
constexpr int H = 24;

// Ranges from 20.0 to 45.5 degrees and changes from pixel to pixel, so a shape measured in the
// wrong place gives other numbers. Pixel (3, 4) gives 21 + 52 = 73, so 27.3.
double celsiusAt(int x, int y)
{
    return 20.0 + ((x * 7 + y * 13) % 256) * 0.1;
}

// A photo of W x H pixels whose file bytes are `bytes`.
void fillPhoto(FakeImageFile &file, const QByteArray &bytes)
{
    // The lists are appended to, so the record must be fresh; filling the same file twice would
    // double them.
    ImageFileData &d = file.record;
    d.width = W;
    d.height = H;
    d.spot1X = d.spot1Y = d.spot2X = d.spot2Y = d.spot3X = d.spot3Y = -1;
    for (int k = 0; k < 256; ++k)
        d.paletteColors.append(QColor(k, k, k));
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Must stay the same formula as in celsiusAt(), so that sample, grey level and
            // temperature of a pixel belong together.
            const int s = (x * 7 + y * 13) % 256;
            d.samples.append(char(s));
            d.pixelColors.append(QColor(s, s, s));
            d.celsius.append(celsiusAt(x, y));
            d.fahrenheit.append(celsiusAt(x, y) * 1.8 + 32);
        }
    }
    // The pixels are the same for every photo filled here; only these bytes tell two photos apart,
    // and the store's key is computed from them.
    d.raw = bytes;
    d.unitText = QStringLiteral("℃");
}

// What the shape table shows of a shape: its row as text.
struct Row
{
    QString kind;
    QString name;
    double high;
    double low;
    double avg;
    int count;
    // QCOMPARE on lists of rows uses this. Temperatures may differ by less than 1e-9, which
    // absorbs rounding; kind, name and count must match exactly.
    bool operator==(const Row &o) const
    {
        return kind == o.kind && name == o.name && qAbs(high - o.high) < 1e-9 && qAbs(low - o.low) < 1e-9
            && qAbs(avg - o.avg) < 1e-9 && count == o.count;
    }
};

} // namespace

// QSignalSpy stores signal arguments as QVariant, so these pointer types must be known to the
// meta-type system. initTestCase() registers them by name for the same reason.
Q_DECLARE_METATYPE(SelParam *)
Q_DECLARE_METATYPE(const QObject *)

// Stands in for the main window's table: names new shapes S1, S2, ... as it
// does and keeps the rows in the order they were reported.
class Table : public QObject
{
    Q_OBJECT

public:
    // Neither pointer is owned. A row is valid only until removedShape announces its shape, which
    // takes the row out.
    QList<QPair<QObject *, SelParam *>> rows;
    // Highest number given or seen so far. Tests set it to 0 when they change the photo; otherwise
    // numbering would run on from the previous one.
    int counter = 0;

    // Must be called before the viewer gets a photo, or the first reports are missed. The table is
    // the context object of both connections, so they end when it is destroyed.
    void attach(ImageViewer *viewer)
    {
        connect(viewer, &ImageViewer::shapeParamUpdate, this, [this](QObject *shape, SelParam *param) {
            // A shape reported again (moved, resized) keeps its row, as in the real table.
            for (const auto &row : qAsConst(rows)) {
                if (row.first == shape)
                    return;
            }
            // A shape that comes back with a name keeps it and only lifts the counter: S4 gives 4,
            // so the next new shape is S5. A name such as Motor has no number after its first
            // letter, converts to 0 and leaves the counter alone.
            const QString name = shape->property("name").toString();
            if (name.isEmpty())
                shape->setProperty("name", QStringLiteral("S%1").arg(++counter));
            else
                counter = qMax(counter, name.midRef(1).toInt());
            rows.append({shape, param});
        });
        // The shape is matched by address alone and never dereferenced, so it does not matter how
        // much of it still exists at this point.
        connect(viewer, &ImageViewer::removedShape, this, [this](const QObject *shape) {
            for (int i = 0; i < rows.size(); ++i) {
                if (rows.at(i).first == shape) {
                    rows.removeAt(i);
                    break;
                }
            }
        });
    }

    // Copies names and numbers out of the live shapes, so a list taken earlier can still be
    // compared after those shapes are gone.
    QList<Row> shown() const
    {
        QList<Row> list;
        for (const auto &r : rows)
            list.append({QString::fromLatin1(r.first->metaObject()->className()),
                         r.first->property("name").toString(), r.second->high, r.second->low,
                         r.second->avg, r.second->count});
        return list;
    }
};

class TestShapeKeeper : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, and init() and cleanup() around every test and every data
    // row, so each row starts with an empty store and a new window.
    void initTestCase();
    void init();
    void cleanup();

    void shapesComeBackWithTheirPhoto();
    void shapesComeBackAfterARestart();
    void removalIsForGood_data();
    void removalIsForGood();
    void keptOnlyWhenAChangeIsFinished();
    void cameraToolsOpenAsShapes_data();
    void cameraToolsOpenAsShapes();
    void aChangedPhotoInheritsNothing();
    void badStoreFiles_data();
    void badStoreFiles();
    void aNewerStoreFileIsLeftAloneUntilStartedAfresh();
    void aFileThatCannotBeKeptAsideIsNeverWrittenOver();
    void keptCopiesAreFewPerPhoto();
    void aThousandShapesComeBack();
    void readOnlyPhotoFolderAndNoBytesInMemory();
    void aStoreThatCannotBeWrittenLeavesTheSessionAlone();

private:
    void newViewer();
    // Tests speak in photo pixels; the viewer converts them to widget positions, so the mouse hits
    // the right pixel whatever the scale.
    QPoint at(const QPoint &pixel) const { return viewer->widgetPoint(pixel); }
    void press(const QPoint &pixel) { QTest::mousePress(viewer.data(), Qt::LeftButton, {}, at(pixel)); }
    void moveTo(const QPoint &pixel) { QTest::mouseMove(viewer.data(), at(pixel)); }
    void release(const QPoint &pixel) { QTest::mouseRelease(viewer.data(), Qt::LeftButton, {}, at(pixel)); }
    void draw(int tool, const QPoint &from, const QPoint &to);
    void drawFour();
    // The name follows from the photo's bytes, not from its file name. It therefore only works for
    // a photo whose record holds its bytes.
    QString storeFile(const FakeImageFile &photo) const
    {
        return ShapeStore::defaultFolder() + '/' + QString::fromLatin1(ShapeStore::keyOf(photo.record.raw)) + ".json";
    }

    // The copies of photo's store file kept aside as kind, oldest first.
    QStringList keptAside(const FakeImageFile &photo, const QString &kind) const
    {
        // Sorted by name, so the order by age rests on the suffix after the kind growing with
        // time. keptCopiesAreFewPerPhoto() depends on that order.
        const QDir folder(ShapeStore::defaultFolder());
        QStringList paths;
        for (const QString &name : folder.entryList({QFileInfo(storeFile(photo)).fileName() + '.' + kind + "-*"},
                                                    QDir::Files, QDir::Name))
            paths.append(folder.filePath(name));
        return paths;
    }
    // A failing check returns from this helper only; the calling test goes on, already marked as
    // failed.
    static void writeStoreFile(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(content), qint64(content.size()));
    }
    // The marker text keeps an unreadable file from passing as an empty one, which is a real case
    // in badStoreFiles().
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(cannot be read)");
    }

    QScopedPointer<QWidget> window;
    // Owned by window as its child. The QPointer turns null by itself when the window is deleted.
    QPointer<ImageViewer> viewer;
    QScopedPointer<Table> table;
    // The viewer is handed bare pointers to these photos. cleanup() destroys the window before the
    // next init() replaces them, so no viewer outlives the photo it was given.
    QScopedPointer<FakeImageFile> photoA;
    QScopedPointer<FakeImageFile> photoB;
};

void TestShapeKeeper::initTestCase()
{
    qRegisterMetaType<SelParam *>();
    qRegisterMetaType<const QObject *>();
    // Must come before the first init(), because init() and cleanup() delete
    // ShapeStore::defaultFolder() with everything in it.
    TestUtils::useOwnDataHome();
}

void TestShapeKeeper::init()
{
    // Succeeds as well when the folder does not exist, the usual case. Afterwards there is no
    // store folder at all, so tests that place a file there create it first.
    QVERIFY(QDir(ShapeStore::defaultFolder()).removeRecursively());
    photoA.reset(new FakeImageFile(QFileInfo("/card/DCIM/IR_0001.bmp")));
    photoB.reset(new FakeImageFile(QFileInfo("/card/DCIM/IR_0002.bmp")));
    fillPhoto(*photoA, QByteArray("photo A ") + QByteArray(500, 'a'));
    fillPhoto(*photoB, QByteArray("photo B ") + QByteArray(500, 'b'));
    newViewer();
}

// Also plays the restart of the program: the old window, its viewer and the table go, and only the
// store's files and the photo objects carry over. The new table counts from 0 again.
void TestShapeKeeper::newViewer()
{
    window.reset(new QWidget);
    window->resize(1000, 800);
    viewer = new ImageViewer(window.data());
    viewer->setGeometry(0, 0, 800, 540);
    window->show();
    // Mouse events go through the window, so it has to be on screen before a test presses
    // anything.
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
    table.reset(new Table);
    table->attach(viewer.data());
}

void TestShapeKeeper::cleanup()
{
    // The window goes first, so that the table is still there to receive whatever the viewer
    // signals while it is destroyed.
    window.reset();
    table.reset();
    QFile::remove(ShapeStore::defaultFolder());   // left by a failed blocking test
    QDir(ShapeStore::defaultFolder()).removeRecursively();
}

// Acts as a user would: press, move by way of the middle, release. From (30, 2) to (1, 20) the
// middle is (16, 11), since QPoint rounds 15.5 up. A dot is a plain click, so callers pass the
// same point twice.
void TestShapeKeeper::draw(int tool, const QPoint &from, const QPoint &to)
{
    viewer->setTool(tool);
    press(from);
    if (tool != ToolDot) {
        moveTo((from + to) / 2);
        moveTo(to);
    }
    release(to);
}

// One shape of each kind, named S1 to S4 in this order when the counter starts at 0. Other tests
// address them by row: row 1 is the dot, and the circle, drawn last, is row 3.
void TestShapeKeeper::drawFour()
{
    draw(ToolRectangle, QPoint(14, 12), QPoint(13, 11));   // one step back both ways
    draw(ToolDot, QPoint(3, 4), QPoint(3, 4));
    draw(ToolLine, QPoint(30, 2), QPoint(1, 20));
    draw(ToolCircle, QPoint(10, 10), QPoint(7, 6));
}

void TestShapeKeeper::shapesComeBackWithTheirPhoto()
{
    viewer->setImageFile(photoA.data());
    drawFour();
    const QList<Row> onA = table->shown();
    QCOMPARE(onA.size(), 4);
    // Drawn from (14, 12) back to (13, 11), the rectangle covers two columns and two rows, so 4
    // pixels.
    QCOMPARE(onA.at(0).count, 4);
    QCOMPARE(onA.at(3).name, QStringLiteral("S4"));

    // Leaving the photo announces each shape gone and reports none.
    QSignalSpy removed(viewer.data(), SIGNAL(removedShape(const QObject*)));
    // Both spies start after the drawing, so they count only what the change of photo causes.
    QSignalSpy reported(viewer.data(), SIGNAL(shapeParamUpdate(QObject*,SelParam*)));
    table->counter = 0;   // the table is emptied with the photo
    viewer->setImageFile(photoB.data());
    QCOMPARE(removed.count(), 4);
    QCOMPARE(reported.count(), 0);
    QVERIFY(viewer->shapes().isEmpty());
    draw(ToolDot, QPoint(20, 20), QPoint(20, 20));
    const QList<Row> onB = table->shown();
    QCOMPARE(onB.size(), 1);

    // Back on A: the same shapes, names and values, in their order.
    table->counter = 0;
    // The counter is 0 here, so S1 to S4 can only come from the kept names, and the S5 below shows
    // that those names raised it again.
    viewer->setImageFile(photoA.data());
    QCOMPARE(table->shown(), onA);
    // The shape drawn last is the selected one after the return.
    QCOMPARE(viewer->selectedShapeObject(), table->rows.last().first);
    // Names go on after the highest one.
    draw(ToolDot, QPoint(1, 1), QPoint(1, 1));
    QCOMPARE(table->shown().last().name, QStringLiteral("S5"));
    table->counter = 0;
    viewer->setImageFile(photoB.data());
    QCOMPARE(table->shown(), onB);

    // In the unit now shown: Fahrenheit.
    photoA->setUnit(1);
    table->counter = 0;
    viewer->setImageFile(photoA.data());
    const QList<Row> inF = table->shown();
    // Four shapes from drawFour() and the S5 added on the second visit. The loop stops at 4
    // because onA was taken before S5 existed.
    QCOMPARE(inF.size(), 5);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(inF.at(i).name, onA.at(i).name);
        QVERIFY(qAbs(inF.at(i).high - (onA.at(i).high * 1.8 + 32)) < 1e-9);
        // The conversion is linear, so it holds for the mean as it does for each single value.
        QVERIFY(qAbs(inF.at(i).avg - (onA.at(i).avg * 1.8 + 32)) < 1e-9);
    }

    // Closing the photo (null) keeps the shapes too.
    viewer->setImageFile(nullptr);
    QVERIFY(QFile::exists(storeFile(*photoA)));
    QVERIFY(QFile::exists(storeFile(*photoB)));
}

void TestShapeKeeper::shapesComeBackAfterARestart()
{
    viewer->setImageFile(photoA.data());
    drawFour();
    const QList<Row> onA = table->shown();
    // The window is replaced without closing the photo first, so the shapes must come back without
    // setImageFile() having left it.
    newViewer();
    viewer->setImageFile(photoA.data());
    QCOMPARE(table->shown(), onA);
}

void TestShapeKeeper::removalIsForGood_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("eraser") << "eraser";
    QTest::newRow("Delete key") << "key";
    QTest::newRow("Remove All") << "all";
}

void TestShapeKeeper::removalIsForGood()
{
    QFETCH(QString, how);
    viewer->setImageFile(photoA.data());
    drawFour();
    // Row 1 is the dot S2. Removing one from the middle also shows that the others keep their
    // order.
    QVERIFY(viewer->selectShape(table->rows.at(1).first));
    QList<Row> left = table->shown();
    if (how == "eraser") {
        viewer->removeSelectedShape();
        left.removeAt(1);
    } else if (how == "key") {
        QTest::keyClick(viewer.data(), Qt::Key_Delete);
        left.removeAt(1);
    } else {
        viewer->removeAllShapes();
        left.clear();
    }
    QCOMPARE(table->shown(), left);
    // With no shape left the file itself has to go; with three left it stays.
    QCOMPARE(QFile::exists(storeFile(*photoA)), !left.isEmpty());

    // Checked twice: once by leaving the photo and returning within the session, once with a new
    // viewer that can only know the file.
    viewer->setImageFile(photoB.data());
    table->counter = 0;
    viewer->setImageFile(photoA.data());
    QCOMPARE(table->shown(), left);
    newViewer();
    viewer->setImageFile(photoA.data());
    QCOMPARE(table->shown(), left);
}

void TestShapeKeeper::keptOnlyWhenAChangeIsFinished()
{
    viewer->setImageFile(photoA.data());
    const QString path = storeFile(*photoA);
    viewer->setTool(ToolRectangle);
    press(QPoint(5, 5));
    moveTo(QPoint(8, 8));
    moveTo(QPoint(9, 10));
    QVERIFY(!QFile::exists(path));   // not on every mouse move
    release(QPoint(9, 10));
    QVERIFY(QFile::exists(path));
    // A separate ShapeStore object does the reading, so this shows what is in the store rather
    // than what the viewer holds.
    const QVector<KeptShape> drawn = ShapeStore().shapes(ShapeStore::keyOf(photoA->record.raw));
    QCOMPARE(drawn.size(), 1);
    QCOMPARE(drawn.at(0).start, QPoint(5, 5));
    QCOMPARE(drawn.at(0).end, QPoint(9, 10));
    QCOMPARE(drawn.at(0).name, QStringLiteral("S1"));

    // A move is kept when it is released.
    viewer->setTool(ToolSelect);
    // (7, 7) lies inside the rectangle from (5, 5) to (9, 10). Released at (9, 8) it has moved by
    // (2, 1), giving (7, 6) to (11, 11).
    press(QPoint(7, 7));
    moveTo(QPoint(8, 7));
    moveTo(QPoint(9, 8));
    // Still the old position while the button is down.
    QCOMPARE(ShapeStore().shapes(ShapeStore::keyOf(photoA->record.raw)), drawn);
    release(QPoint(9, 8));
    const QVector<KeptShape> moved = ShapeStore().shapes(ShapeStore::keyOf(photoA->record.raw));
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.at(0).start, QPoint(7, 6));
    QCOMPARE(moved.at(0).end, QPoint(11, 11));

    // A drawing broken off with Escape is not kept.
    viewer->setTool(ToolCircle);
    press(QPoint(20, 12));
    moveTo(QPoint(22, 12));
    QTest::keyClick(viewer.data(), Qt::Key_Escape);
    // The button comes up after Escape, and this late release must not finish the circle either.
    release(QPoint(22, 12));
    QCOMPARE(ShapeStore().shapes(ShapeStore::keyOf(photoA->record.raw)), moved);
}

// A photo that brings the camera's measurement tools and has nothing kept
// opens with them as shapes, named as on the camera; opening writes
// nothing, a change keeps them all, and removed ones stay removed.
void TestShapeKeeper::cameraToolsOpenAsShapes_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("left alone") << "none" << QStringList({"Sp1", "Motor", "Li1"});
    QTest::newRow("box moved") << "move" << QStringList({"Sp1", "Motor", "Li1"});
    QTest::newRow("spot removed") << "remove" << QStringList({"Motor", "Li1"});
    QTest::newRow("all removed") << "all" << QStringList();
}

void TestShapeKeeper::cameraToolsOpenAsShapes()
{
    QFETCH(QString, change);
    QFETCH(QStringList, names);
    CameraTool spot, box, line;
    // Column and row of the one measured pixel. Spot and line carry no label, so they get the
    // names Sp1 and Li1, while the box takes its label Motor.
    spot.params = {3, 4};
    box.kind = CameraTool::Box;
    // Left, top, width and height: columns 10..14 and rows 11..14, so 5 x 4 = 20 pixels.
    box.params = {10, 11, 5, 4};
    box.label = QStringLiteral("Motor");
    line.kind = CameraTool::Line;
    line.params = {1, 1, 20, 15};
    photoA->record.radiometric.cameraTools = {spot, box, line};
    const QString path = storeFile(*photoA);

    viewer->setImageFile(photoA.data());
    const QList<Row> opened = table->shown();
    QCOMPARE(opened.size(), 3);
    QCOMPARE(opened.at(0).name, QStringLiteral("Sp1"));
    QCOMPARE(opened.at(0).count, 1);
    QCOMPARE(opened.at(0).high, celsiusAt(3, 4));
    QCOMPARE(opened.at(1).kind, QStringLiteral("Rectangle"));
    QCOMPARE(opened.at(1).name, QStringLiteral("Motor"));
    QCOMPARE(opened.at(1).count, 20);
    QCOMPARE(opened.at(2).name, QStringLiteral("Li1"));
    QVERIFY(!QFile::exists(path));

    if (change == "move") {
        viewer->setTool(ToolSelect);
        // Starts inside the box and ends (2, 1) further on, which takes its corner from (10, 11)
        // to (12, 12).
        press(QPoint(12, 12));
        moveTo(QPoint(13, 12));
        moveTo(QPoint(14, 13));
        release(QPoint(14, 13));
    } else if (change == "remove") {
        QVERIFY(viewer->selectShape(table->rows.at(0).first));
        viewer->removeSelectedShape();
    } else if (change == "all") {
        viewer->removeAllShapes();
    }
    // The file must exist even after all shapes are removed, unlike for a photo without camera
    // tools. It records that the user wanted none; without it the tools would come back at the
    // next opening.
    QCOMPARE(QFile::exists(path), change != "none");
    const QVector<KeptShape> kept = ShapeStore().shapes(ShapeStore::keyOf(photoA->record.raw));
    // Left alone, the photo shows three shapes but the store has none, since opening does not
    // write.
    QCOMPARE(kept.size(), change == "none" ? 0 : names.size());
    if (change == "move")
        QCOMPARE(kept.at(1).start, QPoint(12, 12));

    // Back on the photo, and after a restart: what the user left.
    const auto shownNames = [this] {
        QStringList list;
        for (const Row &row : table->shown())
            list << row.name;
        return list;
    };
    viewer->setImageFile(photoB.data());
    viewer->setImageFile(photoA.data());
    QCOMPARE(shownNames(), names);
    newViewer();
    viewer->setImageFile(photoA.data());
    QCOMPARE(shownNames(), names);
}

void TestShapeKeeper::aChangedPhotoInheritsNothing()
{
    viewer->setImageFile(photoA.data());
    drawFour();
    // The same name, one byte different: another photo.
    FakeImageFile changed(photoA->fileInfo());
    QByteArray bytes = photoA->record.raw;
    // Index 10 falls in the run of letters after the 8-byte prefix, so size, file name and pixels
    // all stay the same and only the key can differ.
    bytes[10] = 'x';
    fillPhoto(changed, bytes);
    viewer->setImageFile(&changed);
    QVERIFY(table->shown().isEmpty());
    QVERIFY(viewer->shapes().isEmpty());
    // The viewer must let go of the local photo before it goes out of scope.
    viewer->setImageFile(nullptr);
}

void TestShapeKeeper::badStoreFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names");   // the shapes that come back
    QTest::addColumn<QString>("reason");      // why the file is not read whole; empty: it is

    // Has to repeat the bytes that init() gives photo A; with any other key the file contents
    // would belong to another photo.
    const QByteArray key = ShapeStore::keyOf(QByteArray("photo A ") + QByteArray(500, 'a'));
    // Leaves the shapes array open; each row that uses it adds its shapes and the closing
    // brackets.
    const QByteArray head = "{\"version\":1,\"photo\":\"" + key + "\",\"shapes\":[";
    // Two shapes as the store writes them, the first the reference with
    // ε 0.80 and a comment; the file then cut inside the second.
    QByteArray written;
    {
        // A scratch folder that is deleted at the end of this block, so the bytes are read into
        // written before that.
        QTemporaryDir dir;
        KeptPhoto photo;
        KeptShape box;
        box.kind = ShapeKind::Rectangle;
        box.start = QPoint(2, 2);
        box.end = QPoint(9, 8);
        box.name = QStringLiteral("S1");
        box.ownParameters = true;
        box.parameters.emissivity = 0.80;
        box.parameters.reflectedC = 20;
        box.reference = true;
        box.comment = QStringLiteral("Klemme L1");
        KeptShape dot;
        dot.kind = ShapeKind::Dot;
        dot.start = dot.end = QPoint(20, 12);
        dot.name = QStringLiteral("S2");
        dot.comment = QStringLiteral("Schütz K2 warm");
        photo.shapes = {box, dot};
        ShapeStore(dir.path()).setPhoto(key, photo);
        QFile f(dir.filePath(QString::fromLatin1(key) + ".json"));
        if (f.open(QIODevice::ReadOnly))
            written = f.readAll();
    }
    // The first place where one shape object ends and the next begins. Keeping 30 bytes from there
    // leaves the first shape complete and 28 bytes of the second, so only S1 can be recovered.
    const int second = written.indexOf("},{");
    QTest::newRow("cut short") << written.left(second + 30) << QStringList({"S1"}) << "the file is cut short";
    QTest::newRow("one unreadable shape among good ones")
        << head + "{\"kind\":\"Dot\",\"name\":\"S1\",\"start\":[3,4],\"end\":[3,4]},"
                  "{\"kind\":\"Hexagon\",\"name\":\"S2\",\"start\":[5,5],\"end\":[6,6]},"
                  "{\"kind\":\"Line\",\"name\":\"S3\",\"start\":[1,1],\"end\":[9,9]}]}"
        << QStringList({"S1", "S3"}) << "1 shape(s) cannot be read";
    // The length is given because the bytes contain zeros; without it the text would end after the
    // first 8.
    QTest::newRow("not JSON at all") << QByteArray("\x89PNG\r\n\x1a\n\0\0IHDR", 14) << QStringList()
                                     << "the file is not a file of kept shapes";
    QTest::newRow("empty") << QByteArray() << QStringList() << "the file is empty";
    // Valid JSON, but the version is a string instead of a number, so it does not count as a known
    // version.
    QTest::newRow("wrong types") << QByteArray("{\"version\":\"1\",\"photo\":[],\"shapes\":7}") << QStringList()
                                 << "the file has no known format version";
    // The last column is 31 and the last row 23. S1 is one column too far right, S3 beyond the
    // corner and S4 below the picture. S2 still covers pixel (0, 0), and S5 crosses the bottom
    // row. The reason is empty: shapes left out for their position do not make the file damaged.
    QTest::newRow("shapes outside the picture")
        << head + "{\"kind\":\"Dot\",\"name\":\"S1\",\"start\":[32,5],\"end\":[32,5]},"
                  "{\"kind\":\"Rectangle\",\"name\":\"S2\",\"start\":[-9,-9],\"end\":[0,0]},"
                  "{\"kind\":\"Circle\",\"name\":\"S3\",\"start\":[40,30],\"end\":[41,31]},"
                  "{\"kind\":\"Line\",\"name\":\"S4\",\"start\":[-5,30],\"end\":[40,30]},"
                  "{\"kind\":\"Line\",\"name\":\"S5\",\"start\":[-5,23],\"end\":[40,23]}]}"
        << QStringList({"S2", "S5"}) << QString();
}

void TestShapeKeeper::badStoreFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    QFETCH(QString, reason);
    const QString path = storeFile(*photoA);
    QVERIFY(QDir().mkpath(ShapeStore::defaultFolder()));
    writeStoreFile(path, content);
    // Also a check: Qt Test fails the test if an announced message does not arrive. In the row
    // without a reason no warning is expected.
    if (!reason.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes not read whole"));
    viewer->setImageFile(photoA.data());
    QStringList shown;
    for (const Row &r : table->shown()) {
        shown.append(r.name);
        // A shape that comes back must cover at least one pixel of the picture.
        QVERIFY(r.count > 0);
    }
    QCOMPARE(shown, names);
    const QStringList aside = keptAside(*photoA, "damaged");
    if (reason.isEmpty()) {
        QCOMPARE(viewer->notice(), QString());
        QVERIFY(aside.isEmpty());
    } else {
        // The file is kept aside with its bytes as they were, and the plate says where.
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readAll(aside.at(0)), content);
        QCOMPARE(viewer->notice(), QStringLiteral("Some kept shapes of this photo could not be read: %1. "
                                                  "The file was kept as %2.").arg(reason, aside.at(0)));
    }
    if (QTest::currentDataTag() == QLatin1String("cut short")) {
        // What was read comes back whole: the reference, its ε and comment.
        const QList<QObject *> on = viewer->shapes();
        QCOMPARE(on.size(), 1);
        const ::Shape *box = qobject_cast<::Shape *>(on.at(0));
        QVERIFY(box->finding().reference);
        QCOMPARE(box->finding().parameters.emissivity, 0.80);
        QCOMPARE(box->finding().comment, QStringLiteral("Klemme L1"));
    }
    // The photo works as any other: a new dot is kept with what was read,
    // and the copy kept aside stays as it was.
    draw(ToolDot, QPoint(5, 5), QPoint(5, 5));
    // One file with the recovered shapes plus the new dot. In the last row this also means the
    // three shapes outside the picture are gone from the store.
    QCOMPARE(ShapeStore().shapes(ShapeStore::keyOf(photoA->record.raw)).size(), names.size() + 1);
    QCOMPARE(keptAside(*photoA, "damaged"), aside);
    if (!aside.isEmpty())
        QCOMPARE(readAll(aside.at(0)), content);
    // Opened again, the photo is whole: no notice, no new copy.
    newViewer();
    // Drawing the dot has written the file anew, so it now reads whole, and no warning is
    // announced here.
    viewer->setImageFile(photoA.data());
    QCOMPARE(viewer->shapes().size(), names.size() + 1);
    QCOMPARE(viewer->notice(), QString());
    QCOMPARE(keptAside(*photoA, "damaged"), aside);
}

void TestShapeKeeper::aNewerStoreFileIsLeftAloneUntilStartedAfresh()
{
    const QString path = storeFile(*photoA);
    QVERIFY(QDir().mkpath(ShapeStore::defaultFolder()));
    // Format version 4 with a layout of its own, layers instead of a plain list of shapes. It
    // names the right photo, so the version alone decides.
    const QByteArray newer = "{\"version\":4,\"photo\":\"" + ShapeStore::keyOf(photoA->record.raw)
        + "\",\"layers\":[{\"shapes\":[{\"kind\":\"Polygon\",\"points\":[[1,1],[5,1],[3,4]]}]}]}";
    writeStoreFile(path, newer);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes not read, .*newer version"));
    viewer->setImageFile(photoA.data());
    QVERIFY(viewer->shapes().isEmpty());
    QCOMPARE(viewer->notice(), QStringLiteral("The kept shapes of this photo were written by a newer version of "
                                              "Pyrelle. They are not shown, and the photo's shapes cannot be "
                                              "changed until you start afresh."));
    QPushButton *afresh = viewer->noticePlate()->actionButton();
    QVERIFY(afresh->isVisible());
    QCOMPARE(afresh->text(), QStringLiteral("Start Afresh"));
    QVERIFY(!viewer->actions()->objectParameters->isEnabled());

    // Nothing is drawn nor written while the newer file is there.
    draw(ToolDot, QPoint(5, 5), QPoint(5, 5));
    // Two tools are tried, one that needs a click and one that needs a drag, since both must be
    // refused.
    draw(ToolRectangle, QPoint(2, 2), QPoint(8, 8));
    QVERIFY(viewer->shapes().isEmpty());
    QCOMPARE(readAll(path), newer);
    QVERIFY(keptAside(*photoA, "newer").isEmpty());

    // Starting afresh puts the newer file aside, bytes intact, and the photo is the user's again.
    QTest::mouseClick(afresh, Qt::LeftButton);
    const QStringList aside = keptAside(*photoA, "newer");
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readAll(aside.at(0)), newer);
    // The file is moved rather than copied, so its old place is free and the next finished drawing
    // starts a new one.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(viewer->notice(), QStringLiteral("The kept shapes of the newer version were kept as %1.").arg(aside.at(0)));
    QVERIFY(!afresh->isVisible());
    QVERIFY(viewer->actions()->objectParameters->isEnabled());
    draw(ToolDot, QPoint(5, 5), QPoint(5, 5));
    QCOMPARE(ShapeStore().shapes(ShapeStore::keyOf(photoA->record.raw)).size(), 1);
    QCOMPARE(readAll(aside.at(0)), newer);
}

void TestShapeKeeper::aFileThatCannotBeKeptAsideIsNeverWrittenOver()
{
    // A folder where the photo's file should be: it cannot be read, nor
    // moved aside as a file, so the photo's shapes do not change.
    const QString path = storeFile(*photoA);
    // Creates the store folder and, inside it, a folder with the very name the photo's file would
    // have.
    QVERIFY(QDir().mkpath(path));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes not read whole, .*cannot be kept aside"));
    viewer->setImageFile(photoA.data());
    QVERIFY2(viewer->notice().startsWith(QStringLiteral("Some kept shapes of this photo could not be read: ")),
             qPrintable(viewer->notice()));
    QVERIFY2(viewer->notice().endsWith(QStringLiteral("The file cannot be kept aside (it is not a file), "
                                                      "so the photo's shapes cannot be changed.")),
             qPrintable(viewer->notice()));
    // No button is offered here, unlike with a newer file, because starting afresh would need the
    // same move aside that is impossible.
    QVERIFY(!viewer->noticePlate()->actionButton()->isVisible());
    draw(ToolDot, QPoint(5, 5), QPoint(5, 5));
    QVERIFY(viewer->shapes().isEmpty());
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(keptAside(*photoA, "damaged").isEmpty());
    // Another photo is the user's as ever.
    viewer->setImageFile(photoB.data());
    // The notice and the block belong to the one photo and go when another is opened.
    QCOMPARE(viewer->notice(), QString());
    draw(ToolDot, QPoint(5, 5), QPoint(5, 5));
    QCOMPARE(viewer->shapes().size(), 1);
    QVERIFY(QDir(path).removeRecursively());
}

void TestShapeKeeper::keptCopiesAreFewPerPhoto()
{
    // Each opening of a freshly damaged file keeps one more copy; the oldest goes.
    QVERIFY(QDir().mkpath(ShapeStore::defaultFolder()));
    QList<QByteArray> contents;
    // Two rounds more than the limit, so "damaged 0" and "damaged 1" have to make way for later
    // copies.
    for (int i = 0; i < ShapeStore::MaxKeptAside + 2; ++i) {
        contents.append("damaged " + QByteArray::number(i));
        writeStoreFile(storeFile(*photoA), contents.last());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes not read whole"));
        viewer->setImageFile(photoA.data());
        // Leaves photo A, so that the next round opens it anew and meets the file just written.
        viewer->setImageFile(photoB.data());
    }
    const QStringList aside = keptAside(*photoA, "damaged");
    QCOMPARE(aside.size(), ShapeStore::MaxKeptAside);
    // Copies are listed oldest first, so the first one must match contents index 2, and the last
    // one the final round.
    for (int i = 0; i < aside.size(); ++i)
        QCOMPARE(readAll(aside.at(i)), contents.at(contents.size() - ShapeStore::MaxKeptAside + i));
}

void TestShapeKeeper::aThousandShapesComeBack()
{
    QVector<KeptShape> many;
    for (int i = 0; i < 1000; ++i) {
        KeptShape s;
        // Cycles through the four kinds, which relies on ShapeKind having the values 0 to 3.
        s.kind = ShapeKind(i % 4);
        // Wraps around the picture so that the start is always inside: i = 999 gives column 7 and
        // row 31 % 24 = 7. Each shape thus has a pixel to measure and is not left out as lying
        // outside.
        s.start = QPoint(i % W, (i / W) % H);
        // The end is 1 to 3 rows below the start, so no line, rectangle or circle shrinks to a
        // point. It may lie outside the picture.
        s.end = s.kind == ShapeKind::Dot ? s.start : s.start + QPoint(i % 5 - 2, i % 3 + 1);
        s.name = QStringLiteral("S%1").arg(i + 1);
        many.append(s);
    }
    QVERIFY(ShapeStore().setShapes(ShapeStore::keyOf(photoA->record.raw), many));
    viewer->setImageFile(photoA.data());
    const QList<Row> shown = table->shown();
    QCOMPARE(shown.size(), 1000);
    QCOMPARE(shown.at(999).name, QStringLiteral("S1000"));
    draw(ToolDot, QPoint(5, 5), QPoint(5, 5));
    QCOMPARE(table->shown().last().name, QStringLiteral("S1001"));
}

void TestShapeKeeper::readOnlyPhotoFolderAndNoBytesInMemory()
{
    // A card with its lock switch on: the photo is read, never written, and
    // with the reader holding no bytes the key comes from the file.
    QTemporaryDir card;
    const QString path = card.filePath("IR_0001.bmp");
    {
        // The inner block closes the file, so its bytes are on disk before the viewer needs them.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(photoA->record.raw);
    }
    // Without write permission on the folder no new file can be created beside the photo.
    QVERIFY(QFile::setPermissions(card.path(), QFile::ReadOwner | QFile::ExeOwner));
    FakeImageFile onCard{QFileInfo(path)};
    // Same pixels as photo A but an empty byte record. The values can therefore be compared, while
    // the key must come from the file on the card.
    fillPhoto(onCard, QByteArray());
    viewer->setImageFile(&onCard);
    drawFour();
    const QList<Row> drawn = table->shown();
    QCOMPARE(drawn.size(), 4);
    // The same photo, now with its bytes in memory, finds them.
    table->counter = 0;
    // Photo A has another path but the same bytes as the file on the card, so both must arrive at
    // the same key.
    viewer->setImageFile(photoA.data());
    QCOMPARE(table->shown(), drawn);
    // The photo is closed before the folder is examined, so anything written on leaving it would
    // show up too.
    viewer->setImageFile(nullptr);
    // Also where the lock does not bind (root): nothing beside the photo, and
    // the photo's bytes as they were.
    QCOMPARE(QDir(card.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"IR_0001.bmp"}));
    QFile photo(path);
    QVERIFY(photo.open(QIODevice::ReadOnly));
    QCOMPARE(photo.readAll(), photoA->record.raw);
    // The temporary folder can only delete its contents when it is writable again.
    QVERIFY(QFile::setPermissions(card.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestShapeKeeper::aStoreThatCannotBeWrittenLeavesTheSessionAlone()
{
    // A file where the store's folder should be.
    const QString folder = ShapeStore::defaultFolder();
    // Creates only the parent, since the store folder's own path is needed for the blocking file.
    QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    viewer->setImageFile(photoA.data());
    // One call covers one message, so each of the two drawings announces its own. Both are
    // expected because every finished change tries to write again.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes not written"));
    draw(ToolDot, QPoint(3, 4), QPoint(3, 4));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kept shapes not written"));
    draw(ToolRectangle, QPoint(10, 10), QPoint(12, 12));
    QCOMPARE(table->shown().size(), 2);
    // Columns and rows 10..12, so 9 pixels: measuring goes on although nothing can be kept.
    QCOMPARE(table->shown().at(1).count, 9);
    // The failure goes to the log only; no dialog may stop the user's work.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(QFile::remove(folder));
}

// Needs a full QApplication because real widgets are shown and clicked. The moc include below
// serves both Q_OBJECT classes of this source file, Table and the test.
QTEST_MAIN(TestShapeKeeper)
#include "tst_shapekeeper.moc"
