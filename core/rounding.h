#ifndef ROUNDING_H
#define ROUNDING_H

// How every figure this system shows or writes is rounded to a number of
// decimals: to the nearest, and a value exactly halfway (21.25 to one
// decimal) away from zero, as the shape table has always shown it. Tables,
// reports and CSV files all round through here, so they never disagree.
namespace Rounding {

// value rounded to decimals (0 to 6) places: the double nearest to the
// rounded decimal, which every formatter then writes with those decimals
// unchanged. A value that is not finite is returned as it is.
double toDecimals(double value, int decimals);

// Writes value rounded so, with exactly `decimals` places and a full stop,
// into [out, end); returns the end of what was written, out when nothing
// fitted. For writers of many numbers: no second conversion.
char *writeFixed(char *out, char *end, double value, int decimals);

// The fewest decimals, from least to most (0 to 6), that write value as it
// is written with most: 0.80 needs 2, 0.055 needs 3. A value carrying only
// binary noise past the decimals it was typed with (0.95 read from a file
// as 0.949999988) needs the typed ones.
int decimalsOf(double value, int least, int most);

} // namespace Rounding

#endif // ROUNDING_H
