#include "reportwriter.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLine>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>
#include <QVector>
#include <QtMath>

namespace {

// The label columns are as wide as the longest German labels, whatever the
// interface language, so the values line up the same way in every language.
const char *const LabelMeasure1 = "Emissionsgrad: ";
const char *const LabelMeasure2 = "Durchschnittliche Temperatur: ";

// Space between a label column and its value, in device pixels.
constexpr int ValueGap = 23;

struct GridRow
{
    int y;           // in font heights
    int labelColumn; // 1 or 2: which measured label width
    const char *leftLabel;
    int leftInfo;    // row of the photo information panel
    const char *rightLabel;
    int rightInfo;
};

const GridRow Grid[] = {
    {6, 1, QT_TRANSLATE_NOOP("Widget", "Model:"), 1, QT_TRANSLATE_NOOP("Widget", "Date/Time:"), 5},
    {8, 1, QT_TRANSLATE_NOOP("Widget", "File name:"), 0, QT_TRANSLATE_NOOP("Widget", "File size:"), 4},
    {10, 1, QT_TRANSLATE_NOOP("Widget", "Dimensions:"), 7, QT_TRANSLATE_NOOP("Widget", "Resolution:"), 8},
    {12, 1, QT_TRANSLATE_NOOP("Widget", "Unit:"), 9, QT_TRANSLATE_NOOP("Widget", "Emissivity:"), 6},
    {16, 2, QT_TRANSLATE_NOOP("Widget", "Center temperature:"), 10,
     QT_TRANSLATE_NOOP("Widget", "Average temperature:"), 13},
    {18, 2, QT_TRANSLATE_NOOP("Widget", "High temperature:"), 11, QT_TRANSLATE_NOOP("Widget", "Low temperature:"), 12},
};

// The labels are the main window's texts, so they share its catalogue context.
QString labelText(const char *text)
{
    return QCoreApplication::translate("Widget", text);
}

// A width that holds the text on one line: rounding the advance down would
// make a word-wrapping rectangle break its last word.
int fitWidth(const QPainter &painter, const QString &text)
{
    return qCeil(QFontMetricsF(painter.font()).horizontalAdvance(text));
}

void drawLines(QPainter &painter, const QVector<QLine> &lines)
{
    if (!lines.isEmpty())
        painter.drawLines(lines);
}

void drawHeading(QPainter &painter, const QRect &rect, const QString &text, const QTextOption &option)
{
    const QFont normal = painter.font();
    QFont bold = normal;
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    painter.drawText(rect, text, option);
    painter.setFont(normal);
}

} // namespace

bool ReportWriter::write(QPdfWriter *writer)
{
    QPainter painter;
    if (!writer || !painter.begin(writer))
        return false;

    reportFont = fontFor(painter.font(), language);
    reportFont.setWeight(QFont::Normal);
    painter.setFont(reportFont);
    QPen pen = painter.pen();
    pen.setWidth(2);
    painter.setPen(pen);

    const Geometry g = geometry(writer->width(), writer->height(), painter.fontMetrics());
    const int rows = shapes ? shapes->rowCount() : 0;
    const int pages = tablePages(rows, g.rowsPerPage) + 1;

    drawFirstPage(painter, g, pages);
    for (int k = 0; k + 1 < pages; ++k) {
        if (!writer->newPage()) {
            painter.end();
            return false;
        }
        drawTablePage(painter, g, k, pages);
    }
    return painter.end();
}

ReportWriter::Geometry ReportWriter::geometry(int width, int height, const QFontMetrics &fm)
{
    Geometry g;
    g.width = width;
    g.height = height;
    g.lh = fm.height();
    g.ls = fm.lineSpacing();
    g.rh = 2 * g.lh;
    g.margin = width / 20;
    g.contentWidth = width - 2 * g.margin;
    g.half = g.contentWidth / 2;
    g.label1 = fm.horizontalAdvance(QLatin1String(LabelMeasure1));
    g.label2 = fm.horizontalAdvance(QLatin1String(LabelMeasure2));
    // At least one row, or the table would never end on a very small page.
    g.rowsPerPage = g.lh > 0 ? qMax(1, (height - 10 * g.lh) / (2 * g.lh)) : 1;
    return g;
}

QFont ReportWriter::fontFor(const QFont &base, const QString &language)
{
    QFont font = base;
    if (language == QLatin1String("KO"))
        font.setFamily(QStringLiteral("Malgun Gothic"));
    return font;
}

int ReportWriter::remarkLines(const QString &text, const QFontMetrics &fm, int width, int limit)
{
    if (limit <= 0)
        return 0;
    int lines = 0;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString paragraph : paragraphs) {
        paragraph.remove(QLatin1Char('\r'));
        // A line is the shortest prefix that reaches the width.
        int j = 0;
        while (j < paragraph.size()) {
            if (fm.horizontalAdvance(paragraph.left(j)) >= width) {
                if (++lines >= limit)
                    return limit;
                paragraph.remove(0, j);
                j = 0;
            }
            ++j;
        }
        if (!paragraph.isEmpty() && ++lines >= limit)
            return limit;
    }
    return lines;
}

int ReportWriter::remarksBoxHeight(int lines, int lineSpacing, int available)
{
    if (lineSpacing <= 0 || available <= 0)
        return 0;
    const qint64 need = qint64(lineSpacing) * (qMax(0, lines) + 1);
    const int box = need <= available ? int(need) : available;
    return box - box % lineSpacing;
}

int ReportWriter::tablePages(int rows, int rowsPerPage)
{
    if (rows <= 0)
        return 0;
    const int perPage = qMax(1, rowsPerPage);
    return (rows + perPage - 1) / perPage;
}

QString ReportWriter::unitSign(int unit)
{
    return unit == 0 ? QStringLiteral("\u2103") : QStringLiteral("\u2109");
}

void ReportWriter::drawFirstPage(QPainter &painter, const Geometry &g, int pages) const
{
    const int m = g.margin;
    const int lh = g.lh;
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);

    drawHeading(painter, QRect(m, 4 * lh, g.contentWidth, g.rh), QCoreApplication::translate("Widget", "Photo information"), option);
    drawLines(painter, {QLine(m, 6 * lh, m + g.contentWidth, 6 * lh)});

    for (const GridRow &row : Grid) {
        const int y = row.y * lh;
        const int labelWidth = row.labelColumn == 1 ? g.label1 : g.label2;
        const QString left = infoText(row.leftInfo);
        const QString right = infoText(row.rightInfo);
        painter.drawText(QRect(m, y, labelWidth, g.rh), labelText(row.leftLabel), option);
        painter.drawText(QRect(m + labelWidth + ValueGap, y, fitWidth(painter, left), g.rh), left, option);
        painter.drawText(QRect(g.half, y, labelWidth, g.rh), labelText(row.rightLabel), option);
        painter.drawText(QRect(g.half + labelWidth + ValueGap, y, fitWidth(painter, right), g.rh), right, option);
    }

    drawHeading(painter, QRect(m, 22 * lh, g.contentWidth, g.rh), QCoreApplication::translate("Widget", "Remarks"), option);
    drawLines(painter, {QLine(m, 24 * lh, m + g.contentWidth, 24 * lh)});

    const int yR = 24 * lh + g.ls / 2;
    const int imgH = 2 * (g.height / 5);
    const int avail = g.height - 2 * g.rh - imgH - yR;
    // Lines past what the room holds do not change the box: stop counting there.
    const int limit = g.ls > 0 ? qMax(0, avail / g.ls) : 0;
    const int lines = remarkLines(remarks, painter.fontMetrics(), g.contentWidth, limit);
    const int box = remarksBoxHeight(lines, g.ls, avail);
    if (box > 0) {
        QTextOption remarksOption(Qt::AlignLeft | Qt::AlignTop);
        remarksOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        painter.drawText(QRect(m, yR, g.contentWidth, box), remarks, remarksOption);
    }

    if (!picture.isNull() && g.width > 0 && imgH > 0) {
        const QImage scaled = picture.scaled(g.width, imgH, Qt::KeepAspectRatio, Qt::FastTransformation);
        painter.drawImage(QPoint((g.width - scaled.width()) / 2, yR + box + g.rh), scaled);
    }

    drawPageNumber(painter, g, 1, pages);
}

void ReportWriter::drawTablePage(QPainter &painter, const Geometry &g, int page, int pages) const
{
    const int m = g.margin;
    const int rh = g.rh;
    const int right = g.width - m;

    const QString name = infoText(0);
    painter.drawText(QRect(m, rh, fitWidth(painter, name), g.lh), Qt::AlignLeft | Qt::AlignBottom, name);
    const QString unitLabel = QStringLiteral("%1: ").arg(QCoreApplication::translate("Widget", "Unit"));
    const int u = fitWidth(painter, unitLabel);
    painter.drawText(QRect(m, 2 * rh, u, g.lh), Qt::AlignLeft | Qt::AlignBottom, unitLabel);
    const QString sign = unitSign(unit);
    painter.drawText(QRect(m + u, 2 * rh, fitWidth(painter, sign), g.lh), Qt::AlignLeft | Qt::AlignBottom, sign);
    drawPageNumber(painter, g, page + 2, pages);
    drawLines(painter, {QLine(m, 3 * rh, right, 3 * rh), QLine(m, 4 * rh, right, 4 * rh)});

    // Columns the model has and a title and weight exist for.
    const int count = qMin(shapes->columnCount(), columns.size());
    int weights = 0;
    for (int c = 0; c < count; ++c)
        weights += columns.at(c).weight;
    QVector<int> xs;
    QVector<int> widths;
    int x = m;
    for (int c = 0; c < count; ++c) {
        const int w = weights > 0 ? int(columns.at(c).weight * (double(g.contentWidth) / weights)) : 0;
        xs.append(x);
        widths.append(w);
        x += w;
    }

    const int first = page * g.rowsPerPage;
    const int rows = qMin(g.rowsPerPage, shapes->rowCount() - first);
    const int bottom = 3 * rh + (rows + 1) * rh;
    QVector<QLine> lines;
    for (int c = 0; c < count; ++c) {
        lines.append(QLine(xs.at(c), 3 * rh, xs.at(c), bottom));
        painter.drawText(QRect(xs.at(c), 3 * rh, widths.at(c), rh), Qt::AlignCenter, columns.at(c).title);
    }
    lines.append(QLine(right, 3 * rh, right, bottom));
    drawLines(painter, lines);

    lines.clear();
    for (int r = 0; r < rows; ++r) {
        const int y = 4 * rh + r * rh;
        for (int c = 0; c < count; ++c) {
            painter.drawText(QRect(xs.at(c), y, widths.at(c), rh), Qt::AlignHCenter | Qt::AlignBottom,
                             cellText(first + r, c));
            lines.append(QLine(xs.at(c), y + rh, right, y + rh));
        }
    }
    drawLines(painter, lines);
}

void ReportWriter::drawPageNumber(QPainter &painter, const Geometry &g, int page, int pages) const
{
    const QString text = QStringLiteral("%1/%2").arg(page).arg(pages);
    const int t = fitWidth(painter, text);
    painter.drawText(QRect(g.width - g.margin - t, g.height - g.rh, t, g.rh), Qt::AlignRight | Qt::AlignBottom, text);
}

QString ReportWriter::infoText(int row) const
{
    return row < info.size() ? info.at(row) : QString();
}

QString ReportWriter::cellText(int row, int column) const
{
    const QVariant value = shapes->data(shapes->index(row, column), Qt::DisplayRole);
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return locale.toString(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return locale.toString(value.toULongLong());
    case QMetaType::QDateTime:
        return locale.toString(value.toDateTime(), QLocale::ShortFormat);
    default:
        return value.toString();
    }
}
