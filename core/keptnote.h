#ifndef KEPTNOTE_H
#define KEPTNOTE_H

#include <QPoint>
#include <QString>

// A text note the user put on a photo: an arrow from its tail to the
// picture pixel it points at, and a line of plain text at the tail. It
// measures nothing; it is kept and drawn with the photo's shapes.
struct KeptNote
{
    QPoint tip;    // picture pixels: where the arrow's head points
    QPoint tail;   // picture pixels: where the text stands
    QString text;  // plain text, at most MaxText characters

    // A few words to a short sentence: more would cover the photo.
    static constexpr int MaxText = 200;

    bool operator==(const KeptNote &o) const { return tip == o.tip && tail == o.tail && text == o.text; }
    bool operator!=(const KeptNote &o) const { return !(*this == o); }
};

#endif // KEPTNOTE_H
