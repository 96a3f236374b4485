/*
 * Converts raw values to temperatures and back through a linear step and Planck's curve. The
 * constructor folds the camera constants and object parameters into one gain and one offset;
 * celsius() applies them and inverts the curve, and rawOf() takes the same steps backwards. If the
 * constructor stops early, m_valid stays false and both answer NaN.
 */
#include "planckcalibration.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double ZeroCelsius = 273.15;

bool isFinite(double v)
{
    return std::isfinite(v);
}

// Water vapour content of the air: the humidity in percent times the
// saturation fitted as a cubic in the air temperature.
double waterContent(double humidityPercent, double airC)
{
    return humidityPercent / 100.0
        * std::exp(1.5587 + 0.06939 * airC - 0.00027816 * airC * airC
                   + 0.00000068455 * airC * airC * airC);
}

} // namespace

bool PlanckCalibration::usable(const CameraConstants &c)
{
    const double all[] = {c.emissivity, c.distanceM, c.reflectedC, c.atmosphericC, c.windowC,
                          c.windowTransmission, c.humidity, c.planckR1, c.planckR2, c.planckB,
                          c.planckF, c.planckO, c.alpha1, c.alpha2, c.beta1, c.beta2, c.atmosphericX};
    for (double v : all) {
        if (!isFinite(v))
            return false;
    }
    // Emissivity and window transmission are divisors in the gain, and radiance() divides by the
    // Kelvin temperature, so neither zero nor absolute zero can pass.
    return c.planckR1 > 0 && c.planckR2 > 0 && c.planckB > 0
        && c.emissivity > 0 && c.emissivity <= 1
        && c.windowTransmission > 0 && c.windowTransmission <= 1
        && c.distanceM >= 0 && c.humidity >= 0
        && c.reflectedC > -ZeroCelsius && c.atmosphericC > -ZeroCelsius && c.windowC > -ZeroCelsius;
}

ObjectParameters PlanckCalibration::fileParameters(const CameraConstants &camera)
{
    ObjectParameters p;
    p.emissivity = camera.emissivity;
    p.reflectedC = camera.reflectedC;
    return p;
}

PlanckCalibration::PlanckCalibration(const CameraConstants &camera, const ObjectParameters &object)
    : m_c(camera)
{
    // These two have no fallback: a NaN here is kept and makes usable() refuse the whole set,
    // while a NaN in the fields below leaves the camera's value.
    m_c.emissivity = object.emissivity;
    m_c.reflectedC = object.reflectedC;
    if (!std::isnan(object.distanceM))
        m_c.distanceM = object.distanceM;
    if (!std::isnan(object.atmosphericC))
        m_c.atmosphericC = object.atmosphericC;
    if (!std::isnan(object.humidity))
        m_c.humidity = object.humidity;
    if (!std::isnan(object.windowC))
        m_c.windowC = object.windowC;
    if (!std::isnan(object.windowTransmission))
        m_c.windowTransmission = object.windowTransmission;
    if (!usable(m_c))
        return;

    const double e = m_c.emissivity;
    const double w = m_c.windowTransmission;
    const double h = waterContent(m_c.humidity, m_c.atmosphericC);
    // Half the distance, because the transmission is applied twice below, once for each side of
    // the window. At distance 0 both bands give 1, so m_tau is 1.
    const double root = std::sqrt(m_c.distanceM / 2.0);
    const double sh = std::sqrt(h);
    m_tau = m_c.atmosphericX * std::exp(-root * (m_c.alpha1 + m_c.beta1 * sh))
        + (1 - m_c.atmosphericX) * std::exp(-root * (m_c.alpha2 + m_c.beta2 * sh));
    const double t = m_tau;
    if (!isFinite(t) || t <= 0)
        return;

    const double atm = radiance(m_c.atmosphericC + ZeroCelsius);
    const double win = radiance(m_c.windowC + ZeroCelsius);
    const double refl = radiance(m_c.reflectedC + ZeroCelsius);
    // The object's share of the raw signal is e * t * t * w, and the offset holds the other shares
    // divided by it. With e = 0.5 and t = w = 1 the gain is 2 and the offset equals the reflected
    // radiance: raw 10000 with 8000 reflected leaves 12000 for the object.
    m_gain = 1.0 / (e * t * t * w);
    m_offset = (1 - t) / (e * t) * atm + (1 - t) / (e * t * t * w) * atm
        + (1 - w) / (e * t * w) * win + (1 - e) / e * refl;
    m_valid = isFinite(m_gain) && isFinite(m_offset);
}

double PlanckCalibration::radiance(double kelvin) const
{
    return m_c.planckR1 / (m_c.planckR2 * (std::exp(m_c.planckB / kelvin) - m_c.planckF)) - m_c.planckO;
}

double PlanckCalibration::celsius(double raw) const
{
    const double nan = std::nan("");
    if (!m_valid)
        return nan;
    // radiance() ends by subtracting planckO, so it is added back before the curve is inverted.
    const double signal = raw * m_gain - m_offset + m_c.planckO;
    // Written as a negation so that a NaN signal is caught too.
    if (!(signal > 0))
        return nan;
    const double arg = m_c.planckR1 / (m_c.planckR2 * signal) + m_c.planckF;
    if (!(arg > 0))
        return nan;
    // An arg of 1 makes the logarithm zero and one below 1 makes it negative; the check on kelvin
    // turns both into NaN.
    const double kelvin = m_c.planckB / std::log(arg);
    return isFinite(kelvin) && kelvin > 0 ? kelvin - ZeroCelsius : nan;
}

double PlanckCalibration::rawOf(double celsius) const
{
    if (!m_valid)
        return std::nan("");
    const double raw = (radiance(celsius + ZeroCelsius) + m_offset) / m_gain;
    return isFinite(raw) ? raw : std::nan("");
}

QVector<double> PlanckCalibration::celsius(const QVector<quint16> &raw) const
{
    QVector<double> out(raw.size());
    if (raw.isEmpty())
        return out;
    // The table covers every value from the lowest to the highest, present or not: raw 7000 to
    // 9000 takes 2001 entries, and 16-bit input at most 65536.
    const auto range = std::minmax_element(raw.constBegin(), raw.constEnd());
    const int lo = *range.first;
    QVector<double> table(*range.second - lo + 1);
    for (int i = 0; i < table.size(); ++i)
        table[i] = celsius(double(lo + i));
    const quint16 *in = raw.constData();
    double *to = out.data();
    for (int i = 0; i < raw.size(); ++i)
        to[i] = table.at(in[i] - lo);
    return out;
}
