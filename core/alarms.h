#ifndef ALARMS_H
#define ALARMS_H

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>

#include "buildingphysics.h"
#include "keptphoto.h"
#include "shapegeometry.h"

class QFont;
class QPainter;
class QRect;
struct ImageFileData;

// The alarms of a building inspection, each a set of pixels judged against
// the photo's conditions (degrees Celsius, a margin in kelvin):
// - Dew Point: surfaces at or below θ_d + margin, where water condenses;
// - Mould Risk: surfaces at or below θ_m, where mould grows;
// - Insulation: surfaces whose f_Rsi is below a limit, the same as
//   θ_si < θ_e + limit·(θ_i − θ_e).
// Each pixel is judged by its corrected temperature: under the photo's
// parameters, or inside a shape with parameters of its own under that
// shape's (the later shape where shapes overlap). Conditions that cannot
// decide a kind (Insulation without θ_e) flag nothing, and say why. The one
// place that flags pixels, for the viewer, the PNG export and the reports.
namespace Alarms {

// Bits, so that a set of kinds is one number and a mask one byte a pixel.
enum Kind { DewPoint = 1, Mould = 2, Insulation = 4 };
constexpr int AllKinds = DewPoint | Mould | Insulation;

// The margin and the limit the user may choose.
constexpr double MinMarginK = 0.0;
constexpr double MaxMarginK = 10.0;
constexpr double MinFactorLimit = 0.01;
constexpr double MaxFactorLimit = 0.99;

struct Limits
{
    double marginK = BuildingPhysics::DefaultMarginK;
    double factorLimit = BuildingPhysics::InsulationLimit;

    bool isValid() const;
    bool operator==(const Limits &o) const { return marginK == o.marginK && factorLimit == o.factorLimit; }
    bool operator!=(const Limits &o) const { return !(*this == o); }
};

// The alarms asked for: a set of kinds with their limits.
struct Choice
{
    int kinds = 0;
    Limits limits;

    bool isEmpty() const { return kinds == 0; }
    bool has(Kind kind) const { return (kinds & kind) != 0; }
};

// The kinds in the order they are listed: Dew Point, Mould Risk, Insulation.
QVector<Kind> kinds();
// The kinds of a choice, in that order.
QVector<Kind> kindsOf(int kinds);
// "dewpoint", "mould", "insulation": the words of the command line.
QString code(Kind kind);
// The kinds of a comma-separated list of codes added to *kinds; false
// with the first word that is none in *bad.
bool parseCodes(const QString &list, int *kinds, QString *bad);
// The name the user reads, translated.
QString name(Kind kind);
QColor colour(Kind kind);

// The surface temperature (°C) at or below which kind flags a pixel
// (Insulation: below which); NaN when the conditions cannot decide it.
double thresholdC(Kind kind, const Conditions &conditions, const Limits &limits);
// True when kind flags a surface at surfaceC, thresholdC the kind's.
bool flags(Kind kind, double surfaceC, double thresholdC);
// Why the conditions flag nothing for kind, translated; empty when they decide it.
QString noAlarmReason(Kind kind, const Conditions &conditions);
// The legend's line of kind: its name and threshold in the unit shown,
// "Dew Point ≤ 13.0 ℃", "Insulation f_Rsi < 0.70 (< 12.5 ℃)"; with the
// reason instead when nothing can be flagged.
QString legend(Kind kind, const Conditions &conditions, const Limits &limits, bool fahrenheit,
               const QString &unitSign, const QLocale &locale = QLocale());

// The corrected °C of every pixel, row-major, NaN where there is none: the
// photo's parameters, inside a shape with its own parameters the shape's.
// Empty without temperatures.
QVector<double> surfaceCelsius(const ImageFileData *data, const KeptPhoto &photo);
// One byte a pixel: the bits of the kinds of choice that flag it.
QByteArray mask(const QVector<double> &celsius, const Conditions &conditions, const Choice &choice);
QByteArray mask(const ImageFileData *data, const KeptPhoto &photo, const Choice &choice);
// The share (0 .. 1) of the pixels of spans that any kind flags; NaN when
// the spans cover no pixel. width: the picture's, in pixels.
double share(const QByteArray &mask, const QVector<ShapeGeometry::Span> &spans, int width);
// The share of each shape of photo, in its order.
QVector<double> shapeShares(const QByteArray &mask, const KeptPhoto &photo, const QSize &picture);

// picture with each flagged pixel in the colour of its most severe kind
// (Dew Point over Mould Risk over Insulation); picture as it is when the
// mask does not fit it.
QImage painted(const QImage &picture, const QByteArray &mask);
// One line a kind, a swatch of its colour before its text, on dark plates
// in the bottom left corner of area.
void paintLegend(QPainter &painter, const QRect &area, const QFont &font, const QVector<QColor> &colours,
                 const QStringList &lines);

// The limits the user keeps ($XDG_CONFIG_HOME/pyrelle/alarms.json), the
// defaults when none are kept; a file that cannot be used gives the
// defaults and its reason in problem.
Limits keptLimits(QString *problem = nullptr);
bool keepLimits(const Limits &limits, QString *error = nullptr);
QString limitsPath();

} // namespace Alarms

#endif // ALARMS_H
