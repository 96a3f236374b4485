#ifndef ISOTHERMOVERLAY_H
#define ISOTHERMOVERLAY_H

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include "thermalstats.h"

class QFont;
class QPainter;
class QRect;

// The isotherm laid over the thermal picture: its thresholds, its colour, the
// pixels it marks with their share of the photo, and the plate that tells it.
// The thresholds are kept in Celsius, so the same pixels stay marked whatever
// unit is shown; a new range of the plate only recolours.
class IsothermOverlay
{
public:
    // thresholds: in the unit shown, Fahrenheit when fahrenheit. An invalid
    // colour keeps the one there is.
    void set(bool on, const ThermalStats::Isotherm &thresholds, bool fahrenheit, const QColor &colour);
    QColor colour() const { return m_colour; }
    // The thresholds in the unit shown.
    ThermalStats::Isotherm thresholds(bool fahrenheit) const;
    // Until the user has chosen thresholds, they are proposed three
    // quarters up the range of the photo on show (in Celsius) and the top
    // of it, afresh for each photo and each set of its parameters.
    void proposeFor(double lowCelsius, double highCelsius);

    // A new photo: the marked pixels are found again on the next update.
    void forget() { m_mask.clear(); }
    // Paints the isotherm over picture; celsius: the photo's temperatures,
    // one a pixel, or null when the photo has none.
    void update(const QImage &picture, const QVector<double> *celsius);
    // The picture as drawn: picture with the isotherm while it is on.
    const QImage &shown(const QImage &picture) const;

    // "12.4 % above 45.0 ℃"; empty while off.
    QString text(bool fahrenheit, const QString &unit) const;
    // The text on a plate in the top left corner of area, with a swatch of
    // the colour.
    void paintPlate(QPainter &painter, const QRect &area, const QFont &font, bool fahrenheit,
                    const QString &unit) const;

private:
    bool m_on = false;
    bool m_chosen = false;                  // thresholds set by the user, not proposed
    bool m_marked = false;                  // a photo with temperatures is marked
    ThermalStats::Isotherm m_celsius;
    QColor m_colour = QColor(0, 255, 255);
    QByteArray m_mask;                      // the pixels it marks; empty when to be found again
    double m_share = 0.0;                   // the share of them, 0 .. 1
    QImage m_picture;                       // the picture with the isotherm painted in
};

#endif // ISOTHERMOVERLAY_H
