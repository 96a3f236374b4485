/*
 * Marks the pixels whose temperatures match the isotherm and describes the result on a small
 * plate. The thresholds are stored in Celsius and converted on the way in and out, so a change of
 * unit leaves them as they are. After set(), update() has to run before shown(), text() and
 * paintPlate() reflect the new choice, because those only read what update() left behind.
 */
#include "isothermoverlay.h"

#include "degreestext.h"
#include "overlays.h"
#include "thermalpicture.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <cmath>

void IsothermOverlay::set(bool on, const ThermalStats::Isotherm &thresholds, bool fahrenheit, const QColor &colour)
{
    m_celsius = thresholds;
    m_celsius.first = ThermalPicture::toCelsius(thresholds.first, fahrenheit);
    m_celsius.second = ThermalPicture::toCelsius(thresholds.second, fahrenheit);
    if (colour.isValid())
        m_colour = colour;
    m_on = on;
    // Set even when the isotherm is turned off, so that proposeFor no longer replaces thresholds
    // given here.
    m_chosen = true;
    // An empty mask makes the next update() with samples find the mask and share again.
    m_mask.clear();
}

ThermalStats::Isotherm IsothermOverlay::thresholds(bool fahrenheit) const
{
    ThermalStats::Isotherm shown = m_celsius;
    shown.first = ThermalPicture::inUnit(shown.first, fahrenheit);
    shown.second = ThermalPicture::inUnit(shown.second, fahrenheit);
    return shown;
}

void IsothermOverlay::proposeFor(double lowCelsius, double highCelsius)
{
    if (m_chosen || !std::isfinite(lowCelsius) || !std::isfinite(highCelsius))
        return;
    // Proposes the top quarter of the span: 20 to 40 gives thresholds of 35 and 40. The mode is
    // left alone.
    m_celsius.first = lowCelsius + (highCelsius - lowCelsius) * 0.75;
    m_celsius.second = highCelsius;
}

void IsothermOverlay::update(const QImage &picture, const QVector<double> *celsius)
{
    m_marked = m_on && celsius && !picture.isNull();
    if (!m_marked) {
        m_picture = QImage();
        return;
    }
    // The mask and share are kept while the mask's length matches the sample count, so a
    // recoloured picture only needs the painting below.
    if (m_mask.size() != celsius->size()) {
        m_mask = Overlays::isothermMask(celsius->constData(), celsius->size(), m_celsius);
        m_share = ThermalStats::isothermShare(celsius->constData(), celsius->size(), m_celsius);
    }
    Overlays::paintIsotherm(m_picture, picture, m_mask, m_colour);
}

// Returns a reference to the painted picture or to the argument itself, so the caller must keep
// the argument alive while using the result.
const QImage &IsothermOverlay::shown(const QImage &picture) const
{
    return m_marked && !m_picture.isNull() ? m_picture : picture;
}

QString IsothermOverlay::text(bool fahrenheit, const QString &unit) const
{
    if (!m_marked)
        return QString();
    const QString percent = QLocale().toString(m_share * 100, 'f', 1);
    const ThermalStats::Isotherm shown = thresholds(fahrenheit);
    const QString first = DegreesText::of(shown.first, unit);
    switch (shown.mode) {
    case ThermalStats::Isotherm::Above:
        return QCoreApplication::translate("ImageViewer", "%1 % above %2").arg(percent, first);
    case ThermalStats::Isotherm::Below:
        return QCoreApplication::translate("ImageViewer", "%1 % below %2").arg(percent, first);
    case ThermalStats::Isotherm::Between:
        break;
    }
    // The thresholds may be stored in either order; 50 and 45 still read "between 45 and 50".
    return QCoreApplication::translate("ImageViewer", "%1 % between %2 and %3")
        .arg(percent, DegreesText::of(qMin(shown.first, shown.second), unit),
             DegreesText::of(qMax(shown.first, shown.second), unit));
}

void IsothermOverlay::paintPlate(QPainter &painter, const QRect &area, const QFont &font, bool fahrenheit,
                                 const QString &unit) const
{
    const QString label = text(fahrenheit, unit);
    if (label.isEmpty())
        return;
    const QFontMetrics metrics(font);
    const int swatch = metrics.height() - 4;
    // The 18 pixels are three gaps of 6: before the swatch, between it and the label, and after
    // the label. A font height of 16 gives a swatch of 12 in a plate 24 high, leaving 6 above and
    // below.
    const QRect plate(area.x() + 6, area.y() + 6, swatch + metrics.horizontalAdvance(label) + 18,
                      metrics.height() + 8);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 170));
    painter.drawRoundedRect(plate, 4, 4);
    painter.setBrush(m_colour);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(QRect(plate.x() + 6, plate.y() + 6, swatch, swatch));
    painter.setBrush(Qt::NoBrush);
    painter.setFont(font);
    painter.drawText(plate.adjusted(swatch + 12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, label);
    painter.restore();
}
