#ifndef SHAPEINTERACTION_H
#define SHAPEINTERACTION_H

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QUndoStack>
#include <QVector>

#include "keptnote.h"

#include "shapefinding.h"
#include "shapekeeper.h"

class ShapeHost;
class QKeyEvent;
class QMouseEvent;
class QObject;
class Shape;
class ShapeCommand;
class NoteCommand;

// What the mouse and keys do with the viewer's measurement shapes: the
// shapes on show and their selection, drawing, moving, removing and
// panning drags, the undo stack of those changes and the store that keeps
// the photo's shapes after each of them. The viewer forwards its events
// here and, as its host, is told of every change, which it reports and
// repaints.
class ShapeInteraction
{
public:
    explicit ShapeInteraction(ShapeHost *host);
    ~ShapeInteraction();

    // The viewer's own tool beside the window's shape tools: it places notes.
    static constexpr int ToolNote = 5;

    int tool() const { return m_tool; }
    // False, and nothing changes, for a tool the viewer does not know.
    bool setTool(int tool);

    // The shapes on show in drawing order; the last is on top.
    const QList<::Shape *> &shapes() const { return m_shapes; }
    ::Shape *selected() const { return m_selected; }
    // False when shape is not on show; null selects nothing.
    bool select(QObject *shape);
    // Nothing is selected any more: the tools and panels take the whole photo.
    void clearSelection();
    // The shape under a widget point, if any.
    ::Shape *shapeAt(const QPoint &widgetPos) const;
    // The selected line, or else the line drawn last while it is on show.
    ::Shape *profileLine() const;
    QUndoStack *undoStack() { return &m_undo; }

    // The photo's parameters and ambient as kept (no shapes), the
    // parameters in force for the photo (kept, else the camera's) and for a shape.
    const KeptPhoto &photoSettings() const { return m_keeper.photoSettings(); }
    ObjectParameters photoParameters() const;
    ObjectParameters parametersOf(const ::Shape *shape) const;
    // The photo's settings with the findings of the shapes on show.
    KeptPhoto keptPhoto() const;

    // Each a step that Undo takes back.
    void setPhotoSettings(const KeptPhoto &settings);
    // A shape's finding; marking it the reference unmarks any other.
    void setFinding(::Shape *shape, const ShapeFinding &finding);
    void remove(::Shape *shape);
    // The selected note, else the selected shape.
    void removeSelected();
    void removeAll();
    // A drawing under way is dropped, a move under way stays where it got
    // to, a pan ends.
    void cancelDrag();
    bool dragging() const { return m_drag != Drag::None; }

    // The photo's notes in the order placed, and the index of the selected
    // one (-1: none). A note is selected apart from the shapes: selecting
    // one lets go of the other.
    const QVector<KeptNote> &notes() const { return m_notes; }
    int selectedNote() const { return m_selectedNote; }
    bool selectNote(int index);
    // The note under a widget point, -1 for none; the topmost wins.
    int noteAt(const QPoint &widgetPos) const;
    // The note being placed, while its arrow is dragged; null else.
    const KeptNote *draftNote() const { return m_drag == Drag::PlacingNote ? &m_draft : nullptr; }
    // Each a step that Undo takes back; an empty text changes nothing.
    void setNoteText(int index, const QString &text);
    void removeNote(int index);

    // Another photo is coming: its shapes leave and nothing can be undone.
    void dropAll();
    // The shapes kept for the photo now on show come back, each reported as drawn.
    void restore();
    // How the photo's kept file was read; while the photo is not editable
    // no shape is drawn and its settings stay.
    const ShapeKeeper &keeper() const { return m_keeper; }
    bool editable() const { return m_keeper.editable(); }
    // The photo's file of a newer version is kept aside and the photo starts
    // with no shapes; false, with the keeper's problem, when it cannot.
    bool startAfresh() { return m_keeper.startAfresh(); }
    // The photo's temperatures changed unit: the records are measured again.
    void remeasure();

    // Mouse and keys; false when the event is not theirs, for the widget's
    // default handling. Positions in widget coordinates.
    bool mousePress(QMouseEvent *event);
    // True when the move was a pan step and nothing else is to be done.
    bool panTo(const QPoint &widgetPos);
    // The drag under way follows the mouse to pixel (picture pixels).
    void dragTo(const QPoint &pixel);
    bool mouseRelease(QMouseEvent *event);
    bool keyPress(QKeyEvent *event);
    bool keyRelease(QKeyEvent *event);
    void focusLost() { m_spaceHeld = false; }
    // The cursor that tells what a press at widgetPos would do.
    Qt::CursorShape cursorAt(const QPoint &widgetPos) const;

private:
    friend class ShapeCommand;
    friend class FindingCommand;
    friend class NoteCommand;
    enum class Drag { None, Drawing, Moving, Panning, PlacingNote, MovingNote };

    // A new shape of the current tool at a picture pixel.
    ::Shape *createShape(const QPoint &pixel) const;
    // repaint false: the caller repaints once after a batch of shapes.
    void addShape(::Shape *shape, bool repaint = true);
    // A shape on show: its name's changes repaint the view and the panels.
    void followName(::Shape *shape);
    void measureAndReport(::Shape *shape);
    // Several shapes measured and reported again: the window marks each
    // shape it hears of, so the one selected before is marked again after.
    void measureAndReportKeepingSelection(const QList<::Shape *> &shapes);
    // The undo commands' steps: a shape back on show at place (-1: on top),
    // a shape off show (kept alive for a redo), a shape moved.
    void showShape(::Shape *shape, int place);
    int hideShape(::Shape *shape, bool repaint = true);
    void shiftShape(::Shape *shape, const QPoint &delta);
    // The finding commands' steps.
    void applyPhotoSettings(const KeptPhoto &settings);
    void applyFindings(const QList<::Shape *> &shapes, const QList<ShapeFinding> &findings);
    // A change to the shapes is finished: drawn, moved, removed, undone or
    // done again (not the dropping of a photo's shapes).
    void changeFinished();
    // The note commands' step: the notes shown and kept, one selected.
    void applyNotes(const QVector<KeptNote> &notes, int selected);
    // The note under way gets its text and becomes one step, or is dropped.
    void finishNote();
    void moveNote(const QPoint &pixel);
    void finishDrag(const QPoint &pixel);
    void moveSelected(const QPoint &pixel);
    QPoint coveringMove(const ::Shape *shape, int dx, int dy) const;

    ShapeHost *m_host;
    int m_tool;
    QList<::Shape *> m_shapes;          // in drawing order; the last is on top
    ::Shape *m_selected = nullptr;
    ::Shape *m_active = nullptr;        // being drawn; not yet in m_shapes until it covers a drag
    Drag m_drag = Drag::None;
    QPoint m_dragPixel;               // last pixel handled by the drag
    QPoint m_moveTotal;               // how far the drag has moved the selected shape
    QPoint m_panLast;                 // widget point of the last pan step
    bool m_spaceHeld = false;
    QUndoStack m_undo;
    QList<::Shape *> m_retired;         // off show, kept for the undo stack
    QPointer<::Shape> m_lastLine;       // the line drawn last, for the profile
    ShapeKeeper m_keeper;
    QVector<KeptNote> m_notes;
    int m_selectedNote = -1;
    KeptNote m_draft;                 // the note being placed
    QVector<KeptNote> m_notesBefore;  // the notes as they were when a note's move began
};

#endif // SHAPEINTERACTION_H
