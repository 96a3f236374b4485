#ifndef KEPTSHAPE_H
#define KEPTSHAPE_H

#include <QPoint>
#include <QString>

#include "objectparameters.h"
#include "shapegeometry.h"

// One measurement shape as it is kept for a photo: what it is, where it
// lies (picture pixels), the name the user saw, and what makes it a
// finding: parameters of its own, the reference mark and a comment. Its
// temperatures are always recomputed from the photo, in the unit then shown.
struct KeptShape
{
    ShapeKind kind = ShapeKind::Dot;
    QPoint start;
    QPoint end;
    QString name;   // "S1", "S2", ... as shown in the shape table

    bool ownParameters = false;    // false: the shape follows the photo's
    ObjectParameters parameters{};   // in force only with ownParameters
    bool reference = false;        // the photo's reference for ΔT
    QString comment{};             // the finding's text, at most MaxComment characters

    static constexpr int MaxComment = 500;

    bool operator==(const KeptShape &o) const
    {
        return kind == o.kind && start == o.start && end == o.end && name == o.name
            && ownParameters == o.ownParameters && (!ownParameters || parameters == o.parameters)
            && reference == o.reference && comment == o.comment;
    }
    bool operator!=(const KeptShape &o) const { return !(*this == o); }
};

#endif // KEPTSHAPE_H
