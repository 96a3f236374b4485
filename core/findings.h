#ifndef FINDINGS_H
#define FINDINGS_H

#include <QVector>

#include "buildingphysics.h"
#include "findingcriteria.h"
#include "keptphoto.h"
#include "objectparameters.h"
#include "shapegeometry.h"

struct ImageFileData;

// What the kept shapes of a photo measure under their object parameters,
// and how each is judged: its ΔT against the reference shape (or else the
// ambient) and the class of the criteria table, and how its coldest pixel
// stands against the photo's conditions. The one place that does
// this for the viewer, the reports and the command line.
namespace Findings {

struct Row
{
    ShapeGeometry::Stats stats;    // in the unit asked for; count 0: no temperature
    ObjectParameters parameters;   // in force for the shape
    double delta = std::nan("");   // ΔT in steps of the unit (1.8× in °F); NaN: none
    double deltaK = std::nan("");  // the same in kelvin
    int classIndex = -1;           // in the criteria table, of delta as printed; -1 without ΔT
    // The shape's coldest pixel against the photo's conditions.
    double lowestFactor = std::nan("");   // f_Rsi; NaN without a factor
    BuildingPhysics::Risk risk = BuildingPhysics::Risk::Unknown;
};

// The photo's parameters in force: the kept ones, else the camera's.
ObjectParameters photoParameters(const ImageFileData *data, const KeptPhoto &photo);
// A shape's parameters in force.
ObjectParameters shapeParameters(const ImageFileData *data, const KeptPhoto &photo, const KeptShape &shape);

// The corrected values of every pixel in unit (0 Celsius, else
// Fahrenheit), NaN where there is no temperature; empty without temperatures.
QVector<double> values(const ImageFileData *data, const ObjectParameters &parameters, int unit);

// One row per shape of photo, in its order.
QVector<Row> evaluate(const ImageFileData *data, int unit, const KeptPhoto &photo,
                      const FindingCriteria &criteria);

// The index of the photo's reference shape, -1 when none is marked.
int referenceIndex(const KeptPhoto &photo);

} // namespace Findings

#endif // FINDINGS_H
