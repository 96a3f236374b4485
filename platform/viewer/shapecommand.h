#ifndef SHAPECOMMAND_H
#define SHAPECOMMAND_H

#include <QList>
#include <QPoint>
#include <QUndoCommand>

class ShapeInteraction;
class Shape;

// One finished change to the viewer's shapes, to take back and to do again:
// a shape drawn, moved by one drag (one step however long the drag), removed, or all removed at once. The
// shapes stay alive while off show, so that a shape brought back is the same
// object with the same name and record; the interaction frees them with
// its stack. The first redo() is skipped: the change has already happened.
class ShapeCommand : public QUndoCommand
{
public:
    enum Kind { Draw, Move, Remove, RemoveAll };

    // shapes with their places in the drawing order, for Remove and RemoveAll.
    ShapeCommand(ShapeInteraction *owner, Kind kind, const QList<Shape *> &shapes,
                 const QList<int> &places = {}, const QPoint &delta = QPoint());

    void undo() override;
    void redo() override;
    Kind kind() const { return m_kind; }

private:
    ShapeInteraction *m_owner;
    Kind m_kind;
    QList<Shape *> m_shapes;
    QList<int> m_places;
    QPoint m_delta;        // Move: picture pixels
    bool m_done = true;    // the change is on show when the command is pushed
};

#endif // SHAPECOMMAND_H
