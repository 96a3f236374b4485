#ifndef KEPTSHAPE_H
#define KEPTSHAPE_H

#include <QPoint>
#include <QString>

#include "shapegeometry.h"

// One measurement shape as it is kept for a photo: what it is, where it
// lies (picture pixels) and the name the user saw. Its temperatures are
// always recomputed from the photo, in the unit then shown.
struct KeptShape
{
    ShapeKind kind = ShapeKind::Dot;
    QPoint start;
    QPoint end;
    QString name;   // "S1", "S2", ... as shown in the shape table

    bool operator==(const KeptShape &o) const
    {
        return kind == o.kind && start == o.start && end == o.end && name == o.name;
    }
    bool operator!=(const KeptShape &o) const { return !(*this == o); }
};

#endif // KEPTSHAPE_H
