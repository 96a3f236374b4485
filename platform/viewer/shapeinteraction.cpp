#include "shapeinteraction.h"

#include "findingcommand.h"
#include "findings.h"
#include "iimagefile.h"
#include "iimageviewer.h"
#include "shape.h"
#include "shapecommand.h"
#include "shapegeometry.h"
#include "shapehost.h"
#include "notecommand.h"
#include "shapepainter.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

ShapeInteraction::ShapeInteraction(ShapeHost *host)
    : m_host(host), m_tool(ToolDot)
{
}

ShapeInteraction::~ShapeInteraction()
{
    // The commands point at the shapes: they go first.
    m_undo.clear();
    qDeleteAll(m_retired);
}

bool ShapeInteraction::setTool(int tool)
{
    if (tool < ToolSelect || (tool > ToolCircle && tool != ToolNote))
        return false;
    cancelDrag();
    m_tool = tool;
    return true;
}

bool ShapeInteraction::select(QObject *shape)
{
    if (!shape) {
        clearSelection();
        return true;
    }
    // Already selected: nothing to redraw. The window selects each shape it
    // hears of, thousands when a photo brings its shapes back.
    if (m_selected && m_selected == shape)
        return true;
    for (::Shape *s : qAsConst(m_shapes)) {
        if (s == shape) {
            m_selected = s;
            m_selectedNote = -1;
            m_host->shapesChanged();
            return true;
        }
    }
    return false;
}

void ShapeInteraction::clearSelection()
{
    if (m_selectedNote >= 0) {
        if (m_drag == Drag::MovingNote)
            cancelDrag();
        m_selectedNote = -1;
        m_host->shapesChanged();
    }
    if (!m_selected)
        return;
    if (m_drag == Drag::Moving)
        finishDrag(m_dragPixel);
    m_selected = nullptr;
    m_host->shapesChanged();
}

::Shape *ShapeInteraction::profileLine() const
{
    if (m_selected && m_selected->kind() == ShapeKind::Line)
        return m_selected;
    if (m_lastLine && m_shapes.contains(m_lastLine.data()))
        return m_lastLine.data();
    return nullptr;
}

void ShapeInteraction::removeAll()
{
    // The window's Remove All: one step that Undo takes back whole.
    cancelDrag();
    if (m_shapes.isEmpty() || !m_keeper.editable())
        return;
    const QList<::Shape *> shapes = m_shapes;
    QList<int> places;
    for (int i = 0; i < shapes.size(); ++i)
        places.append(i);
    for (::Shape *s : shapes)
        hideShape(s);
    m_undo.push(new ShapeCommand(this, ShapeCommand::RemoveAll, shapes, places));
    changeFinished();
}

void ShapeInteraction::remove(::Shape *shape)
{
    if (!shape || !m_shapes.contains(shape) || !m_keeper.editable())
        return;
    if (shape == m_active && m_drag == Drag::Drawing) {
        cancelDrag();
        return;
    }
    if (m_drag == Drag::Moving && shape == m_selected)
        finishDrag(m_dragPixel);
    const int place = m_shapes.indexOf(shape);
    hideShape(shape);
    m_undo.push(new ShapeCommand(this, ShapeCommand::Remove, {shape}, {place}));
    changeFinished();
}

::Shape *ShapeInteraction::shapeAt(const QPoint &widgetPos) const
{
    // An outline under the cursor wins over the inside of a larger shape, so
    // that a dot in a rectangle can still be picked; then the topmost wins.
    const QTransform t = m_host->toWidget();
    ::Shape *best = nullptr;
    int bestRank = 0;
    for (int i = m_shapes.size() - 1; i >= 0; --i) {
        const int rank = m_shapes.at(i)->hit(widgetPos, t);
        if (rank > bestRank) {
            best = m_shapes.at(i);
            bestRank = rank;
        }
    }
    return best;
}

::Shape *ShapeInteraction::createShape(const QPoint &pixel) const
{
    // The viewer owns its shapes as Qt children, on show or off.
    switch (m_tool) {
    case ToolDot:
        return ::Shape::create(ShapeKind::Dot, pixel, m_host->hostWidget());
    case ToolLine:
        return ::Shape::create(ShapeKind::Line, pixel, m_host->hostWidget());
    case ToolRectangle:
        return ::Shape::create(ShapeKind::Rectangle, pixel, m_host->hostWidget());
    case ToolCircle:
        return ::Shape::create(ShapeKind::Circle, pixel, m_host->hostWidget());
    default:
        return nullptr;
    }
}

void ShapeInteraction::addShape(::Shape *shape, bool repaint)
{
    m_shapes.append(shape);
    m_selected = shape;
    m_selectedNote = -1;
    followName(shape);
    if (shape->kind() == ShapeKind::Line)
        m_lastLine = shape;
    if (const double *values = m_host->temperaturesUnder(parametersOf(shape)))
        shape->measure(values, m_host->pictureSize());
    if (repaint)
        m_host->shapesChanged();
    m_host->shapeMeasured(shape, shape->param());
}

void ShapeInteraction::followName(::Shape *shape)
{
    // The window names a shape once it hears of it: the label and the
    // panels that name the shape show the new name.
    QObject::connect(shape, &::Shape::nameChanged, m_host->hostWidget(), [this] { m_host->shapesChanged(); });
}

ObjectParameters ShapeInteraction::photoParameters() const
{
    const IImageFile *photo = m_host->measuredPhoto();
    return Findings::photoParameters(photo ? photo->data() : nullptr,
                                     m_keeper.photoSettings());
}

ObjectParameters ShapeInteraction::parametersOf(const ::Shape *shape) const
{
    return shape && shape->finding().ownParameters ? shape->finding().parameters : photoParameters();
}

KeptPhoto ShapeInteraction::keptPhoto() const
{
    KeptPhoto photo = m_keeper.photoSettings();
    photo.notes = m_notes;
    photo.shapes.clear();
    for (const ::Shape *s : m_shapes)
        photo.shapes.append(ShapeKeeper::keptOf(s));
    return photo;
}

void ShapeInteraction::setPhotoSettings(const KeptPhoto &settings)
{
    KeptPhoto before = m_keeper.photoSettings();
    KeptPhoto after = settings;
    after.shapes.clear();
    if (after == before || !m_keeper.editable())
        return;
    cancelDrag();
    m_undo.push(new FindingCommand(this, before, after));
}

void ShapeInteraction::setFinding(::Shape *shape, const ShapeFinding &finding)
{
    if (!shape || !m_shapes.contains(shape) || shape->finding() == finding || !m_keeper.editable())
        return;
    cancelDrag();
    QList<::Shape *> shapes{shape};
    QList<ShapeFinding> before{shape->finding()};
    QList<ShapeFinding> after{finding};
    if (finding.reference) {
        for (::Shape *other : qAsConst(m_shapes)) {
            if (other != shape && other->finding().reference) {
                ShapeFinding unmarked = other->finding();
                unmarked.reference = false;
                shapes.append(other);
                before.append(other->finding());
                after.append(unmarked);
            }
        }
    }
    m_undo.push(new FindingCommand(this, shapes, before, after));
}

void ShapeInteraction::applyPhotoSettings(const KeptPhoto &settings)
{
    m_keeper.keepSettings(settings);
    m_notes = settings.notes;
    if (m_selectedNote >= m_notes.size())
        m_selectedNote = -1;
    m_host->keepingProblem(m_keeper.problem());
    m_host->temperaturesChanged();
    measureAndReportKeepingSelection(m_shapes);
}

void ShapeInteraction::applyFindings(const QList<::Shape *> &shapes, const QList<ShapeFinding> &findings)
{
    for (int i = 0; i < shapes.size() && i < findings.size(); ++i)
        shapes.at(i)->setFinding(findings.at(i));
    measureAndReportKeepingSelection(shapes);
    changeFinished();
}

void ShapeInteraction::measureAndReportKeepingSelection(const QList<::Shape *> &shapes)
{
    ::Shape *const selected = m_selected;
    bool reported = false;
    for (::Shape *s : shapes) {
        if (m_shapes.contains(s)) {
            measureAndReport(s);
            reported = true;
        }
    }
    if (!reported || m_selected == selected)
        return;
    if (selected)
        select(selected);
    else
        clearSelection();
    m_host->shapeSelected(m_selected);
}

void ShapeInteraction::measureAndReport(::Shape *shape)
{
    if (const double *values = m_host->temperaturesUnder(parametersOf(shape)))
        shape->measure(values, m_host->pictureSize());
    m_host->shapesChanged();
    m_host->shapeMeasured(shape, shape->param());
}

void ShapeInteraction::showShape(::Shape *shape, int place)
{
    if (m_shapes.contains(shape))
        return;
    m_retired.removeOne(shape);
    if (place < 0 || place > m_shapes.size())
        place = m_shapes.size();
    m_shapes.insert(place, shape);
    followName(shape);
    // The shape comes back as the same object, still carrying its name:
    // the table shows it again with its values in the unit now shown.
    measureAndReport(shape);
}

int ShapeInteraction::hideShape(::Shape *shape, bool repaint)
{
    const int place = m_shapes.indexOf(shape);
    if (place < 0)
        return -1;
    if (shape == m_active) {
        m_active = nullptr;
        m_drag = Drag::None;
    }
    if (shape == m_selected) {
        m_selected = nullptr;
        if (m_drag == Drag::Moving)
            m_drag = Drag::None;
    }
    m_shapes.removeAt(place);
    QObject::disconnect(shape, &::Shape::nameChanged, m_host->hostWidget(), nullptr);
    m_retired.append(shape);
    // The main window reads the record until it hears of the removal; the
    // record lives on with the shape, off show.
    m_host->shapeRemoved(shape);
    if (repaint)
        m_host->shapesChanged();
    return place;
}

void ShapeInteraction::shiftShape(::Shape *shape, const QPoint &delta)
{
    if (!m_shapes.contains(shape))
        return;
    shape->moveBy(delta);
    measureAndReport(shape);
}

void ShapeInteraction::changeFinished()
{
    // The store mirrors the shapes on show: an undone drawing is not among them.
    m_keeper.keep(m_shapes);
    m_host->keepingProblem(m_keeper.problem());
}

void ShapeInteraction::dropAll()
{
    cancelDrag();
    // Another photo: nothing of this one's can be undone any more.
    m_undo.clear();
    // The view is made anew for the next photo: no repaint per shape.
    while (!m_shapes.isEmpty())
        hideShape(m_shapes.last(), false);
    qDeleteAll(m_retired);
    m_retired.clear();
    m_drag = Drag::None;
    m_lastLine = nullptr;
    m_notes.clear();
    m_selectedNote = -1;
}

void ShapeInteraction::restore()
{
    // In their old order, each reported as drawn, with the name it had; the
    // view and its panels are made once for all of them, not once a shape.
    const QVector<KeptShape> kept = m_keeper.open(m_host->measuredPhoto(),
                                                  m_host->pictureSize());
    for (const KeptShape &k : kept) {
        if (::Shape *shape = ShapeKeeper::create(k, m_host->hostWidget()))
            addShape(shape, false);
    }
    m_notes = m_keeper.photoSettings().notes;
    if (!kept.isEmpty() || !m_notes.isEmpty())
        m_host->shapesChanged();
}

void ShapeInteraction::remeasure()
{
    // Records change in place; the main window re-reads them on updateUnit.
    for (::Shape *s : qAsConst(m_shapes)) {
        if (const double *values = m_host->temperaturesUnder(parametersOf(s)))
            s->measure(values, m_host->pictureSize());
    }
}

void ShapeInteraction::cancelDrag()
{
    if (m_drag == Drag::PlacingNote) {
        m_drag = Drag::None;
        m_host->hostWidget()->update();
        return;
    }
    if (m_drag == Drag::MovingNote) {
        // As a shape's: a move broken off stays where it got to, as one step.
        m_drag = Drag::None;
        if (m_notes != m_notesBefore)
            m_undo.push(new NoteCommand(this, m_notesBefore, m_notes, m_selectedNote));
        return;
    }
    if (m_drag == Drag::Drawing && m_active) {
        ::Shape *active = m_active;
        m_active = nullptr;
        if (m_shapes.contains(active)) {
            hideShape(active);
            m_retired.removeOne(active);
        }
        delete active;
    } else if (m_drag == Drag::Moving) {
        // A move broken off stays where it got to, as one step.
        finishDrag(m_dragPixel);
    }
    m_active = nullptr;
    m_drag = Drag::None;
}

void ShapeInteraction::finishDrag(const QPoint &pixel)
{
    if (m_drag == Drag::Moving) {
        moveSelected(pixel);
        m_drag = Drag::None;
        if (m_selected && !m_moveTotal.isNull()) {
            m_undo.push(new ShapeCommand(this, ShapeCommand::Move, {m_selected}, {}, m_moveTotal));
            m_moveTotal = QPoint();
            changeFinished();
        }
        m_moveTotal = QPoint();
        return;
    }
    if (m_drag != Drag::Drawing || !m_active)
        return;
    // A drag keeps its end in reach of the picture, so that a shape can be
    // partly outside it but not lost far away.
    const QSize size = m_host->pictureSize();
    const QPoint end(qBound(-size.width(), pixel.x(), 2 * size.width() - 1),
                     qBound(-size.height(), pixel.y(), 2 * size.height() - 1));
    if (end != m_dragPixel || !m_shapes.contains(m_active)) {
        m_dragPixel = end;
        m_active->setEnd(end);
        if (m_shapes.contains(m_active))
            measureAndReport(m_active);
        else if (end != m_active->start())
            addShape(m_active);
    }
}

void ShapeInteraction::moveSelected(const QPoint &pixel)
{
    if (!m_selected)
        return;
    const QPoint delta = coveringMove(m_selected, pixel.x() - m_dragPixel.x(), pixel.y() - m_dragPixel.y());
    if (delta.isNull())
        return;
    m_selected->moveBy(delta);
    m_dragPixel += delta;
    m_moveTotal += delta;
    measureAndReport(m_selected);
}

QPoint ShapeInteraction::coveringMove(const ::Shape *shape, int dx, int dy) const
{
    // The bounds touching the picture first; then, since a circle's bounds
    // can touch it with no pixel inside, the covered pixels decide: each
    // step is given up only as far as needed, along one axis if that will do.
    const QRect b = shape->pixelBounds();
    const QSize size = m_host->pictureSize();
    dx = qBound(-b.right(), dx, size.width() - 1 - b.left());
    dy = qBound(-b.bottom(), dy, size.height() - 1 - b.top());
    const auto covers = [&](int x, int y) {
        return !ShapeGeometry::spans(shape->kind(), shape->start() + QPoint(x, y),
                                     shape->end() + QPoint(x, y), size).isEmpty();
    };
    if (covers(dx, dy))
        return QPoint(dx, dy);
    const auto towardZero = [](int v) { return v > 0 ? v - 1 : v + 1; };
    for (int x = dx, y = dy; x != 0 || y != 0;) {
        if (x != 0) {
            x = towardZero(x);
            if (covers(x, dy))
                return QPoint(x, dy);
        }
        if (y != 0) {
            y = towardZero(y);
            if (covers(dx, y))
                return QPoint(dx, y);
        }
        if (covers(x, y))
            return QPoint(x, y);
    }
    return QPoint();   // where it is, it covers a pixel
}

bool ShapeInteraction::mousePress(QMouseEvent *event)
{
    const bool pan = event->button() == Qt::MiddleButton
        || (event->button() == Qt::LeftButton && m_spaceHeld);
    if (pan && m_drag == Drag::None) {
        m_host->hostWidget()->setFocus(Qt::MouseFocusReason);
        m_drag = Drag::Panning;
        m_panLast = event->pos();
        m_host->updateCursorShape(event->pos());
        return true;
    }
    if (event->button() != Qt::LeftButton || m_drag != Drag::None)
        return false;
    m_host->hostWidget()->setFocus(Qt::MouseFocusReason);
    const QPoint pixel = m_host->pixelAt(event->pos());
    // Notes lie over the shapes: the tools that pick pick them first.
    const int note = m_tool == ToolSelect || m_tool == ToolNote ? noteAt(event->pos()) : -1;
    if (note >= 0) {
        selectNote(note);
        if (m_keeper.editable()) {
            m_drag = Drag::MovingNote;
            m_dragPixel = pixel;
            m_notesBefore = m_notes;
        }
        m_host->updateCursorShape(event->pos());
        return true;
    }
    if (m_tool == ToolSelect) {
        // A click beside every shape keeps the selection, so the table's
        // current row, the eraser and Remove still mean the same shape.
        ::Shape *hit = shapeAt(event->pos());
        if (hit) {
            m_selected = hit;
            m_host->shapesChanged();
            m_host->shapeSelected(hit);
            if (m_keeper.editable()) {
                m_drag = Drag::Moving;
                m_dragPixel = pixel;
                m_moveTotal = QPoint();
            }
        }
        m_host->updateCursorShape(event->pos());
        return true;
    }
    if (!m_host->temperatures() || !m_host->insidePicture(pixel)
        || !m_host->viewArea().contains(event->pos()) || !m_keeper.editable())
        return true;
    if (m_tool == ToolNote) {
        m_draft = KeptNote{pixel, pixel, QString()};
        m_drag = Drag::PlacingNote;
        return true;
    }
    ::Shape *shape = createShape(pixel);
    if (!shape)
        return true;
    if (m_tool == ToolDot) {
        addShape(shape);
        m_undo.push(new ShapeCommand(this, ShapeCommand::Draw, {shape}));
        changeFinished();
        return true;
    }
    m_active = shape;
    m_drag = Drag::Drawing;
    m_dragPixel = pixel;
    return true;
}

bool ShapeInteraction::panTo(const QPoint &widgetPos)
{
    if (m_drag != Drag::Panning)
        return false;
    m_host->panView(widgetPos - m_panLast);
    m_panLast = widgetPos;
    return true;
}

void ShapeInteraction::dragTo(const QPoint &pixel)
{
    if (m_drag == Drag::Drawing) {
        finishDrag(pixel);
    } else if (m_drag == Drag::Moving) {
        moveSelected(pixel);
    } else if (m_drag == Drag::PlacingNote) {
        // The text stands at the tail: it stays on the picture.
        const QSize size = m_host->pictureSize();
        m_draft.tail = QPoint(qBound(0, pixel.x(), size.width() - 1), qBound(0, pixel.y(), size.height() - 1));
        m_host->hostWidget()->update();
    } else if (m_drag == Drag::MovingNote) {
        moveNote(pixel);
    }
}

bool ShapeInteraction::mouseRelease(QMouseEvent *event)
{
    if (m_drag == Drag::Panning) {
        if (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton)
            m_drag = Drag::None;
        m_host->updateCursorShape(event->pos());
        return true;
    }
    if (event->button() != Qt::LeftButton || m_drag == Drag::None)
        return false;
    const QPoint pixel = m_host->pixelAt(event->pos());
    if (m_drag == Drag::PlacingNote || m_drag == Drag::MovingNote) {
        dragTo(pixel);
        if (m_drag == Drag::PlacingNote)
            finishNote();
        else
            cancelDrag();   // the move, as one step
        m_host->updateCursorShape(event->pos());
        return true;
    }
    const bool drawing = m_drag == Drag::Drawing;
    finishDrag(pixel);
    if (drawing) {
        // Released where it started: a shape of no extent is not kept.
        if (m_active && !m_shapes.contains(m_active))
            delete m_active;
        else if (m_active)
            m_undo.push(new ShapeCommand(this, ShapeCommand::Draw, {m_active}));
        if (m_active && m_shapes.contains(m_active))
            changeFinished();
        m_active = nullptr;
    }
    m_drag = Drag::None;
    m_host->updateCursorShape(event->pos());
    return true;
}

bool ShapeInteraction::keyPress(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        removeSelected();
        return true;
    case Qt::Key_Escape:
        // A drag under way is broken off first; then the selection goes.
        if (dragging()) {
            cancelDrag();
        } else if (m_selectedNote >= 0) {
            clearSelection();
        } else if (m_selected) {
            clearSelection();
            m_host->shapeSelected(nullptr);
        }
        return true;
    case Qt::Key_Space:
        if (!event->isAutoRepeat()) {
            m_spaceHeld = true;
            m_host->updateCursorShape(m_host->hostWidget()->mapFromGlobal(QCursor::pos()));
        }
        return true;
    default:
        return false;
    }
}

bool ShapeInteraction::keyRelease(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space || event->isAutoRepeat())
        return false;
    m_spaceHeld = false;
    m_host->updateCursorShape(m_host->hostWidget()->mapFromGlobal(QCursor::pos()));
    return true;
}

Qt::CursorShape ShapeInteraction::cursorAt(const QPoint &widgetPos) const
{
    if (m_drag == Drag::Moving || m_drag == Drag::Panning)
        return Qt::ClosedHandCursor;
    if (m_spaceHeld && m_host->zoomed())
        return Qt::OpenHandCursor;
    if ((m_tool == ToolSelect || m_tool == ToolNote) && noteAt(widgetPos) >= 0)
        return Qt::OpenHandCursor;
    if (m_tool == ToolSelect)
        return shapeAt(widgetPos) ? Qt::OpenHandCursor : Qt::ArrowCursor;
    if (m_host->temperatures() && m_keeper.editable() && m_host->insidePicture(m_host->pixelAt(widgetPos)))
        return Qt::CrossCursor;
    return Qt::ArrowCursor;
}

// --- Notes ---

void ShapeInteraction::removeSelected()
{
    if (m_selectedNote >= 0)
        removeNote(m_selectedNote);
    else
        remove(m_selected);
}

bool ShapeInteraction::selectNote(int index)
{
    if (index < 0 || index >= m_notes.size())
        return false;
    if (m_selected) {
        if (m_drag == Drag::Moving)
            finishDrag(m_dragPixel);
        m_selected = nullptr;
        m_host->shapeSelected(nullptr);
    }
    m_selectedNote = index;
    m_host->shapesChanged();
    return true;
}

int ShapeInteraction::noteAt(const QPoint &widgetPos) const
{
    const QTransform t = m_host->toWidget();
    const QFont font = ShapePainter::labelFont(m_host->hostWidget()->font());
    for (int i = m_notes.size() - 1; i >= 0; --i) {
        if (NoteOutline::hit(ShapePainter::noteLayout(m_notes.at(i), m_host->pictureSize(), t, font), widgetPos))
            return i;
    }
    return -1;
}

void ShapeInteraction::setNoteText(int index, const QString &text)
{
    const QString cut = text.trimmed().left(KeptNote::MaxText);
    if (index < 0 || index >= m_notes.size() || cut.isEmpty() || cut == m_notes.at(index).text
        || !m_keeper.editable())
        return;
    cancelDrag();
    QVector<KeptNote> after = m_notes;
    after[index].text = cut;
    m_undo.push(new NoteCommand(this, m_notes, after, index));
}

void ShapeInteraction::removeNote(int index)
{
    if (index < 0 || index >= m_notes.size() || !m_keeper.editable())
        return;
    cancelDrag();
    QVector<KeptNote> after = m_notes;
    after.removeAt(index);
    m_undo.push(new NoteCommand(this, m_notes, after, -1));
}

void ShapeInteraction::applyNotes(const QVector<KeptNote> &notes, int selected)
{
    m_notes = notes;
    if (selected >= 0 && selected < m_notes.size())
        selectNote(selected);
    else
        m_selectedNote = -1;
    KeptPhoto settings = m_keeper.photoSettings();
    settings.notes = notes;
    m_keeper.keepSettings(settings);
    m_host->keepingProblem(m_keeper.problem());
    m_host->shapesChanged();
}

void ShapeInteraction::finishNote()
{
    m_drag = Drag::None;
    KeptNote note = m_draft;
    const QSize size = m_host->pictureSize();
    if (note.tail == note.tip) {
        // A click: the text goes up and to the right of the tip, or where there is room.
        const int dx = qMax(2, size.width() / 8);
        const int dy = qMax(2, size.height() / 8);
        note.tail = QPoint(note.tip.x() + dx < size.width() ? note.tip.x() + dx : note.tip.x() - dx,
                           note.tip.y() - dy >= 0 ? note.tip.y() - dy : note.tip.y() + dy);
        note.tail = QPoint(qBound(0, note.tail.x(), size.width() - 1), qBound(0, note.tail.y(), size.height() - 1));
    }
    m_draft = note;
    m_drag = Drag::PlacingNote;   // shown while the text is asked for
    m_host->hostWidget()->update();
    const QByteArray photo = m_keeper.key();
    QString text;
    const bool given = m_host->askNoteText(&text);
    // The photo may have gone while the user typed (a card pulled).
    const bool stillHere = m_drag == Drag::PlacingNote && m_keeper.key() == photo && m_keeper.editable();
    if (m_drag == Drag::PlacingNote)
        m_drag = Drag::None;
    m_host->hostWidget()->update();
    text = text.trimmed().left(KeptNote::MaxText);
    if (!given || !stillHere || text.isEmpty())
        return;
    note.text = text;
    QVector<KeptNote> after = m_notes;
    after.append(note);
    m_undo.push(new NoteCommand(this, m_notes, after, after.size() - 1));
}

void ShapeInteraction::moveNote(const QPoint &pixel)
{
    if (m_selectedNote < 0 || m_selectedNote >= m_notes.size())
        return;
    // The tip stays on the picture, where it points at something.
    KeptNote &note = m_notes[m_selectedNote];
    const QSize size = m_host->pictureSize();
    const int dx = qBound(-note.tip.x(), pixel.x() - m_dragPixel.x(), size.width() - 1 - note.tip.x());
    const int dy = qBound(-note.tip.y(), pixel.y() - m_dragPixel.y(), size.height() - 1 - note.tip.y());
    if (dx == 0 && dy == 0)
        return;
    note.tip += QPoint(dx, dy);
    note.tail += QPoint(dx, dy);
    m_dragPixel += QPoint(dx, dy);
    m_host->hostWidget()->update();
}
