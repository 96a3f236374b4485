// Drive the mouse through the window, so that moves carry the pressed button.
#define QTEST_QPA_MOUSE_HANDLING

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "fakeimagefile.h"
#include "findingspanel.h"
#include "imagefiledata.h"
#include "notedialog.h"
#include "scriptedviewer.h"
#include "selparam.h"
#include "shapeinteraction.h"
#include "shapestore.h"
#include "testutils.h"
#include "vieweractions.h"
#include "viewerphoto.h"

namespace {

// Held as a plain int so that QCOMPARE, which wants both sides of one type, can set it against
// viewer->tool(). The other tools are cast with int() where they are compared.
constexpr int ToolNote = ShapeInteraction::ToolNote;
const QColor Green(0, 255, 0);

// The viewer with the note dialog answered by the test: each dialog takes
// the next answer, a null one cancels (Escape).
class NoteViewer : public ScriptedViewer
{
public:
    using ScriptedViewer::ScriptedViewer;

    // Taken from the front, one for each dialog. With the list empty the dialog is cancelled too,
    // so an unexpected dialog cannot hang the run.
    QStringList answers;
    QStringList offered;   // the text each dialog opened with

protected:
    // Stands in for showing the dialog, so no modal loop waits for a user. The text goes through
    // the real field and the dialog's own canAccept() gives the verdict.
    bool runNoteDialog(NoteDialog &dialog) override
    {
        offered.append(dialog.textField()->text());
        // Null and empty differ here: QString() cancels, while "" or "   " is typed into the field
        // and left for canAccept() to judge.
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        if (answer.isNull())
            return false;
        dialog.textField()->setText(answer);
        return dialog.canAccept();
    }
};

// Keeps the order of the notes, so a comparison checks which note is left as well as how many.
QStringList textsOf(const QVector<KeptNote> &notes)
{
    QStringList texts;
    for (const KeptNote &n : notes)
        texts.append(n.text);
    return texts;
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace above.
Q_DECLARE_METATYPE(SelParam *)

class TestViewerNotes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void placing_data();
    void placing();
    void undoAndRedoEachStep();
    void keysAndMenuOnANote();
    void noteMenuEntrySwitchesTheTool();
    void notesAreNoMeasurements();
    void notesAreKeptWithThePhoto();
    void snapshotDrawsTheNote();
    void dialogRefusesBlankAndLongTexts_data();
    void dialogRefusesBlankAndLongTexts();

private:
    // Picture pixel to widget point. The tests think in picture pixels, while mouse events need
    // widget coordinates.
    QPoint at(const QPoint &pixel) const { return viewer->widgetPoint(pixel); }
    // Press at tip, drag to tail, release: the dialog then takes the next answer.
    void placeNote(const QPoint &tip, const QPoint &tail, const QString &answer);
    // A widget point on the note's arrow, half way along it.
    QPoint onArrow(const KeptNote &note) const { return (at(note.tip) + at(note.tail)) / 2; }
    // The notes as the viewer holds them now; stored() gives the other side, what the store has
    // for the same photo.
    QVector<KeptNote> notes() const { return viewer->keptPhoto().notes; }
    // Makes a new ShapeStore for each call and looks the photo up by key, so the answer does not
    // come from the viewer under test.
    KeptPhoto stored() const { return ShapeStore().photo(key); }

    QScopedPointer<QWidget> window;
    // Owned by window as its child; the QPointer turns null by itself when cleanup() deletes the
    // window.
    QPointer<NoteViewer> viewer;
    QScopedPointer<FakeImageFile> file;
    QByteArray key;
    int measured = 0;   // shapeParamUpdate signals
};

void TestViewerNotes::initTestCase()
{
    qRegisterMetaType<SelParam *>();
    TestUtils::useOwnDataHome();
}

void TestViewerNotes::init()
{
    file.reset(new FakeImageFile);
    // Static, because init() runs before each test and each data row. The number goes into the raw
    // bytes the key is made from, so notes kept by one run do not turn up in the next.
    static int photos = 0;
    ViewerPhoto photo;
    photo.sampleAt = [](int x, int y) { return (x * 7 + y * 3) % 256; };
    photo.raw = QByteArray("notes photo ") + QByteArray::number(++photos);
    photo.fill(*file);
    // Has to follow fill(), since the key is computed from the bytes in the file's record.
    key = ShapeStore::keyOf(file->record.raw);
    window.reset(new QWidget);
    window->resize(1000, 800);
    viewer = new NoteViewer(window.data());
    viewer->setGeometry(0, 0, 800, 540);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
    viewer->setImageFile(file.data());
    measured = 0;
    // Connected after the photo is set, so that signals sent while it loads are not counted.
    connect(viewer.data(), &ImageViewer::shapeParamUpdate, this, [this] { ++measured; });
}

void TestViewerNotes::cleanup()
{
    // The window goes first and takes the viewer with it; the viewer was handed a bare pointer to
    // the file, which must outlive it.
    window.reset();
    file.reset();
}

void TestViewerNotes::placeNote(const QPoint &tip, const QPoint &tail, const QString &answer)
{
    // Chosen anew for each note, so callers need not care which tool was active before.
    viewer->setTool(ToolNote);
    // Queued before the mouse is touched, because the dialog runs while the release is being
    // handled.
    viewer->answers.append(answer);
    QTest::mousePress(viewer.data(), Qt::LeftButton, {}, at(tip));
    // A stop half way makes this a real drag with the button held. When tip and tail are the same
    // pixel, both moves stay on the spot and the gesture is a click.
    QTest::mouseMove(viewer.data(), (at(tip) + at(tail)) / 2);
    QTest::mouseMove(viewer.data(), at(tail));
    QTest::mouseRelease(viewer.data(), Qt::LeftButton, {}, at(tail));
}

void TestViewerNotes::placing_data()
{
    QTest::addColumn<QPoint>("tip");
    QTest::addColumn<QPoint>("releasedAt");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("placed");
    QTest::addColumn<QPoint>("tail");   // (-1, -1): anywhere on the picture but the tip

    QTest::newRow("dragged from the tip to the tail")
        << QPoint(10, 12) << QPoint(20, 5) << "Feuchte Ecke" << 1 << QPoint(20, 5);
    QTest::newRow("a click puts the text beside the tip")
        << QPoint(30, 1) << QPoint(30, 1) << "Klemme" << 1 << QPoint(-1, -1);
    // Released outside the picture at (-3, 40), the tail is pulled to the nearest pixel inside: x
    // from -3 to 0, y from 40 to 23.
    QTest::newRow("the text stays on the picture")
        << QPoint(5, 5) << QPoint(-3, 40) << "Rand" << 1 << QPoint(0, 23);
    // The null QString makes runNoteDialog() cancel. The blank text in the next row gets as far as
    // canAccept() and is refused there; both must leave no trace.
    QTest::newRow("Escape drops the whole note") << QPoint(10, 12) << QPoint(20, 5) << QString() << 0 << QPoint();
    QTest::newRow("a blank text is no note") << QPoint(10, 12) << QPoint(20, 5) << "   " << 0 << QPoint();
    QTest::newRow("the spaces at the ends go") << QPoint(10, 12) << QPoint(20, 5) << "  Riss \t" << 1 << QPoint(20, 5);
}

void TestViewerNotes::placing()
{
    QFETCH(QPoint, tip);
    QFETCH(QPoint, releasedAt);
    QFETCH(QString, answer);
    QFETCH(int, placed);
    QFETCH(QPoint, tail);

    placeNote(tip, releasedAt, answer);
    // Exactly one dialog, opened with an empty field. QString compares null and empty as equal, so
    // either would do here.
    QCOMPARE(viewer->offered, QStringList{QString()});
    QCOMPARE(notes().size(), placed);
    // A dropped note must not leave an undo step behind, hence the same number as for the notes.
    QCOMPARE(viewer->undoStack()->count(), placed);
    QCOMPARE(stored().notes, notes());
    // A note is no measurement shape: nothing to tabulate.
    QVERIFY(viewer->shapes().isEmpty());
    QCOMPARE(measured, 0);
    // Rows that place nothing end here, as first() below needs a note in the list.
    if (!placed)
        return;
    const KeptNote note = notes().first();
    QCOMPARE(note.tip, tip);
    QCOMPARE(note.text, answer.trimmed());
    if (tail == QPoint(-1, -1)) {
        QVERIFY(note.tail != note.tip);
        // Where a click puts the tail is left open; it must only differ from the tip and lie on
        // the picture.
        QVERIFY(QRect(0, 0, ViewerPhoto::Width, ViewerPhoto::Height).contains(note.tail));
    } else {
        QCOMPARE(note.tail, tail);
    }
    QCOMPARE(viewer->undoStack()->count(), 1);
}

void TestViewerNotes::undoAndRedoEachStep()
{
    QUndoStack *undo = viewer->undoStack();
    placeNote(QPoint(10, 12), QPoint(20, 5), QStringLiteral("Riss"));
    const QVector<KeptNote> placed = notes();
    QCOMPARE(placed.size(), 1);

    // Moved by one drag with the Select tool: one step however many moves.
    viewer->setTool(ToolSelect);
    // The midpoint is well away from both ends, so the drag shifts the whole arrow instead of one
    // end.
    const QPoint grip = onArrow(placed.first());
    QTest::mousePress(viewer.data(), Qt::LeftButton, {}, grip);
    // The difference of two widget points is a pure offset: it carries the zoom but not the
    // picture's position in the widget.
    QTest::mouseMove(viewer.data(), grip + (at(QPoint(1, 1)) - at(QPoint(0, 0))));
    QTest::mouseMove(viewer.data(), grip + (at(QPoint(3, 2)) - at(QPoint(0, 0))));
    QTest::mouseRelease(viewer.data(), Qt::LeftButton, {}, grip + (at(QPoint(3, 2)) - at(QPoint(0, 0))));
    const QVector<KeptNote> moved = notes();
    // Both ends move by the full (3, 2) of the last point: (10, 12) to (13, 14) and (20, 5) to
    // (23, 7). The first stop at (1, 1) is not added on top.
    QCOMPARE(moved.first().tip, QPoint(13, 14));
    QCOMPARE(moved.first().tail, QPoint(23, 7));
    QCOMPARE(undo->count(), 2);

    // A double click edits the text, offered as it is.
    viewer->answers.append(QStringLiteral("Riss, 2 mm"));
    QTest::mouseDClick(viewer.data(), Qt::LeftButton, {}, onArrow(moved.first()));
    QCOMPARE(viewer->offered.last(), QStringLiteral("Riss"));
    const QVector<KeptNote> edited = notes();
    QCOMPARE(edited.first().text, QStringLiteral("Riss, 2 mm"));
    QCOMPARE(edited.first().tip, moved.first().tip);
    QCOMPARE(undo->count(), 3);

    // The selected note goes on Delete.
    QTest::keyClick(viewer.data(), Qt::Key_Delete);
    // No click came before the key, so this also needs the note to stay selected after its text
    // was edited.
    QVERIFY(notes().isEmpty());
    QCOMPARE(undo->count(), 4);

    // The index is the number of steps done: 0 before placing, 1 placed, 2 moved, 3 edited, 4
    // deleted.
    const QVector<QVector<KeptNote>> states{{}, placed, moved, edited, {}};
    // Starts at 3, as the viewer is in state 4 already. The store is checked at each step, so undo
    // and redo must save as well as change the view.
    for (int i = 3; i >= 0; --i) {
        viewer->actions()->undo->trigger();
        QCOMPARE(notes(), states.at(i));
        QCOMPARE(stored().notes, states.at(i));
    }
    for (int i = 1; i <= 4; ++i) {
        viewer->actions()->redo->trigger();
        QCOMPARE(notes(), states.at(i));
        QCOMPARE(stored().notes, states.at(i));
    }
    QCOMPARE(measured, 0);
}

void TestViewerNotes::keysAndMenuOnANote()
{
    placeNote(QPoint(4, 4), QPoint(12, 10), QStringLiteral("A"));
    placeNote(QPoint(25, 20), QPoint(18, 14), QStringLiteral("B"));
    // A dot beside the two notes gives the removals below something they could wrongly take.
    viewer->setTool(ToolDot);
    QTest::mouseClick(viewer.data(), Qt::LeftButton, {}, at(QPoint(28, 3)));
    QCOMPARE(viewer->shapes().size(), 1);
    QCOMPARE(textsOf(notes()), QStringList({"A", "B"}));

    // Escape lets go of the note: Delete then removes nothing.
    viewer->setTool(ToolSelect);
    QTest::mouseClick(viewer.data(), Qt::LeftButton, {}, onArrow(notes().at(0)));
    QTest::keyClick(viewer.data(), Qt::Key_Escape);
    QTest::keyClick(viewer.data(), Qt::Key_Delete);
    // Had Escape left A selected, one note would remain.
    QCOMPARE(notes().size(), 2);
    QCOMPARE(viewer->shapes().size(), 1);

    // The window's Erase (Remove Shape) takes the selected note, not a shape.
    QTest::mouseClick(viewer.data(), Qt::LeftButton, {}, onArrow(notes().at(0)));
    // A selected note does not count as a selected shape, yet removeSelectedShape() must still act
    // on it.
    QVERIFY(!viewer->selectedShapeObject());
    viewer->removeSelectedShape();
    QCOMPARE(textsOf(notes()), QStringList{"B"});
    QCOMPARE(viewer->shapes().size(), 1);

    // The menu opened on a note edits it.
    const QPoint pos = onArrow(notes().at(0));
    // Sent straight to the viewer, with the position in widget and in screen coordinates.
    // sendEvent() returns when the handler does, so the menu has to open without blocking for
    // findChild() to see it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewer->mapToGlobal(pos));
    QApplication::sendEvent(viewer.data(), &event);
    QMenu *menu = viewer->findChild<QMenu *>();
    QVERIFY(menu);
    // value() yields null past the end, so a menu too short fails the comparison instead of
    // reading outside the list.
    QCOMPARE(menu->actions().value(0), viewer->actions()->editNote);
    QCOMPARE(menu->actions().value(1), viewer->actions()->removeShape);
    menu->close();
    viewer->answers.append(QStringLiteral("B2"));
    // Triggered after the menu has closed: the note it was opened on must still be the one being
    // edited.
    viewer->actions()->editNote->trigger();
    QCOMPARE(textsOf(notes()), QStringList{"B2"});
    // Cancelled, the text stays.
    viewer->answers.append(QString());
    viewer->actions()->editNote->trigger();
    QCOMPARE(textsOf(notes()), QStringList{"B2"});
}

void TestViewerNotes::noteMenuEntrySwitchesTheTool()
{
    QAction *note = viewer->actions()->note;
    QVERIFY(note->isEnabled());
    QVERIFY(note->shortcuts().isEmpty());
    viewer->setTool(ToolLine);
    note->trigger();
    QCOMPARE(viewer->tool(), ToolNote);
    QVERIFY(note->isChecked());
    // Unchecked, the tool chosen before comes back.
    note->trigger();
    QCOMPARE(viewer->tool(), int(ToolLine));
    // A tool chosen in the window leaves the Note tool.
    note->trigger();
    viewer->setTool(ToolCircle);
    QVERIFY(!note->isChecked());
    // A number past the viewer's tools is still refused.
    viewer->setTool(ToolNote + 1);
    // The refused number changes nothing, so the circle chosen before stays.
    QCOMPARE(viewer->tool(), int(ToolCircle));
}

void TestViewerNotes::notesAreNoMeasurements()
{
    viewer->setTool(ToolRectangle);
    QTest::mousePress(viewer.data(), Qt::LeftButton, {}, at(QPoint(2, 2)));
    QTest::mouseMove(viewer.data(), at(QPoint(8, 8)));
    QTest::mouseRelease(viewer.data(), Qt::LeftButton, {}, at(QPoint(8, 8)));
    // A name to look for in the exported table and in the findings.
    viewer->shapes().first()->setProperty("name", QStringLiteral("S1"));
    // Drawing the rectangle may have sent signals already, so the note is measured against this
    // count and not against 0.
    const int measuredBefore = measured;
    placeNote(QPoint(5, 5), QPoint(20, 12), QStringLiteral("Kältebrücke"));
    QCOMPARE(measured, measuredBefore);
    QCOMPARE(viewer->shapes().size(), 1);
    QCOMPARE(viewer->keptPhoto().shapes.size(), 1);

    QTemporaryDir dir;
    viewer->savePath = dir.filePath(QStringLiteral("m.csv"));
    viewer->exportMeasurements();
    QCOMPARE(viewer->messages.last(), QStringLiteral("ok: Data export successful."));
    QFile csv(viewer->savePath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // Decoded as UTF-8 on purpose: with the umlauts garbled, the check that the note's text is
    // absent would pass for the wrong reason.
    const QString table = QString::fromUtf8(csv.readAll());
    // Shows that the table has content, without which the next check would prove nothing.
    QVERIFY(table.contains(QStringLiteral("S1")));
    QVERIFY(!table.contains(QStringLiteral("Kältebrücke")));

    // The findings are the shape's alone.
    viewer->setFindings(true);
    QCOMPARE(viewer->findingsPanel()->rowCount(), 1);
    QCOMPARE(viewer->findingsPanel()->text(0, FindingsPanel::Name), QStringLiteral("S1"));

    // A note selected is no region: the panels go back to the whole photo.
    QTest::mouseClick(viewer.data(), Qt::LeftButton, {}, onArrow(notes().first()));
    // The arrow runs from (5, 5) to (20, 12), so its middle, near (12, 8), is outside the
    // rectangle that ends at (8, 8) and the click cannot pick the shape.
    QCOMPARE(viewer->regionName(), QStringLiteral("Whole photo"));
    QCOMPARE(viewer->findingsPanel()->rowCount(), 1);
}

void TestViewerNotes::notesAreKeptWithThePhoto()
{
    placeNote(QPoint(10, 12), QPoint(20, 5), QStringLiteral("Riss"));
    // The store names the file after the photo's key, which links the picture's bytes to its
    // notes.
    const QString path = ShapeStore().folder() + QLatin1Char('/') + QString::fromLatin1(key) + QStringLiteral(".json");
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(kept.readAll()).object().value(QStringLiteral("version")).toInt(), 3);
    // Closed before the viewer touches the file again; some platforms refuse to delete a file that
    // is open.
    kept.close();

    // Another photo and back: the note returns, and nothing is to undo.
    viewer->setImageFile(nullptr);
    // Without a photo the viewer shows no notes, so those found after the return must have come
    // from the store.
    QVERIFY(notes().isEmpty());
    viewer->setImageFile(file.data());
    QCOMPARE(textsOf(notes()), QStringList{"Riss"});
    QCOMPARE(viewer->undoStack()->count(), 0);

    // The last note gone, so is the photo's file.
    viewer->setTool(ToolSelect);
    // The note has to be picked first, as Delete acts on the selection.
    QTest::mouseClick(viewer.data(), Qt::LeftButton, {}, onArrow(notes().first()));
    QTest::keyClick(viewer.data(), Qt::Key_Delete);
    QVERIFY(!QFile::exists(path));
}

void TestViewerNotes::snapshotDrawsTheNote()
{
    viewer->setShapeColor(Green);
    // An upright arrow, so that the halo lies directly left and right of it. The tail is at the
    // top, which puts the text above it.
    const QPoint tip(16, 22);
    const QPoint tail(16, 6);
    // Taken before the note exists, to show that the green comes from the note and not from the
    // photo.
    const QImage before = viewer->snapshot().toImage();
    placeNote(tip, tail, QStringLiteral("Heiß"));
    // Two pixels of snapshot a picture pixel: the arrow is green half way
    // along, ringed by the dark halo on either side.
    const QImage after = viewer->snapshot().toImage();
    // (16, 22) + (16, 6) + (1, 1) = (33, 29), twice the centre (16.5, 14.5) of picture pixel (16,
    // 14).
    const QPoint middle = tip + tail + QPoint(1, 1);   // twice the centre of the middle pixel
    // Limits instead of exact values, leaving room for smoothed edges. Pure green has a qGray() of
    // 127, so it cannot pass for dark.
    const auto isGreen = [](QRgb c) { return qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60; };
    const auto isDark = [](QRgb c) { return qGray(c) < 40; };
    QVERIFY(!isGreen(before.pixel(middle)));
    QVERIFY(isGreen(after.pixel(middle)));
    QVERIFY(isDark(after.pixel(middle + QPoint(2, 0))) && isDark(after.pixel(middle - QPoint(2, 0))));
    // The text stands beyond the tail, away from the tip: above it.
    const auto greenIn = [&](const QImage &image) {
        int n = 0;
        // Rows 0 to 11, the part of the snapshot above the tail at picture row 6; 64 columns are
        // 32 picture pixels.
        for (int y = 0; y < tail.y() * 2; ++y) {
            for (int x = 0; x < 64; ++x)
                n += isGreen(image.pixel(x, y)) ? 1 : 0;
        }
        return n;
    };
    QCOMPARE(greenIn(before), 0);
    // A low bar, since the number of green pixels depends on the font.
    QVERIFY2(greenIn(after) > 10, qPrintable(QString::number(greenIn(after))));
}

void TestViewerNotes::dialogRefusesBlankAndLongTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::newRow("a word") << "Riss" << true << QString();
    QTest::newRow("empty") << "" << false << QString();
    QTest::newRow("blank") << "   " << false << QString();
    QTest::newRow("as long as a note holds") << QString(KeptNote::MaxText, QLatin1Char('a')) << true << QString();
    // The message names MaxText + 1, so the field has to take the extra character and not cut the
    // text short.
    QTest::newRow("one too many")
        << QString(KeptNote::MaxText + 1, QLatin1Char('a')) << false
        << QStringLiteral("A note holds at most %1 characters; this one has %2.")
               .arg(KeptNote::MaxText).arg(KeptNote::MaxText + 1);
}

void TestViewerNotes::dialogRefusesBlankAndLongTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    NoteDialog dialog;
    // Shown, not executed, so the test keeps control and can send keys.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Typed key by key, so the message and the button are updated as they would be for a user. The
    // empty row sends no key and checks the state on opening.
    QTest::keyClicks(dialog.textField(), text);
    QCOMPARE(dialog.message(), message);
    QCOMPARE(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled(), accepted);
    // Enter takes a good text and only that.
    QTest::keyClick(dialog.textField(), Qt::Key_Return);
    // A dialog not yet finished has the result Rejected, so a refused text is told apart from a
    // cancelled dialog by the check that it is still visible.
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(dialog.isVisible(), !accepted);
}

// Makes the application object that widgets need and runs the slots. The moc file is included
// after it because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestViewerNotes)
#include "tst_viewernotes.moc"
