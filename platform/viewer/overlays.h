#ifndef OVERLAYS_H
#define OVERLAYS_H

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QTransform>

#include "thermalstats.h"

class QFont;
class QRect;
class QPainter;

// What the analysis tools lay over the picture: the isotherm's colour on the
// matching pixels and the markers of the hottest and coldest pixel.
namespace Overlays {

// One byte per value: 1 where the isotherm marks it, else 0.
QByteArray isothermMask(const double *values, int count, const ThermalStats::Isotherm &isotherm);

// picture with every pixel the mask marks in colour, into out (its buffer
// reused while it fits). mask: one byte per picture pixel, row-major.
void paintIsotherm(QImage &out, const QImage &picture, const QByteArray &mask, const QColor &colour);

// Markers on spots.hot and spots.cold with their temperatures and what
// they are the spots of ("H 50.0 ℃ · S2", "L 20.0 ℃ · Whole photo");
// toView maps picture coordinates to the view.
void paintSpots(QPainter &painter, const QTransform &toView, const ThermalStats::HotCold &spots,
                const QString &unit, const QString &region, const QFont &font, const QRectF &bounds);
// The label of a spot: "H 50.0 ℃ · S2".
QString spotText(const QString &letter, double value, const QString &unit, const QString &region);

// A dark plate with text in the top right corner of area (widget
// coordinates), such as the object parameters in force.
void paintTextPlate(QPainter &painter, const QRect &area, const QFont &font, const QString &text);

} // namespace Overlays

#endif // OVERLAYS_H
