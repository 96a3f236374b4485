#include "surveyreport.h"

#include "atomicwrite.h"
#include "imagefiledata.h"
#include "infogrid.h"
#include "measurementcsv.h"
#include "rounding.h"
#include "shapegeometry.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>
#include <QtMath>

namespace {

struct Column
{
    const char *title;
    int weight;
};

// Name, Type, High, Low and Avg as in the one-photo report, then the count.
const Column ShapeColumns[] = {
    {QT_TRANSLATE_NOOP("SurveyReport", "Name"), 2}, {QT_TRANSLATE_NOOP("SurveyReport", "Type"), 3},
    {QT_TRANSLATE_NOOP("SurveyReport", "High"), 3}, {QT_TRANSLATE_NOOP("SurveyReport", "Low"), 2},
    {QT_TRANSLATE_NOOP("SurveyReport", "Avg"), 2}, {QT_TRANSLATE_NOOP("SurveyReport", "Pixels"), 2},
};

const Column TocColumns[] = {
    {QT_TRANSLATE_NOOP("SurveyReport", "Photo"), 4}, {QT_TRANSLATE_NOOP("SurveyReport", "Date/Time"), 4},
    {QT_TRANSLATE_NOOP("SurveyReport", "High"), 2}, {QT_TRANSLATE_NOOP("SurveyReport", "Low"), 2},
    {QT_TRANSLATE_NOOP("SurveyReport", "Page"), 1},
};

QString tr(const char *text)
{
    return QCoreApplication::translate("SurveyReport", text);
}

void drawBold(QPainter &painter, const QRect &rect, const QString &text, const QTextOption &option, qreal grow = 1.0)
{
    const QFont normal = painter.font();
    QFont bold = normal;
    bold.setWeight(QFont::Bold);
    if (grow != 1.0)
        bold.setPointSizeF(bold.pointSizeF() * grow);
    painter.setFont(bold);
    // A long photo name is shortened in its middle rather than run off the page.
    painter.drawText(rect, painter.fontMetrics().elidedText(text, Qt::ElideMiddle, rect.width()), option);
    painter.setFont(normal);
}

// Column x positions and widths over the content width, by weight.
template <int N>
void layoutColumns(const Column (&columns)[N], int left, int width, QVector<int> &xs, QVector<int> &widths)
{
    int weights = 0;
    for (const Column &c : columns)
        weights += c.weight;
    int x = left;
    for (const Column &c : columns) {
        const int w = int(c.weight * (double(width) / weights));
        xs.append(x);
        widths.append(w);
        x += w;
    }
}

// A table's head row at y and the frame of rows below it: vertical lines
// down to the last row, each row underlined.
template <int N>
void drawTable(QPainter &painter, const Column (&columns)[N], int left, int right, int y, int rh,
               const QVector<QStringList> &rows, const QString &context)
{
    QVector<int> xs;
    QVector<int> widths;
    layoutColumns(columns, left, right - left, xs, widths);
    const int bottom = y + (rows.size() + 1) * rh;
    QVector<QLine> lines{QLine(left, y, right, y), QLine(left, y + rh, right, y + rh)};
    for (int c = 0; c < N; ++c) {
        lines.append(QLine(xs.at(c), y, xs.at(c), bottom));
        painter.drawText(QRect(xs.at(c), y, widths.at(c), rh), Qt::AlignCenter,
                         QCoreApplication::translate(qPrintable(context), columns[c].title));
    }
    lines.append(QLine(right, y, right, bottom));
    for (int r = 0; r < rows.size(); ++r) {
        const int top = y + (r + 1) * rh;
        for (int c = 0; c < N && c < rows.at(r).size(); ++c) {
            // Long names are cut short rather than run into the next cell.
            const QString text = painter.fontMetrics().elidedText(rows.at(r).at(c), Qt::ElideRight, widths.at(c) - 8);
            painter.drawText(QRect(xs.at(c), top, widths.at(c), rh), Qt::AlignHCenter | Qt::AlignBottom, text);
        }
        lines.append(QLine(left, top + rh, right, top + rh));
    }
    painter.drawLines(lines);
}

int pagesFor(int rows, int first, int next)
{
    if (rows <= first)
        return 1;
    return 1 + (rows - first + next - 1) / next;
}

} // namespace

SurveyReport::Photo SurveyReport::photo(const QFileInfo &file, const ImageFileData *data, int unit,
                                                const QVector<KeptShape> &shapes, const QLocale &locale)
{
    Photo p;
    p.unit = unit;
    p.info = InfoGrid::texts(file, data, unit, locale);
    p.picture = PicturePainter(data, unit);
    p.picture.setShapes(shapes);
    for (const KeptShape &shape : shapes) {
        const ShapeGeometry::Stats stats = MeasurementCsv::measure(data, unit, shape);
        ShapeRow row;
        row.name = shape.name;
        // The name the shape table gives the kind, from its catalogue context.
        row.type = QCoreApplication::translate("SelModel", ShapeGeometry::kindName(shape.kind).toLatin1().constData());
        const auto value = [&](double v) { return stats.count > 0 ? locale.toString(Rounding::toDecimals(v, 1), 'f', 1) : QStringLiteral("-"); };
        row.high = value(stats.high);
        row.low = value(stats.low);
        row.avg = value(stats.avg);
        row.pixels = locale.toString(stats.count);
        p.shapes.append(row);
    }
    return p;
}

void SurveyReport::addPhoto(const Photo &photo)
{
    photos.append(photo);
    // A survey of thousands of photos waits for its last one with all their
    // pictures in memory.
    photos.last().picture.squeeze();
}

SurveyReport::Geometry SurveyReport::geometry(int width, int height, const QFontMetrics &fm) const
{
    Geometry g;
    g.width = width;
    g.height = height;
    g.lh = qMax(1, fm.height());
    g.rh = 2 * g.lh;
    g.margin = width / 20;
    g.contentWidth = width - 2 * g.margin;
    g.half = g.contentWidth / 2;
    InfoGrid::labelWidths(fm, &g.label1, &g.label2);
    // Rows end where the one-photo report's table pages end theirs, a row
    // above the page number's.
    const int bottom = height - g.rh;
    g.firstTocRows = qMax(1, (bottom - 14 * g.lh - g.rh) / g.rh);
    g.tocRows = qMax(1, (bottom - 4 * g.rh) / g.rh);
    const int tableTop = 22 * g.lh + 2 * (height / 5) + g.lh;
    g.firstShapeRows = qMax(0, (bottom - tableTop - g.rh) / g.rh);
    g.shapeRows = g.tocRows;
    return g;
}

SurveyReport::Plan SurveyReport::plan(const Geometry &g) const
{
    Plan p;
    p.tocPages = pagesFor(photos.size(), g.firstTocRows, g.tocRows);
    int page = p.tocPages + 1;
    for (const Photo &photo : photos) {
        const int count = photo.shapes.isEmpty() ? 1 : pagesFor(photo.shapes.size(), g.firstShapeRows, g.shapeRows);
        p.firstPage.append(page);
        p.pageCount.append(count);
        page += count;
    }
    p.pages = page - 1;
    return p;
}

bool SurveyReport::write(QPdfWriter *writer)
{
    QPainter painter;
    if (!writer || !painter.begin(writer))
        return false;
    QFont font = painter.font();
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    QPen pen = painter.pen();
    pen.setWidth(2);
    painter.setPen(pen);

    const Geometry g = geometry(writer->width(), writer->height(), painter.fontMetrics());
    const Plan p = plan(g);
    int number = 0;
    for (int page = 0; page < p.tocPages; ++page) {
        if (stopAsked() || (number++ > 0 && !writer->newPage())) {
            painter.end();
            return false;
        }
        drawContents(painter, g, p, page);
        drawPageNumber(painter, g, number, p.pages);
    }
    for (int i = 0; i < photos.size(); ++i) {
        for (int page = 0; page < p.pageCount.at(i); ++page) {
            if (stopAsked() || (number++ > 0 && !writer->newPage())) {
                painter.end();
                return false;
            }
            drawPhotoPage(painter, g, i, page, number, p.pages);
        }
    }
    return painter.end();
}

bool SurveyReport::write(const QString &path, QString *error)
{
    const bool written = AtomicWrite::writeWith(path, [this](QIODevice *device) {
        QPdfWriter writer(device);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(tr("Thermal inspection report"));
        writer.setCreator(QStringLiteral("Pyrelle"));
        return write(&writer);
    }, error);
    if (!written && error && stopAsked())
        *error = QCoreApplication::translate("AtomicFile", "the writing was stopped");
    return written;
}

void SurveyReport::drawContents(QPainter &painter, const Geometry &g, const Plan &plan, int page) const
{
    const int m = g.margin;
    const int lh = g.lh;
    const int right = g.width - m;
    int first = 0;
    int rows = g.firstTocRows;
    int top = 0;
    if (page == 0) {
        const QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
        drawBold(painter, QRect(m, 3 * lh, g.contentWidth, 3 * lh), tr("Thermal inspection report"), option, 1.6);
        painter.drawLine(m, 6 * lh, right, 6 * lh);
        const QString dateLabel = tr("Date:");
        const QString countLabel = tr("Photos:");
        painter.drawText(QRect(m, 6 * lh, g.label1, g.rh), dateLabel, option);
        const QString dateText = locale.toString(date, QLocale::ShortFormat);
        painter.drawText(QRect(m + g.label1 + InfoGrid::ValueGap, 6 * lh, InfoGrid::fitWidth(painter, dateText), g.rh), dateText, option);
        painter.drawText(QRect(m, 8 * lh, g.label1, g.rh), countLabel, option);
        const QString countText = locale.toString(photos.size());
        painter.drawText(QRect(m + g.label1 + InfoGrid::ValueGap, 8 * lh, InfoGrid::fitWidth(painter, countText), g.rh), countText, option);
        drawBold(painter, QRect(m, 11 * lh, g.contentWidth, g.rh), tr("Contents"), option);
        top = 14 * lh;
    } else {
        drawRunningHead(painter, g, tr("Contents"), -1);
        first = g.firstTocRows + (page - 1) * g.tocRows;
        rows = g.tocRows;
        top = 3 * g.rh;
    }
    QVector<QStringList> cells;
    for (int i = first; i < photos.size() && i < first + rows; ++i) {
        const Photo &photo = photos.at(i);
        cells.append({photo.info.value(0), photo.info.value(5), photo.info.value(11) + photo.info.value(9),
                      photo.info.value(12) + photo.info.value(9), locale.toString(plan.firstPage.at(i))});
    }
    drawTable(painter, TocColumns, m, right, top, g.rh, cells, QStringLiteral("SurveyReport"));
}

void SurveyReport::drawPhotoPage(QPainter &painter, const Geometry &g, int index, int page, int number, int pages) const
{
    const Photo &photo = photos.at(index);
    const int m = g.margin;
    const int lh = g.lh;
    if (page == 0) {
        const QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
        drawBold(painter, QRect(m, 4 * lh, g.contentWidth, g.rh), photo.info.value(0), option);
        painter.drawLine(m, 6 * lh, m + g.contentWidth, 6 * lh);
        const InfoGrid::Frame frame{m, g.half, m + g.contentWidth, lh, g.rh, g.label1, g.label2};
        InfoGrid::draw(painter, frame, [&photo](int row) { return photo.info.value(row); });
        const int imgH = 2 * (g.height / 5);
        photo.picture.paint(painter, QRectF(m, 21 * lh, g.contentWidth, imgH));
        const int tableTop = 22 * lh + imgH + lh;
        if (photo.shapes.isEmpty()) {
            painter.drawText(QRect(m, tableTop, g.contentWidth, g.rh), Qt::AlignLeft | Qt::AlignVCenter,
                             tr("No measurements are kept for this photo."));
        } else {
            drawShapeTable(painter, g, photo, tableTop, 0, g.firstShapeRows);
        }
    } else {
        drawRunningHead(painter, g, photo.info.value(0), photo.unit);
        drawShapeTable(painter, g, photo, 3 * g.rh, g.firstShapeRows + (page - 1) * g.shapeRows, g.shapeRows);
    }
    drawPageNumber(painter, g, number, pages);
}

void SurveyReport::drawShapeTable(QPainter &painter, const Geometry &g, const Photo &photo, int top, int first,
                                      int rows) const
{
    QVector<QStringList> cells;
    for (int r = first; r < photo.shapes.size() && r < first + rows; ++r) {
        const ShapeRow &s = photo.shapes.at(r);
        cells.append({s.name, s.type, s.high, s.low, s.avg, s.pixels});
    }
    if (!cells.isEmpty())
        drawTable(painter, ShapeColumns, g.margin, g.width - g.margin, top, g.rh, cells, QStringLiteral("SurveyReport"));
}

void SurveyReport::drawRunningHead(QPainter &painter, const Geometry &g, const QString &name, int unit) const
{
    const int m = g.margin;
    const QString shown = painter.fontMetrics().elidedText(name, Qt::ElideMiddle, g.contentWidth);
    painter.drawText(QRect(m, g.rh, InfoGrid::fitWidth(painter, shown), g.lh), Qt::AlignLeft | Qt::AlignBottom, shown);
    if (unit < 0)
        return;
    const QString unitLabel = QStringLiteral("%1: ").arg(QCoreApplication::translate("Widget", "Unit"));
    const int u = InfoGrid::fitWidth(painter, unitLabel);
    painter.drawText(QRect(m, 2 * g.rh, u, g.lh), Qt::AlignLeft | Qt::AlignBottom, unitLabel);
    const QString sign = unit == 0 ? QStringLiteral("\u2103") : QStringLiteral("\u2109");
    painter.drawText(QRect(m + u, 2 * g.rh, InfoGrid::fitWidth(painter, sign), g.lh), Qt::AlignLeft | Qt::AlignBottom, sign);
}

void SurveyReport::drawPageNumber(QPainter &painter, const Geometry &g, int page, int pages) const
{
    const QString text = QStringLiteral("%1/%2").arg(page).arg(pages);
    const int t = InfoGrid::fitWidth(painter, text);
    painter.drawText(QRect(g.width - g.margin - t, g.height - g.rh, t, g.rh), Qt::AlignRight | Qt::AlignBottom, text);
}
