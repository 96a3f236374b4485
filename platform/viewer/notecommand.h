#ifndef NOTECOMMAND_H
#define NOTECOMMAND_H

#include <QUndoCommand>
#include <QVector>

#include "keptnote.h"

class ShapeInteraction;

// One finished change to the photo's notes (one placed, moved by one drag,
// its text edited, or removed), to take back and to do again: the notes
// before and after, whole, since a photo carries only a few.
class NoteCommand : public QUndoCommand
{
public:
    // selected: the note selected once the change is done, -1 for none.
    NoteCommand(ShapeInteraction *owner, const QVector<KeptNote> &before, const QVector<KeptNote> &after,
                int selected);

    void undo() override;
    void redo() override;

private:
    ShapeInteraction *m_owner;
    QVector<KeptNote> m_before;
    QVector<KeptNote> m_after;
    int m_selected;
};

#endif // NOTECOMMAND_H
