#ifndef SHAPEFINDING_H
#define SHAPEFINDING_H

#include <QString>

#include "objectparameters.h"

// What makes a measurement shape a finding: object parameters of its own
// (else it follows the photo's), the reference mark and the comment.
struct ShapeFinding
{
    bool ownParameters = false;
    ObjectParameters parameters{};
    bool reference = false;
    QString comment{};

    bool operator==(const ShapeFinding &o) const
    {
        return ownParameters == o.ownParameters && (!ownParameters || parameters == o.parameters)
            && reference == o.reference && comment == o.comment;
    }
    bool operator!=(const ShapeFinding &o) const { return !(*this == o); }
};

#endif // SHAPEFINDING_H
