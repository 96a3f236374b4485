#ifndef REPORTTABLE_H
#define REPORTTABLE_H

#include <QString>
#include <QStringList>
#include <QVector>
#include <Qt>

class QFontMetrics;
class QPainter;

// A table of texts on the pages of the PDF reports. Its columns share the
// width by their content as measured in the painter's font, so the titles
// and texts of any language fit; only what cannot fit the page is wrapped
// over more lines or, for a path, shortened in its middle. All measures are
// in device pixels of the painter's page.
class ReportTable
{
public:
    enum Fit {
        Wrap,     // broken at words, or inside a word longer than the column
        Path,     // one line; shortened in the middle, keeping the file name
    };

    struct Column
    {
        QString title;   // broken at words when the column is narrower
        Fit fit = Wrap;
        Qt::Alignment align = Qt::AlignHCenter;
        int least = 0;   // the narrowest its cells may be, as for a picture drawn in them
    };

    // What one page holds of a table and the lines of text under it.
    struct Slice
    {
        int firstRow = 0;
        int rows = 0;
        int firstLine = 0;
        int lines = 0;
    };
    // Where the lines of text under a table go.
    struct Lines
    {
        int count = 0;
        int height = 0;    // of one line
        int spacing = 0;   // from one line's top to the next's
        int gap = 0;       // between the table and the first line on a page
    };

    ReportTable() = default;
    ReportTable(const QVector<Column> &columns, const QVector<QStringList> &rows);

    // Lays the table out at width in the painter's font. rowHeight is the
    // height of a row of one line, whose text stands at its bottom; a row of
    // more lines grows by a line spacing for each.
    void layout(const QPainter &painter, int width, int rowHeight);

    int rowCount() const { return cells.size(); }
    int headHeight() const { return head; }
    int rowHeight(int row) const { return heights.at(row); }
    const QVector<int> &columnWidths() const { return widths; }
    // The rows from first on that fit under the head within height; may be
    // none. A page of its own takes at least one, so that a row higher than
    // a page is still printed (cut at the page's foot) rather than lost.
    int rowsFitting(int first, int height) const;
    // The height of the head and rows [first, first + count).
    int height(int first, int count) const;
    // The table's rows, then the lines, over pages: firstRoom high on the
    // first (which may then hold nothing when firstIsFresh is false, as
    // when other things stand above), room on each following page.
    QVector<Slice> pages(const Lines &lines, int firstRoom, int room, bool firstIsFresh) const;

    // Draws the head and rows [first, first + count) with the top left at
    // (left, top); returns the y under the last row.
    int draw(QPainter &painter, int left, int top, int first, int count) const;

    // The widths of columns that want natural pixels each (their widest
    // text) and need at least minimum: all of them when they fit, the spare
    // shared by the same measure; else the widest are narrowed alike to
    // what is left beside the others.
    static QVector<int> share(const QVector<int> &natural, const QVector<int> &minimum, int width);
    // path as it fits width on one line: whole, or shortened in the folders
    // so that the file name stays; a file name too long itself is shortened
    // in its middle.
    static QString elidePath(const QFontMetrics &fm, const QString &path, int width);
    // text broken into the lines it takes at width in the painter's font,
    // at words where it can; its own line breaks are kept.
    static QStringList wrap(const QPainter &painter, const QString &text, int width);
    // Draws lines one line spacing apart, the first with its top at top,
    // each aligned within [left, left + width).
    static void drawLines(QPainter &painter, const QStringList &lines, int left, int top, int width,
                          Qt::Alignment align);

private:
    QVector<Column> columns;
    QVector<QStringList> cells;
    QVector<int> widths;
    QVector<int> heights;
    int head = 0;
    int padding = 0;   // between a cell's text and its borders
    int spare = 0;     // the room above a row's text
    int lineHeight = 0;
    int lineSpacing = 0;
};

#endif // REPORTTABLE_H
