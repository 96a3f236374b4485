#include "notecommand.h"

#include "shapeinteraction.h"

NoteCommand::NoteCommand(ShapeInteraction *owner, const QVector<KeptNote> &before, const QVector<KeptNote> &after,
                         int selected)
    : m_owner(owner), m_before(before), m_after(after), m_selected(selected)
{
}

void NoteCommand::undo()
{
    m_owner->applyNotes(m_before, -1);
}

void NoteCommand::redo()
{
    // Also when pushed: a move already on show is only kept then.
    m_owner->applyNotes(m_after, m_selected);
}
