#ifndef FIGURES_H
#define FIGURES_H

#include <QLocale>
#include <QString>

// How figures are written where people read them: rounded as Rounding
// rounds, in a locale's way. The object parameters are written with the
// decimals their value has, from the usual ones (ε 0.80, T_r 20.0) up to a
// limit, so that a reader who computes again from a printed ε or T_r gets
// the printed temperatures: ε 0.055 is not printed 0.06, which at 80 ℃ is
// more than 10 K apart. The same texts fill the dialog's fields, the panel,
// the plate on the view, both reports; the CSV files take the decimals.
namespace Figures {

enum class Parameter {
    Emissivity,    // 2 to 6 decimals
    Temperature,   // reflected, air or ambient, in the unit shown: 1 to 3
    Distance,      // metres: 1 to 3
    Humidity,      // percent: 0 to 2
};

// The decimals value is written with as a parameter of this kind: the
// fewest, from the usual ones up to the limit, that show it as it is. The
// limits lie below the noise of a camera's single-precision values (293.15 K
// stored as 293.149994 prints 20.0) and past what a value is typed with; one
// typed finer still prints rounded to the limit.
int decimals(Parameter kind, double value);

// value as a parameter of this kind, in locale's way; "-" when not finite.
QString parameter(Parameter kind, double value, const QLocale &locale = QLocale());

// value with exactly `decimals` (0 to 6), in locale's way; "-" when not finite.
QString fixed(double value, int decimals, const QLocale &locale = QLocale());

} // namespace Figures

#endif // FIGURES_H
