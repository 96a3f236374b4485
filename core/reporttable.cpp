#include "reporttable.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLine>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <numeric>

namespace {

// Rounded up, and a pixel more: a line laid out at exactly its advance
// must not break its last word.
int advance(const QFontMetricsF &fm, const QString &text)
{
    return text.isEmpty() ? 0 : qCeil(fm.horizontalAdvance(text)) + 1;
}

int widest(const QFontMetricsF &fm, const QStringList &texts)
{
    int w = 0;
    for (const QString &t : texts)
        w = qMax(w, advance(fm, t));
    return w;
}

// The widest word: a wrapped column is never narrower, while it can help it.
int widestWord(const QFontMetricsF &fm, const QString &text)
{
    return widest(fm, text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts));
}

QString fileName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

ReportTable::ReportTable(const QVector<Column> &columns, const QVector<QStringList> &rows)
    : columns(columns), cells(rows)
{
}

void ReportTable::layout(const QPainter &painter, int width, int rowHeight)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const QFontMetricsF fm(painter.font(), painter.device());
    lineHeight = metrics.height();
    lineSpacing = metrics.lineSpacing();
    spare = qMax(0, rowHeight - lineHeight);
    const int n = columns.size();
    // The least widths, from the most wanted to the last resort: every text
    // on one line (paths shortened), then every cell (titles broken at their
    // blanks), then titles on one line, then both broken; a row that keeps
    // one line takes no more of the page.
    QVector<int> natural(n);
    QVector<int> whole(n);
    QVector<int> wholeCells(n);
    QVector<int> wholeTitles(n);
    QVector<int> minimum(n);
    for (int c = 0; c < n; ++c) {
        const Column &column = columns.at(c);
        int cellsFull = 0;
        int least = 0;
        for (const QStringList &row : qAsConst(cells)) {
            const QString text = row.value(c);
            cellsFull = qMax(cellsFull, widest(fm, text.split(QLatin1Char('\n'))));
            least = qMax(least, column.fit == Path ? advance(fm, QStringLiteral("…/") + fileName(text))
                                                   : widestWord(fm, text));
        }
        // A long word or file name may be broken or shortened rather than
        // take the page; a title's words never are.
        least = qMin(least, width / 4);
        const int titleFull = advance(fm, column.title);
        const int titleWord = widestWord(fm, column.title);
        natural[c] = qMax(titleFull, cellsFull);
        // A path is shortened in its folders rather than have others broken.
        const int cellsWhole = column.fit == Path ? least : cellsFull;
        whole[c] = qMin(natural.at(c), qMax(cellsWhole, titleFull));
        wholeCells[c] = qMin(natural.at(c), qMax(cellsWhole, titleWord));
        wholeTitles[c] = qMin(natural.at(c), qMax(least, titleFull));
        minimum[c] = qMin(natural.at(c), qMax(least, titleWord));
        for (QVector<int> *widths : {&natural, &whole, &wholeCells, &wholeTitles, &minimum})
            (*widths)[c] = qMax(widths->at(c), column.least);
    }
    // Room around the texts, less of it where a full page width is tight:
    // a narrow margin is better than a broken line.
    const qint64 content = std::accumulate(whole.cbegin(), whole.cend(), qint64(0));
    padding = content + 2 * n * (lineHeight / 4) <= width ? lineHeight / 4 : lineHeight / 10;
    padding = qMax(1, padding);
    for (QVector<int> *least : {&natural, &whole, &wholeCells, &wholeTitles, &minimum}) {
        for (int &w : *least)
            w += 2 * padding;
    }
    const auto fits = [width](const QVector<int> &widths) {
        return std::accumulate(widths.cbegin(), widths.cend(), qint64(0)) <= width;
    };
    if (fits(whole))
        minimum = whole;
    else if (fits(wholeCells))
        minimum = wholeCells;
    else if (fits(wholeTitles))
        minimum = wholeTitles;
    widths = share(natural, minimum, width);

    head = rowHeight;
    for (int c = 0; c < n; ++c) {
        const int lines = wrap(painter, columns.at(c).title, widths.at(c) - 2 * padding).size();
        head = qMax(head, spare + lineHeight + (lines - 1) * lineSpacing);
    }
    heights.clear();
    for (const QStringList &row : qAsConst(cells)) {
        int h = rowHeight;
        for (int c = 0; c < n; ++c) {
            if (columns.at(c).fit != Wrap)
                continue;
            const int lines = wrap(painter, row.value(c), widths.at(c) - 2 * padding).size();
            h = qMax(h, spare + lineHeight + (lines - 1) * lineSpacing);
        }
        heights.append(h);
    }
}

int ReportTable::rowsFitting(int first, int height) const
{
    int used = head;
    int count = 0;
    for (int r = first; r < heights.size() && used + heights.at(r) <= height; ++r) {
        used += heights.at(r);
        ++count;
    }
    return count;
}

int ReportTable::height(int first, int count) const
{
    int h = head;
    for (int r = first; r < first + count && r < heights.size(); ++r)
        h += heights.at(r);
    return h;
}

QVector<ReportTable::Slice> ReportTable::pages(const Lines &lines, int firstRoom, int room, bool firstIsFresh) const
{
    QVector<Slice> result;
    int row = 0;
    int line = 0;
    int available = firstRoom;
    bool fresh = firstIsFresh;
    do {
        Slice slice;
        slice.firstRow = row;
        slice.firstLine = line;
        int used = 0;
        if (row < rowCount()) {
            // A page of its own takes a row even when it is too high for it,
            // or the table would never end.
            slice.rows = rowsFitting(row, available);
            if (slice.rows == 0 && fresh)
                slice.rows = 1;
            row += slice.rows;
            used = slice.rows > 0 ? height(slice.firstRow, slice.rows) + lines.gap : 0;
        }
        if (row == rowCount()) {
            while (line < lines.count && used + lines.height <= available) {
                used += lines.spacing;
                ++slice.lines;
                ++line;
            }
            if (slice.lines == 0 && slice.rows == 0 && fresh && line < lines.count) {
                slice.lines = 1;
                ++line;
            }
        }
        result.append(slice);
        available = room;
        fresh = true;
    } while (row < rowCount() || line < lines.count);
    return result;
}

int ReportTable::draw(QPainter &painter, int left, int top, int first, int count) const
{
    const int right = left + std::accumulate(widths.cbegin(), widths.cend(), 0);
    const int bottom = top + height(first, count);
    QVector<QLine> rules{QLine(left, top, right, top)};
    int x = left;
    for (int c = 0; c < columns.size(); ++c) {
        rules.append(QLine(x, top, x, bottom));
        const int w = widths.at(c) - 2 * padding;
        const QStringList lines = wrap(painter, columns.at(c).title, w);
        const int block = lineHeight + (lines.size() - 1) * lineSpacing;
        drawLines(painter, lines, x + padding, top + (head - block) / 2, w, Qt::AlignHCenter);
        x += widths.at(c);
    }
    rules.append(QLine(right, top, right, bottom));
    int y = top + head;
    rules.append(QLine(left, y, right, y));
    for (int r = first; r < first + count && r < cells.size(); ++r) {
        const int h = heights.at(r);
        x = left;
        for (int c = 0; c < columns.size(); ++c) {
            const Column &column = columns.at(c);
            const int w = widths.at(c) - 2 * padding;
            const QString text = cells.at(r).value(c);
            // Texts stand at the row's foot, as in a row of one line.
            if (column.fit == Path) {
                drawLines(painter, {elidePath(painter.fontMetrics(), text, w)}, x + padding, y + h - lineHeight, w,
                          column.align);
            } else {
                const QStringList lines = wrap(painter, text, w);
                const int block = lineHeight + (lines.size() - 1) * lineSpacing;
                drawLines(painter, lines, x + padding, y + h - block, w, column.align);
            }
            x += widths.at(c);
        }
        y += h;
        rules.append(QLine(left, y, right, y));
    }
    painter.drawLines(rules);
    return y;
}

QVector<int> ReportTable::share(const QVector<int> &natural, const QVector<int> &minimum, int width)
{
    const int n = natural.size();
    QVector<int> result(n);
    if (n == 0)
        return result;
    const qint64 sumNatural = std::accumulate(natural.cbegin(), natural.cend(), qint64(0));
    const qint64 sumMinimum = std::accumulate(minimum.cbegin(), minimum.cend(), qint64(0));
    if (sumNatural <= width || sumMinimum >= width) {
        // All fit: the spare goes by the same measure. None fit even at its
        // least: all are narrowed alike.
        const QVector<int> &base = sumNatural <= width ? natural : minimum;
        const qint64 sum = qMax<qint64>(1, sumNatural <= width ? sumNatural : sumMinimum);
        int used = 0;
        for (int c = 0; c < n; ++c) {
            result[c] = int(qint64(base.at(c)) * width / sum);
            used += result.at(c);
        }
        result[n - 1] += width - used;
        return result;
    }
    // The widest columns are cut to one cap, the largest that leaves the
    // others whole; what the rounding leaves goes to the cut ones.
    const auto withCap = [&](int cap) {
        qint64 sum = 0;
        for (int c = 0; c < n; ++c)
            sum += qMax(minimum.at(c), qMin(natural.at(c), cap));
        return sum;
    };
    int low = 0;
    int high = *std::max_element(natural.cbegin(), natural.cend());
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (withCap(mid) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    int left = width;
    for (int c = 0; c < n; ++c) {
        result[c] = qMax(minimum.at(c), qMin(natural.at(c), low));
        left -= result.at(c);
    }
    for (int c = 0; left > 0; c = (c + 1) % n) {
        if (natural.at(c) > result.at(c)) {
            ++result[c];
            --left;
        }
    }
    return result;
}

QString ReportTable::elidePath(const QFontMetrics &fm, const QString &path, int width)
{
    if (fm.horizontalAdvance(path) <= width)
        return path;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    const int nameWidth = fm.horizontalAdvance(QLatin1Char('/') + name);
    if (slash < 0 || nameWidth + fm.horizontalAdvance(QStringLiteral("…")) > width)
        return fm.elidedText(path, Qt::ElideMiddle, qMax(0, width));
    // The folders give way first: the file name is what tells the photos apart.
    return fm.elidedText(path.left(slash), Qt::ElideMiddle, width - nameWidth) + QLatin1Char('/') + name;
}

QStringList ReportTable::wrap(const QPainter &painter, const QString &text, int width)
{
    QStringList lines;
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    for (const QString &paragraph : plain.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, painter.font(), painter.device());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(qMax(1, width));
            // The blank a line was broken at stays behind.
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return lines;
}

void ReportTable::drawLines(QPainter &painter, const QStringList &lines, int left, int top, int width,
                            Qt::Alignment align)
{
    const QFontMetrics fm = painter.fontMetrics();
    int y = top;
    for (const QString &line : lines) {
        painter.drawText(QRect(left, y, width, fm.height()), int(align | Qt::AlignBottom | Qt::TextDontClip), line);
        y += fm.lineSpacing();
    }
}
