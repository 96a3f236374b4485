#ifndef FINDINGCOMMAND_H
#define FINDINGCOMMAND_H

#include <QList>
#include <QUndoCommand>

#include "keptphoto.h"
#include "shapefinding.h"

class ShapeInteraction;
class Shape;

// One change to what makes the photo's shapes findings, to take back and
// do again: the photo's parameters and ambient, or the parameters,
// reference mark or comment of shapes (a new reference takes the mark off
// the old one in the same step).
class FindingCommand : public QUndoCommand
{
public:
    // The photo's settings (their shapes unused).
    FindingCommand(ShapeInteraction *owner, const KeptPhoto &before, const KeptPhoto &after);
    // Shapes with their findings before and after, index for index.
    FindingCommand(ShapeInteraction *owner, const QList<Shape *> &shapes, const QList<ShapeFinding> &before,
                   const QList<ShapeFinding> &after);

    void undo() override;
    void redo() override;

private:
    void apply(bool after);

    ShapeInteraction *m_owner;
    bool m_photo;
    KeptPhoto m_photoBefore;
    KeptPhoto m_photoAfter;
    QList<Shape *> m_shapes;
    QList<ShapeFinding> m_before;
    QList<ShapeFinding> m_after;
};

#endif // FINDINGCOMMAND_H
