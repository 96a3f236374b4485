#ifndef KEPTPHOTO_H
#define KEPTPHOTO_H

#include <QVector>

#include <cmath>

#include "conditions.h"
#include "keptnote.h"
#include "keptshape.h"
#include "objectparameters.h"
#include "radiometricdata.h"

// What is kept for one photo besides its file: the object parameters the
// user set for the whole photo, the ambient temperature findings are
// judged against when no shape is the reference, the air around the
// building it was taken in, the shapes and the notes.
struct KeptPhoto
{
    bool ownParameters = false;    // false: the camera's (ObjectCorrection::cameraParameters)
    ObjectParameters parameters{};   // in force only with ownParameters
    double ambientC = std::nan("");   // NaN: no ambient set
    Conditions conditions{};
    QVector<KeptShape> shapes;
    QVector<KeptNote> notes;   // in the order they were placed
    // The visual photo's alignment the user set, in force in place of the
    // file's picture-in-picture record (its crop stays the file's).
    bool ownAlignment = false;
    PictureInPicture alignment{};   // real2IR and offsets; in force only with ownAlignment
    // Read: the store holds a record for the photo, even one with nothing in
    // it. Written: keep the record though it holds nothing, so that shapes
    // the camera set and the user removed do not come back.
    bool stored = false;

    bool hasAmbient() const { return !std::isnan(ambientC); }

    bool operator==(const KeptPhoto &o) const
    {
        return ownParameters == o.ownParameters && (!ownParameters || parameters == o.parameters)
            && (ambientC == o.ambientC || (std::isnan(ambientC) && std::isnan(o.ambientC)))
            && conditions == o.conditions && shapes == o.shapes && notes == o.notes && ownAlignment == o.ownAlignment
            && (!ownAlignment || (alignment.real2IR == o.alignment.real2IR && alignment.offsetX == o.alignment.offsetX
                                  && alignment.offsetY == o.alignment.offsetY));
    }
    bool operator!=(const KeptPhoto &o) const { return !(*this == o); }
};

#endif // KEPTPHOTO_H
