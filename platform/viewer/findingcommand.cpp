/*
 * Keeps a before and an after state and hands one of them to the owner. The constructor used
 * settles whether that is the photo's settings or the shapes' findings; the other members stay at
 * their defaults. Owner and shapes are plain pointers that must outlive the command.
 */
#include "findingcommand.h"

#include "shapeinteraction.h"

FindingCommand::FindingCommand(ShapeInteraction *owner, const KeptPhoto &before, const KeptPhoto &after)
    : m_owner(owner), m_photo(true), m_photoBefore(before), m_photoAfter(after)
{
}

FindingCommand::FindingCommand(ShapeInteraction *owner, const QList<Shape *> &shapes,
                               const QList<ShapeFinding> &before, const QList<ShapeFinding> &after)
    : m_owner(owner), m_photo(false), m_shapes(shapes), m_before(before), m_after(after)
{
}

void FindingCommand::undo()
{
    apply(false);
}

// QUndoStack also calls this when the command is pushed.
void FindingCommand::redo()
{
    apply(true);
}

void FindingCommand::apply(bool after)
{
    if (m_photo)
        m_owner->applyPhotoSettings(after ? m_photoAfter : m_photoBefore);
    else
        m_owner->applyFindings(m_shapes, after ? m_after : m_before);
}
