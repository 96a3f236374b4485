/*
 * Paints a report into a PDF: a first page with photo information, remarks and pictures, then
 * pages for remarks that did not fit, then the shape table with its note. write() measures and
 * splits the text before it draws, because each page shows the total number of pages. Geometry
 * carries the distances, derived from the page size and the font, through both stages. Several
 * positions are worked out once for measuring and again for drawing, and the two have to stay
 * equal.
 */
#include "reportwriter.h"

#include "infogrid.h"
#include "reportdate.h"
#include "shapegeometry.h"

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

void drawLines(QPainter &painter, const QVector<QLine> &lines)
{
    if (!lines.isEmpty())
        painter.drawLines(lines);
}

void drawHeading(QPainter &painter, const QRect &rect, const QString &text, const QTextOption &option)
{
    // The caller's font is put back at the end, since the text that follows is measured and drawn
    // with it.
    const QFont normal = painter.font();
    QFont bold = normal;
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    painter.drawText(rect, text, option);
    painter.setFont(normal);
}

} // namespace

// Returns false when there is no writer, when painting cannot begin or end, or when a page cannot
// be added. A painter that has begun is ended on each of these paths.
bool ReportWriter::write(QPdfWriter *writer)
{
    QPainter painter;
    if (!writer || !painter.begin(writer))
        return false;

    // The font has to be on the painter before geometry() reads its metrics, as line and row
    // heights come from them.
    reportFont = fontFor(painter.font(), language);
    reportFont.setWeight(QFont::Normal);
    painter.setFont(reportFont);
    QPen pen = painter.pen();
    pen.setWidth(2);
    painter.setPen(pen);

    const Geometry g = geometry(writer->width(), writer->height(), painter.fontMetrics());
    const int rows = shapes ? shapes->rowCount() : 0;
    ReportTable table;
    QStringList noteLines;
    QVector<ReportTable::Slice> slices;
    if (rows > 0) {
        table = shapeTable(painter, g);
        noteLines = ReportTable::wrap(painter, note, g.contentWidth);
        if (note.isEmpty())
            noteLines.clear();
        // Rows from under the table's head row at 3·rh to a row above the page number.
        const int room = g.height - g.rh - 3 * g.rh;
        // The half line height passed here matches the gap that drawTablePage() leaves under the
        // rows; change both together.
        slices = table.pages({noteLines.size(), g.lh, g.ls, g.lh / 2}, room, room, true);
    }
    // Remarks longer than their room on page 1 go on, whole, on pages of
    // their own before the table.
    const QStringList remarkLines = remarks.isEmpty() ? QStringList() : ReportTable::wrap(painter, remarks, g.contentWidth);
    // The box is a whole number of line spacings. With a spacing of 20 and 100 available, ten
    // lines get a box of 100: five stay on page 1 and five move on. Three lines get a box of 80,
    // and nothing is left over.
    const int firstLines = remarksBox(painter, g) / qMax(1, g.ls);
    const QStringList moreRemarks = remarkLines.mid(firstLines);
    // The first line takes a font height and each further one a line spacing. With height 2000, lh
    // 20 and ls 24 the text starts at 132, so (2000 - 80 - 132 - 20) / 24 + 1 = 74 lines fit.
    const int perPage = qMax(1, (g.height - 2 * g.rh - remarksPageTop(g) - g.lh) / qMax(1, g.ls) + 1);
    // Rounds up: at 74 lines a page, 75 lines need two pages and no lines need none.
    const int remarkPages = (moreRemarks.size() + perPage - 1) / perPage;
    // Two remark pages and three slices make six pages: the remarks are numbered 2 and 3, the
    // table 4 to 6.
    const int pages = 1 + remarkPages + slices.size();

    // Remarks that fit are passed as typed. Otherwise the wrapped lines are joined again with line
    // feeds, so that page 1 ends where moreRemarks begins.
    drawFirstPage(painter, g, moreRemarks.isEmpty() ? remarks : remarkLines.mid(0, firstLines).join(QLatin1Char('\n')),
                  pages);
    for (int k = 0; k < remarkPages; ++k) {
        if (!writer->newPage()) {
            painter.end();
            return false;
        }
        drawRemarksPage(painter, g, moreRemarks.mid(k * perPage, perPage), k + 2, pages);
    }
    for (int k = 0; k < slices.size(); ++k) {
        if (!writer->newPage()) {
            painter.end();
            return false;
        }
        drawTablePage(painter, g, table, noteLines, slices.at(k), 2 + remarkPages + k, pages);
    }
    return painter.end();
}

// Works in whole device pixels: a width of 2000 gives margins of 100, a content width of 1800 and
// halves of 900. A row is two font heights high.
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
    InfoGrid::labelWidths(fm, &g.label1, &g.label2);
    return g;
}

QFont ReportWriter::fontFor(const QFont &base, const QString &language)
{
    QFont font = base;
    if (language == QLatin1String("KO"))
        font.setFamily(QStringLiteral("Malgun Gothic"));
    return font;
}

// remarksHeight() measures and drawFirstPage() draws with this one option, so the measured height
// holds for the drawn text. A word too long for a line is broken inside.
QTextOption ReportWriter::remarksTextOption()
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

int ReportWriter::remarksHeight(QPainter &painter, const QString &text, int width)
{
    if (text.isEmpty() || width <= 0)
        return 0;
    // The painter lays the text out for measuring exactly as drawText() does.
    const QRectF room(0, 0, width, 1e9);
    return qCeil(painter.boundingRect(room, text, remarksTextOption()).height());
}

// Text 58 high at a spacing of 20 counts as (58 + 10) / 20 = 3 lines and needs 80 with the spare
// one. If only 70 are available, the box is cut to 60. Empty text still gets one line where there
// is room.
int ReportWriter::remarksBoxHeight(int textHeight, int lineSpacing, int available)
{
    if (lineSpacing <= 0 || available <= 0)
        return 0;
    // Whole lines for the text and one spare, cut to the whole lines that fit.
    // Laid-out lines stand a line spacing apart, but the first is a font
    // height high, a pixel or two off: round to the nearest line.
    const qint64 lines = (qMax(0, textHeight) + lineSpacing / 2) / lineSpacing;
    const qint64 need = qint64(lineSpacing) * (lines + 1);
    const int box = need <= available ? int(need) : available;
    return box - box % lineSpacing;
}

QString ReportWriter::unitSign(int unit)
{
    return unit == 0 ? QStringLiteral("\u2103") : QStringLiteral("\u2109");
}

// Reads the shapes through their meta-objects and copies the values out. Null entries and classes
// that kindFromName() does not know are left out, so the result can be shorter than the input.
QVector<KeptShape> ReportWriter::outlinesOf(const QList<QObject *> &shapes)
{
    QVector<KeptShape> outlines;
    for (const QObject *shape : shapes) {
        KeptShape kept;
        if (!shape || !ShapeGeometry::kindFromName(QString::fromLatin1(shape->metaObject()->className()), &kept.kind))
            continue;
        kept.start = shape->property("start").toPoint();
        kept.end = shape->property("end").toPoint();
        kept.name = shape->property("name").toString();
        outlines.append(kept);
    }
    return outlines;
}

// Repeats the text position of drawFirstPage() and keeps two fifths of the page for the picture,
// one row above it and one below for the page number, whether or not there is a picture. With
// height 2000, lh 20 and ls 24, 2000 - 80 - 800 - 492 = 628 remain, which is 26 whole lines.
int ReportWriter::remarksBox(QPainter &painter, const Geometry &g) const
{
    const int yR = 24 * g.lh + g.ls / 2;
    const int avail = g.height - 2 * g.rh - 2 * (g.height / 5) - yR;
    return remarksBoxHeight(remarksHeight(painter, remarks, g.contentWidth), g.ls, avail);
}

// Shared by the line count in write() and by the drawing, so that a full page ends where it was
// calculated to.
int ReportWriter::remarksPageTop(const Geometry &g)
{
    return 6 * g.lh + g.ls / 2;
}

void ReportWriter::drawRemarksPage(QPainter &painter, const Geometry &g, const QStringList &lines, int page,
                                   int pages) const
{
    drawHeading(painter, QRect(g.margin, 4 * g.lh, g.contentWidth, g.rh), QCoreApplication::translate("Widget", "Remarks"),
                QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
    drawLines(painter, {QLine(g.margin, 6 * g.lh, g.margin + g.contentWidth, 6 * g.lh)});
    ReportTable::drawLines(painter, lines, g.margin, remarksPageTop(g), g.contentWidth, Qt::AlignLeft);
    drawPageNumber(painter, g, page, pages);
}

void ReportWriter::drawFirstPage(QPainter &painter, const Geometry &g, const QString &shownRemarks, int pages) const
{
    const int m = g.margin;
    const int lh = g.lh;
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);

    drawHeading(painter, QRect(m, 4 * lh, g.contentWidth, g.rh), QCoreApplication::translate("Widget", "Photo information"), option);
    drawLines(painter, {QLine(m, 6 * lh, m + g.contentWidth, 6 * lh)});

    const InfoGrid::Frame frame{m, g.half, m + g.contentWidth, lh, g.rh, g.label1, g.label2};
    InfoGrid::draw(painter, frame, [this](int row) { return infoText(row); });

    drawHeading(painter, QRect(m, 22 * lh, g.contentWidth, g.rh), QCoreApplication::translate("Widget", "Remarks"), option);
    drawLines(painter, {QLine(m, 24 * lh, m + g.contentWidth, 24 * lh)});

    const int yR = 24 * lh + g.ls / 2;
    const int imgH = 2 * (g.height / 5);
    // The box is sized by the very layout that draws the text, blank lines
    // and word breaks included, so nothing typed is cut while there is room.
    const int box = remarksBox(painter, g);
    if (box > 0)
        painter.drawText(QRect(m, yR, g.contentWidth, box), shownRemarks, remarksTextOption());

    if (!picture.isNull() && g.width > 0 && imgH > 0) {
        // The PDF scales the snapshot itself; without smoothing its pixels stay crisp.
        const QSize shown = picture.size().scaled(g.width, imgH, Qt::KeepAspectRatio);
        const int top = yR + box + g.rh;
        int left = (g.width - shown.width()) / 2;
        // The visual photo only where the picture keeps its size: beside it,
        // as high as the photo in it, the pair centred instead.
        QRect beside;
        const QSize thermal = visual.thermalSize();
        // An empty thermal size is ruled out here because its height is the divisor below.
        if (!visual.isNull() && !thermal.isEmpty()) {
            // With both pictures 4:3 and 800 high, each is 1066 wide. On a page 2200 wide with lh
            // 20 the pair takes 2152, so the left one starts at 24 and the right one at 1110. When
            // the pair is too wide, beside stays empty and the picture is centred alone.
            const int side = int(qint64(shown.height()) * thermal.width() / thermal.height());
            if (shown.width() + g.lh + side <= g.width) {
                left = (g.width - shown.width() - g.lh - side) / 2;
                beside = QRect(left + shown.width() + g.lh, top, side, shown.height());
            }
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(QPoint(left, top), shown), picture);
        if (!beside.isEmpty())
            visual.paint(painter, beside, visualShapes, shapeColour, visualNotes);
    }

    drawPageNumber(painter, g, 1, pages);
}

ReportTable ReportWriter::shapeTable(QPainter &painter, const Geometry &g) const
{
    // Columns the model has and a title exists for.
    const int count = qMin(shapes->columnCount(), columns.size());
    QVector<ReportTable::Column> titles;
    for (int c = 0; c < count; ++c)
        titles.append({columns.at(c).title, ReportTable::Wrap, Qt::AlignHCenter});
    QVector<QStringList> rows;
    for (int r = 0; r < shapes->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < count; ++c)
            cells.append(cellText(r, c));
        rows.append(cells);
    }
    ReportTable table(titles, rows);
    // Has to run before write() asks the table for its pages, and on a painter that already
    // carries the report font.
    table.layout(painter, g.contentWidth, g.rh);
    return table;
}

void ReportWriter::drawTablePage(QPainter &painter, const Geometry &g, const ReportTable &table,
                                 const QStringList &noteLines, const ReportTable::Slice &slice, int page,
                                 int pages) const
{
    const int m = g.margin;
    const int rh = g.rh;

    // A long photo name is shortened in its middle rather than run off the page.
    const QString name = InfoGrid::fitText(painter, infoText(0), g.contentWidth);
    painter.drawText(QRect(m, rh, InfoGrid::fitWidth(painter, name), g.lh), Qt::AlignLeft | Qt::AlignBottom, name);
    const QString unitLabel = QStringLiteral("%1: ").arg(QCoreApplication::translate("Widget", "Unit"));
    const int u = InfoGrid::fitWidth(painter, unitLabel);
    painter.drawText(QRect(m, 2 * rh, u, g.lh), Qt::AlignLeft | Qt::AlignBottom, unitLabel);
    const QString sign = unitSign(unit);
    painter.drawText(QRect(m + u, 2 * rh, InfoGrid::fitWidth(painter, sign), g.lh), Qt::AlignLeft | Qt::AlignBottom, sign);
    drawPageNumber(painter, g, page, pages);

    // The same top that write() subtracts when it works out the room for the rows.
    int y = 3 * rh;
    // A slice without rows carries only the rest of the note; a plain rule then stands where the
    // table would begin.
    if (slice.rows > 0)
        y = table.draw(painter, m, y, slice.firstRow, slice.rows) + g.lh / 2;
    else
        drawLines(painter, {QLine(m, y, g.width - m, y)});
    ReportTable::drawLines(painter, noteLines.mid(slice.firstLine, slice.lines), m, y, g.contentWidth, Qt::AlignLeft);
}

void ReportWriter::drawPageNumber(QPainter &painter, const Geometry &g, int page, int pages) const
{
    const QString text = QStringLiteral("%1/%2").arg(page).arg(pages);
    const int t = InfoGrid::fitWidth(painter, text);
    // Sits in the lowest row of the page, which the room calculations for remarks and table leave
    // free.
    painter.drawText(QRect(g.width - g.margin - t, g.height - g.rh, t, g.rh), Qt::AlignRight | Qt::AlignBottom, text);
}

QString ReportWriter::infoText(int row) const
{
    // A row past the end of info reads as blank, so a short list leaves empty fields. The row must
    // not be negative.
    return row < info.size() ? info.at(row) : QString();
}

QString ReportWriter::cellText(int row, int column) const
{
    const QVariant value = shapes->data(shapes->index(row, column), Qt::DisplayRole);
    // Chooses by the stored type, not by what the value could be converted to: text made of digits
    // stays as it is, while an integer is written in the report's locale. Signed and unsigned
    // types are kept apart because a large unsigned 64-bit value does not fit the signed one.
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
        return ReportDate::dateTime(value.toDateTime(), locale);
    default:
        return value.toString();
    }
}
