#include "csvwriter.h"

#include "rounding.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Temperatures are far below this; anything larger is a broken calibration.
constexpr double MaxMagnitude = 1e15;

} // namespace

void CsvWriter::separate()
{
    if (m_inRow)
        m_data.append(',');
    m_inRow = true;
}

void CsvWriter::addField(const QString &text)
{
    separate();
    m_data.append(quoted(text));
}

void CsvWriter::addNumber(double value, int decimals)
{
    separate();
    char buffer[MaxNumberLength];
    char *end = formatNumber(buffer, value, decimals);
    m_data.append(buffer, int(end - buffer));
}

void CsvWriter::addEmpty()
{
    separate();
}

void CsvWriter::endRow()
{
    m_data.append('\n');
    m_inRow = false;
}

QByteArray CsvWriter::quoted(const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    // A spreadsheet takes a cell that begins so for a formula: an apostrophe
    // before it makes the cell text.
    if (!utf8.isEmpty() && std::memchr("=+-@\t\r", utf8.at(0), 6))
        utf8.prepend('\'');
    bool needsQuotes = false;
    for (char c : utf8) {
        if (c == ',' || c == '"' || c == '\n' || c == '\r') {
            needsQuotes = true;
            break;
        }
    }
    if (!needsQuotes)
        return utf8;
    QByteArray out;
    out.reserve(utf8.size() + 8);
    out.append('"');
    for (char c : utf8) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
    return out;
}

char *CsvWriter::formatNumber(char *out, double value, int decimals)
{
    if (!std::isfinite(value) || std::fabs(value) >= MaxMagnitude)
        return out;
    decimals = decimals < 0 ? 0 : (decimals > 6 ? 6 : decimals);
    // Whatever rounds to zero is written without a sign.
    static const double halfUnit[] = {0.5, 0.05, 0.005, 0.0005, 0.00005, 0.000005, 0.0000005};
    if (std::fabs(value) < halfUnit[decimals])
        value = 0.0;
    return Rounding::writeFixed(out, out + MaxNumberLength, value, decimals);
}
