#ifndef BANDSIGNAL_H
#define BANDSIGNAL_H

// The signal a long-wave thermal camera sees from a black body: Planck's
// spectral radiance integrated over the band 8 µm to 14 µm, in W·sr⁻¹·m⁻².
// Both directions are strictly monotonic, so a signal has one temperature.
namespace BandSignal {

// S(T) for T in kelvin; 0 for T <= 0.
double signal(double kelvin);
// S(T) and dS/dT together, for Newton steps.
void signalAndSlope(double kelvin, double *signal, double *slope);
// The temperature in kelvin whose signal is s, to 0.001 K; guess speeds it
// up when near. NaN when s <= 0 (no temperature has that signal).
double kelvinOf(double s, double guess = 300.0);

constexpr double ZeroCelsius = 273.15;

} // namespace BandSignal

#endif // BANDSIGNAL_H
