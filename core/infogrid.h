#ifndef INFOGRID_H
#define INFOGRID_H

#include <QString>
#include <QStringList>

#include <functional>

struct ImageFileData;
class QFileInfo;
class QFontMetrics;
class QLocale;
class QPainter;

// The photo information grid of the window and the PDF reports, written
// once so that the panel, the one-photo report and the inspection report
// state and lay out the facts alike: six rows of two label and value pairs,
// labels in the window's catalogue context.
namespace InfoGrid {

// The values of the photo information panel, rows 0 to 13, of a photo file
// and its decoded record (may be null) shown in unit (0 Celsius, else
// Fahrenheit), formatted with locale.
QStringList texts(const QFileInfo &file, const ImageFileData *data, int unit, const QLocale &locale);

// Where the grid goes, in the painter's device pixels.
struct Frame
{
    int left;          // the left margin
    int half;          // x where the second pair of each row starts
    int right;         // the right margin
    int lineHeight;    // one font height: row y positions count in these
    int rowHeight;     // height of a row's text box
    int label1;        // width of the first label column (labelWidths())
    int label2;        // width of the second label column
};

// Space between a label column and its value, in device pixels.
constexpr int ValueGap = 23;

// The label columns are as wide as the longest German labels, whatever the
// interface language, so the values line up the same way in every language;
// wider only where a language's own labels need it.
void labelWidths(const QFontMetrics &fm, int *label1, int *label2);

// A width that holds the text on one line: rounding the advance down would
// make a word-wrapping rectangle break its last word.
int fitWidth(const QPainter &painter, const QString &text);
// text, elided in its middle when it is wider than room; a path in its
// folders, so that the file name stays.
QString fitText(const QPainter &painter, const QString &text, int room);

// Draws the six rows; info(i) is the text of row i of the photo information
// panel. A value ends a gap before the next column or at the right margin.
void draw(QPainter &painter, const Frame &frame, const std::function<QString(int)> &info);

} // namespace InfoGrid

#endif // INFOGRID_H
