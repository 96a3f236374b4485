#include "rounding.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Rounding {

namespace {

constexpr double Powers[] = {1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6};
// Digits past the rounding place that tell a true halfway value from a
// double merely near one: far more than any double near a temperature has.
constexpr int TieDigits = 30;

// True when value lies exactly halfway between two numbers of `decimals`
// places. A true halfway value scales to exactly k + 0.5, so the scaled
// test lets almost every value pass at the cost of one multiplication.
bool isHalfway(double value, int decimals)
{
    const double scaled = std::fabs(value) * Powers[decimals];
    if (scaled - std::floor(scaled) != 0.5)
        return false;
    // 0.15 also scales to 1.5 but lies below it: look at its exact digits.
    char text[400];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, std::fabs(value),
                                                 std::chars_format::fixed, decimals + TieDigits);
    if (r.ec != std::errc())
        return false;
    const char *point = static_cast<const char *>(std::memchr(text, '.', size_t(r.ptr - text)));
    if (!point)
        return false;
    const char *digit = point + 1 + decimals;
    if (digit >= r.ptr || *digit != '5')
        return false;
    for (++digit; digit < r.ptr; ++digit) {
        if (*digit != '0')
            return false;
    }
    return true;
}

} // namespace

char *writeFixed(char *out, char *end, double value, int decimals)
{
    if (!std::isfinite(value))
        return out;
    decimals = decimals < 0 ? 0 : (decimals > 6 ? 6 : decimals);
    // Halfway values are moved off the middle, away from zero; every other
    // value rounds to its nearest as any exact formatter does.
    if (isHalfway(value, decimals))
        value = std::nextafter(value, value < 0 ? -HUGE_VAL : HUGE_VAL);
    const std::to_chars_result r = std::to_chars(out, end, value, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? r.ptr : out;
}

double toDecimals(double value, int decimals)
{
    char text[400];
    const char *end = writeFixed(text, text + sizeof text, value, decimals);
    double rounded = value;
    if (end != text)
        std::from_chars(text, end, rounded);
    return rounded;
}

int decimalsOf(double value, int least, int most)
{
    most = most < 0 ? 0 : (most > 6 ? 6 : most);
    least = least < 0 ? 0 : (least > most ? most : least);
    const double full = toDecimals(value, most);
    for (int decimals = least; decimals < most; ++decimals) {
        if (toDecimals(value, decimals) == full)
            return decimals;
    }
    return most;
}

} // namespace Rounding
