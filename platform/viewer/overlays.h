#ifndef OVERLAYS_H
#define OVERLAYS_H

#include <QColor>
#include <QImage>
#include <QString>
#include <QTransform>

#include "thermalstats.h"

class QFont;
class QPainter;

// What the analysis tools lay over the picture: the isotherm's colour on the
// matching pixels and the markers of the hottest and coldest pixel.
namespace Overlays {

// picture with every pixel whose value the isotherm marks in colour, into
// out (its buffer reused while it fits). values: one per picture pixel.
void paintIsotherm(QImage &out, const QImage &picture, const double *values,
                   const ThermalStats::Isotherm &isotherm, const QColor &colour);

// Markers on spots.hot and spots.cold with their temperatures ("H 50.0℃",
// "L 20.0℃"); toView maps picture coordinates to the view.
void paintSpots(QPainter &painter, const QTransform &toView, const ThermalStats::HotCold &spots,
                const QString &unit, const QFont &font, const QRectF &bounds);

} // namespace Overlays

#endif // OVERLAYS_H
