#include "bandsignal.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

// CODATA 2018 (exact since the 2019 SI).
constexpr double Planck = 6.62607015e-34;       // h, J·s
constexpr double Light = 299792458.0;           // c, m/s
constexpr double Boltzmann = 1.380649e-23;      // k, J/K
constexpr double C1 = 2.0 * Planck * Light * Light;     // 2hc², W·m²·sr⁻¹
constexpr double C2 = Planck * Light / Boltzmann;       // hc/k, m·K

constexpr double BandLow = 8e-6;
constexpr double BandHigh = 14e-6;

// Gauss-Legendre, 8 nodes on each of Panels panels: the integrand is smooth
// over the band, so this is good to 1e-9 relative from -100 to +1000 °C.
constexpr int Panels = 2;
constexpr double Nodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                             0.9602898564975363};
constexpr double Weights[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                               0.1012285362903763};

} // namespace

namespace BandSignal {

void signalAndSlope(double kelvin, double *signal, double *slope)
{
    double s = 0.0;
    double d = 0.0;
    if (kelvin > 0.0) {
        const double width = (BandHigh - BandLow) / Panels;
        for (int p = 0; p < Panels; ++p) {
            const double mid = BandLow + (p + 0.5) * width;
            for (int i = 0; i < 4; ++i) {
                for (int sign : {-1, 1}) {
                    const double lambda = mid + sign * Nodes[i] * width / 2.0;
                    const double x = C2 / (lambda * kelvin);
                    if (x > 700.0)   // e^x beyond double: nothing to add
                        continue;
                    const double em1 = std::expm1(x);
                    const double e = em1 + 1.0;
                    const double l5 = lambda * lambda * lambda * lambda * lambda;
                    const double radiance = C1 / (l5 * em1);
                    s += Weights[i] * radiance;
                    // d/dT of 1/(e^x - 1) with x = C2/(λT): e^x·x / (T·(e^x - 1)²)
                    d += Weights[i] * radiance * (e / em1) * x / kelvin;
                }
            }
        }
        s *= width / 2.0;
        d *= width / 2.0;
    }
    if (signal)
        *signal = s;
    if (slope)
        *slope = d;
}

double signal(double kelvin)
{
    double s = 0.0;
    signalAndSlope(kelvin, &s, nullptr);
    return s;
}

double kelvinOf(double s, double guess)
{
    if (!(s > 0.0) || std::isinf(s))
        return std::numeric_limits<double>::quiet_NaN();
    // Newton on log S, which is nearly linear in 1/T and keeps the steps
    // sane far from the guess; bisection bounds catch any overshoot.
    double lo = 1.0;
    double hi = 1e5;
    double t = (guess > lo && guess < hi) ? guess : 300.0;
    const double target = std::log(s);
    for (int i = 0; i < 100; ++i) {
        double st = 0.0;
        double dt = 0.0;
        signalAndSlope(t, &st, &dt);
        if (st < s)
            lo = t;
        else
            hi = t;
        double next = st > 0.0 && dt > 0.0 ? t - (std::log(st) - target) * st / dt : (lo + hi) / 2.0;
        if (!(next > lo && next < hi))
            next = (lo + hi) / 2.0;
        // Newton converges quadratically: a step this small leaves far less than 0.001 K.
        if (std::fabs(next - t) < 1e-5 || hi - lo < 1e-7)
            return next;
        t = next;
    }
    return t;
}

} // namespace BandSignal
