/*
 * Undoes and redoes drawing, moving and removing shapes by asking the owner to show, hide or shift
 * them. m_done records whether the change is in force, and each undo or effective redo ends with
 * one changeFinished(), after all its shapes are handled.
 */
#include "shapecommand.h"

#include "shapeinteraction.h"

ShapeCommand::ShapeCommand(ShapeInteraction *owner, Kind kind, const QList<Shape *> &shapes,
                           const QList<int> &places, const QPoint &delta)
    : m_owner(owner), m_kind(kind), m_shapes(shapes), m_places(places), m_delta(delta)
{
}

void ShapeCommand::undo()
{
    m_done = false;
    switch (m_kind) {
    case Draw:
        for (Shape *s : qAsConst(m_shapes))
            m_owner->hideShape(s);
        break;
    case Move:
        // A move concerns only the first shape, so the list must not be empty.
        m_owner->shiftShape(m_shapes.first(), -m_delta);
        break;
    case Remove:
    case RemoveAll:
        // Back in their old places, lowest first, so every place is right.
        for (int i = 0; i < m_shapes.size(); ++i)
            m_owner->showShape(m_shapes.at(i), m_places.value(i, -1));
        break;
    }
    m_owner->changeFinished();
}

void ShapeCommand::redo()
{
    if (m_done)
        return;   // pushed after the change was made
    m_done = true;
    switch (m_kind) {
    case Draw:
        for (Shape *s : qAsConst(m_shapes))
            m_owner->showShape(s, -1);
        break;
    case Move:
        m_owner->shiftShape(m_shapes.first(), m_delta);
        break;
    case Remove:
    case RemoveAll:
        for (Shape *s : qAsConst(m_shapes))
            m_owner->hideShape(s);
        break;
    }
    m_owner->changeFinished();
}
