#include "surveyreport.h"

#include "atomicwrite.h"
#include "buildingphysics.h"
#include "imagefiledata.h"
#include "findings.h"
#include "infogrid.h"
#include "measurementcsv.h"
#include "rounding.h"
#include "shapegeometry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

struct Column
{
    const char *title;
    int weight;
};

// Name, Type, High, Low and Avg as in the one-photo report, then the count
// and what makes a shape a finding; temperatures titled with their unit.
const Column ShapeColumns[] = {
    {QT_TRANSLATE_NOOP("SurveyReport", "Name"), 2}, {QT_TRANSLATE_NOOP("SurveyReport", "Type"), 3},
    {QT_TRANSLATE_NOOP("SurveyReport", "High (%1)"), 3}, {QT_TRANSLATE_NOOP("SurveyReport", "Low (%1)"), 3},
    {QT_TRANSLATE_NOOP("SurveyReport", "Avg (%1)"), 3}, {QT_TRANSLATE_NOOP("SurveyReport", "Pixels"), 2},
    {QT_TRANSLATE_NOOP("SurveyReport", "ε"), 2}, {QT_TRANSLATE_NOOP("SurveyReport", "T_r (%1)"), 3},
    {QT_TRANSLATE_NOOP("SurveyReport", "ΔT (%2)"), 3}, {QT_TRANSLATE_NOOP("SurveyReport", "Class"), 4},
};

// Each photo's own high and low, with the unit they are given in.
const Column TocColumns[] = {
    {QT_TRANSLATE_NOOP("SurveyReport", "Photo"), 4}, {QT_TRANSLATE_NOOP("SurveyReport", "Date/Time"), 4},
    {QT_TRANSLATE_NOOP("SurveyReport", "Photo's high"), 2}, {QT_TRANSLATE_NOOP("SurveyReport", "Photo's low"), 2},
    {QT_TRANSLATE_NOOP("SurveyReport", "Page"), 1},
};

const Column FindingColumns[] = {
    {QT_TRANSLATE_NOOP("SurveyReport", "Photo"), 4}, {QT_TRANSLATE_NOOP("SurveyReport", "Shape"), 2},
    {QT_TRANSLATE_NOOP("SurveyReport", "ΔT"), 2}, {QT_TRANSLATE_NOOP("SurveyReport", "Class"), 3},
    {QT_TRANSLATE_NOOP("SurveyReport", "Comment"), 6}, {QT_TRANSLATE_NOOP("SurveyReport", "Page"), 1},
};

// The logo's box on page 1.
constexpr int LogoWidthMm = 40;
constexpr int LogoHeightMm = 20;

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
               const QVector<QStringList> &rows, const QString &context, const QString &unit = QString(),
               const QString &step = QString())
{
    QVector<int> xs;
    QVector<int> widths;
    layoutColumns(columns, left, right - left, xs, widths);
    const int bottom = y + (rows.size() + 1) * rh;
    QVector<QLine> lines{QLine(left, y, right, y), QLine(left, y + rh, right, y + rh)};
    for (int c = 0; c < N; ++c) {
        lines.append(QLine(xs.at(c), y, xs.at(c), bottom));
        QString title = QCoreApplication::translate(qPrintable(context), columns[c].title);
        if (title.contains(QLatin1String("%1")))
            title = title.arg(unit);
        if (title.contains(QLatin1String("%2")))
            title = title.arg(step);
        painter.drawText(QRect(xs.at(c), y, widths.at(c), rh), Qt::AlignCenter, title);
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

SurveyReport::Photo SurveyReport::photo(const QFileInfo &file, const ImageFileData *data, int unit,
                                        const KeptPhoto &kept, const FindingCriteria &criteria,
                                        const QLocale &locale)
{
    Photo p = photo(file, data, unit, kept.shapes, locale);
    // The picture is the photo's: its scale reads the photo's parameters.
    p.picture = PicturePainter(data, unit, Findings::photoParameters(data, kept));
    p.picture.setShapes(kept.shapes);
    const QVector<Findings::Row> rows = Findings::evaluate(data, unit, kept, criteria);
    const auto number = [&](double v, int decimals) {
        return std::isnan(v) ? QStringLiteral("-") : locale.toString(Rounding::toDecimals(v, decimals), 'f', decimals);
    };
    for (int i = 0; i < rows.size() && i < p.shapes.size(); ++i) {
        const Findings::Row &row = rows.at(i);
        ShapeRow &r = p.shapes[i];
        const ShapeGeometry::Stats &stats = row.stats;
        r.high = number(stats.count > 0 ? stats.high : std::nan(""), 1);
        r.low = number(stats.count > 0 ? stats.low : std::nan(""), 1);
        r.avg = number(stats.count > 0 ? stats.avg : std::nan(""), 1);
        r.pixels = locale.toString(stats.count);
        r.emissivity = locale.toString(row.parameters.emissivity, 'f', 2);
        r.reflected = number(ThermalPicture::inUnit(row.parameters.reflectedC, unit != 0), 1);
        r.delta = number(row.delta, 1);
        r.className = kept.shapes.at(i).reference ? tr("Reference") : criteria.name(row.classIndex);
        r.comment = kept.shapes.at(i).comment;
        if (!kept.conditions.isEmpty()) {
            const QString risk = BuildingPhysics::riskName(row.risk);
            r.building = tr("lowest f_Rsi %1").arg(number(row.lowestFactor, 2));
            if (!risk.isEmpty())
                r.building += QStringLiteral(", ") + tr("risk: %1").arg(risk);
        }
        r.deltaK = row.deltaK;
        r.classIndex = row.classIndex;
    }
    return p;
}

bool SurveyReport::JobDetails::isEmpty() const
{
    return company.isEmpty() && inspector.isEmpty() && customer.isEmpty() && site.isEmpty() && job.isEmpty()
        && logo.isNull();
}

bool SurveyReport::JobDetails::loadLogo(const QString &path, QString *error)
{
    QImageReader reader(path);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg") {
        if (error)
            *error = QStringLiteral("the logo is not a PNG or JPEG picture");
        return false;
    }
    // A logo is small; a header that claims more is not one.
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > 64ll * 1024 * 1024) {
        if (error)
            *error = QStringLiteral("the logo's size cannot be read");
        return false;
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return false;
    }
    logo = image;
    return true;
}

bool SurveyReport::JobDetails::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.size() > 1024 * 1024) {
        if (error)
            *error = QStringLiteral("the file is too large for job details");
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject o = doc.object();
    const struct { const char *name; QString *field; } texts[] = {
        {"company", &company}, {"inspector", &inspector}, {"customer", &customer}, {"site", &site}, {"job", &job}};
    for (const auto &t : texts) {
        const QJsonValue v = o.value(QLatin1String(t.name));
        if (v.isUndefined())
            continue;
        if (!v.isString()) {
            if (error)
                *error = QStringLiteral("\"%1\" is not a text").arg(QLatin1String(t.name));
            return false;
        }
        *t.field = v.toString().left(200);
    }
    // Degrees Celsius whatever unit a run shows, so that one file serves every run.
    using namespace BuildingPhysics;
    const QString temperature = QStringLiteral("a temperature from %1 to %2 (°C)");
    const struct { const char *name; double *field; bool (*valid)(double); QString wants; } numbers[] = {
        {"indoor", &conditions.indoorC, validIndoor, temperature.arg(MinIndoorC).arg(MaxIndoorC)},
        {"indoorHumidity", &conditions.indoorHumidity, validHumidity,
         QStringLiteral("a relative humidity above 0 and at most %1 (%)").arg(MaxHumidity)},
        {"outdoor", &conditions.outdoorC, validOutdoor, temperature.arg(MinOutdoorC).arg(MaxOutdoorC)}};
    for (const auto &n : numbers) {
        const QJsonValue v = o.value(QLatin1String(n.name));
        if (v.isUndefined())
            continue;
        if (!v.isDouble() || !n.valid(v.toDouble())) {
            if (error)
                *error = QStringLiteral("\"%1\" wants %2").arg(QLatin1String(n.name), n.wants);
            return false;
        }
        *n.field = v.toDouble();
    }
    const QJsonValue logoName = o.value(QStringLiteral("logo"));
    if (logoName.isString() && !logoName.toString().isEmpty()) {
        const QString logoPath = QFileInfo(path).dir().filePath(logoName.toString());
        QString why;
        if (!loadLogo(logoPath, &why)) {
            if (error)
                *error = QStringLiteral("logo %1: %2").arg(logoPath, why);
            return false;
        }
    }
    return true;
}

int SurveyReport::rowsOf(const Photo &photo)
{
    int rows = photo.shapes.size();
    for (const ShapeRow &r : photo.shapes)
        rows += (r.comment.isEmpty() ? 0 : 1) + (r.building.isEmpty() ? 0 : 1);
    return rows;
}

QVector<QPair<int, int>> SurveyReport::findings() const
{
    QVector<QPair<int, int>> list;
    for (int i = 0; i < photos.size(); ++i) {
        for (int k = 0; k < photos.at(i).shapes.size(); ++k) {
            if (photos.at(i).shapes.at(k).classIndex > 0)
                list.append(qMakePair(i, k));
        }
    }
    // Worst first: the higher class, then the larger ΔT; else in photo order.
    std::stable_sort(list.begin(), list.end(), [this](const QPair<int, int> &a, const QPair<int, int> &b) {
        const ShapeRow &ra = photos.at(a.first).shapes.at(a.second);
        const ShapeRow &rb = photos.at(b.first).shapes.at(b.second);
        if (ra.classIndex != rb.classIndex)
            return ra.classIndex > rb.classIndex;
        return ra.deltaK > rb.deltaK;
    });
    return list;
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
    // The job's details take a row each on page 1.
    const int details = job.isEmpty() ? 0 : 5;
    g.firstTocRows = qMax(1, (bottom - 14 * g.lh - details * g.rh - g.rh) / g.rh);
    g.firstFindingRows = g.firstTocRows;
    g.tocRows = qMax(1, (bottom - 4 * g.rh) / g.rh);
    const int tableTop = 22 * g.lh + 2 * (height / 5) + g.lh;
    g.firstShapeRows = qMax(0, (bottom - tableTop - g.rh) / g.rh);
    g.shapeRows = g.tocRows;
    return g;
}

SurveyReport::Plan SurveyReport::plan(const Geometry &g) const
{
    Plan p;
    const int found = findings().size();
    // With findings, page 1 lists them and the contents follow on pages of their own.
    p.findingPages = found > 0 ? pagesFor(found, g.firstFindingRows, g.tocRows) : 0;
    p.tocPages = found > 0 ? pagesFor(photos.size(), g.tocRows, g.tocRows)
                           : pagesFor(photos.size(), g.firstTocRows, g.tocRows);
    int page = p.findingPages + p.tocPages + 1;
    for (const Photo &photo : photos) {
        const int count = photo.shapes.isEmpty() ? 1 : pagesFor(rowsOf(photo), g.firstShapeRows, g.shapeRows);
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

    Geometry g = geometry(writer->width(), writer->height(), painter.fontMetrics());
    g.dotsPerMm = qMax(1, qRound(writer->resolution() / 25.4));
    const Plan p = plan(g);
    int number = 0;
    for (int page = 0; page < p.findingPages; ++page) {
        if (number++ > 0 && !writer->newPage()) {
            painter.end();
            return false;
        }
        drawFindings(painter, g, p, page);
        drawPageNumber(painter, g, number, p.pages);
    }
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
    const bool onFirstPage = page == 0 && plan.findingPages == 0;
    if (onFirstPage) {
        const int heading = drawTitle(painter, g);
        drawBold(painter, QRect(m, heading, g.contentWidth, g.rh), tr("Contents"), QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
        top = heading + 3 * lh;
    } else {
        drawRunningHead(painter, g, tr("Contents"), -1);
        first = plan.findingPages == 0 ? g.firstTocRows + (page - 1) * g.tocRows : page * g.tocRows;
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

int SurveyReport::drawTitle(QPainter &painter, const Geometry &g) const
{
    const int m = g.margin;
    const int lh = g.lh;
    const int right = g.width - m;
    const QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    int titleWidth = g.contentWidth;
    if (!job.logo.isNull()) {
        // Within 40 mm x 20 mm at the top right, proportions kept.
        const QSize box(LogoWidthMm * g.dotsPerMm, LogoHeightMm * g.dotsPerMm);
        const QSize size = job.logo.size().scaled(box, Qt::KeepAspectRatio);
        painter.drawImage(QRect(right - size.width(), qMax(0, 6 * lh - size.height() - lh / 2), size.width(),
                                size.height()), job.logo);
        titleWidth -= box.width() + lh;
    }
    drawBold(painter, QRect(m, 3 * lh, titleWidth, 3 * lh), tr("Thermal inspection report"), option, 1.6);
    painter.drawLine(m, 6 * lh, right, 6 * lh);
    QVector<QPair<QString, QString>> lines = {{tr("Date:"), locale.toString(date, QLocale::ShortFormat)},
                                              {tr("Photos:"), locale.toString(photos.size())}};
    if (!job.isEmpty()) {
        lines += {{tr("Company:"), job.company}, {tr("Inspector:"), job.inspector}, {tr("Customer:"), job.customer},
                  {tr("Site:"), job.site}, {tr("Job number:"), job.job}};
    }
    int y = 6 * lh;
    // A value is one line: shortened, never broken at its blanks.
    QTextOption oneLine(option);
    oneLine.setWrapMode(QTextOption::NoWrap);
    for (const auto &line : lines) {
        painter.drawText(QRect(m, y, g.label1, g.rh), line.first, option);
        const QString value = painter.fontMetrics().elidedText(line.second, Qt::ElideMiddle,
                                                               g.contentWidth - g.label1 - InfoGrid::ValueGap);
        painter.drawText(QRect(m + g.label1 + InfoGrid::ValueGap, y, InfoGrid::fitWidth(painter, value), g.rh), value, oneLine);
        y += g.rh;
    }
    return y + lh;
}

void SurveyReport::drawFindings(QPainter &painter, const Geometry &g, const Plan &plan, int page) const
{
    const int m = g.margin;
    const int right = g.width - m;
    int first = 0;
    int rows = g.firstFindingRows;
    int top = 0;
    if (page == 0) {
        const int heading = drawTitle(painter, g);
        drawBold(painter, QRect(m, heading, g.contentWidth, g.rh), tr("Findings"), QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
        top = heading + 3 * g.lh;
    } else {
        drawRunningHead(painter, g, tr("Findings"), -1);
        first = g.firstFindingRows + (page - 1) * g.tocRows;
        rows = g.tocRows;
        top = 3 * g.rh;
    }
    const QVector<QPair<int, int>> list = findings();
    QVector<QStringList> cells;
    for (int i = first; i < list.size() && i < first + rows; ++i) {
        const Photo &photo = photos.at(list.at(i).first);
        const ShapeRow &r = photo.shapes.at(list.at(i).second);
        const QString sign = photo.unit == 0 ? QStringLiteral("K") : QStringLiteral("°F");
        cells.append({photo.info.value(0), r.name, r.delta + QLatin1Char(' ') + sign, r.className,
                      QString(r.comment).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                      locale.toString(plan.firstPage.at(list.at(i).first))});
    }
    drawTable(painter, FindingColumns, m, right, top, g.rh, cells, QStringLiteral("SurveyReport"));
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
    // The page's share of the photo's rows: shapes first, then per shape a line
    // with its f_Rsi and risk and one with its comment.
    QStringList lines;
    for (const ShapeRow &s : photo.shapes) {
        if (!s.building.isEmpty())
            lines.append(QStringLiteral("%1: %2").arg(s.name, s.building));
        if (!s.comment.isEmpty())
            lines.append(QStringLiteral("%1: %2").arg(s.name, QString(s.comment).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    }
    QVector<QStringList> cells;
    QStringList comments;
    const int shapes = photo.shapes.size();
    for (int r = first; r < first + rows && r < shapes + lines.size(); ++r) {
        if (r >= shapes) {
            comments.append(lines.at(r - shapes));
            continue;
        }
        const ShapeRow &s = photo.shapes.at(r);
        cells.append({s.name, s.type, s.high, s.low, s.avg, s.pixels, s.emissivity, s.reflected, s.delta,
                      s.className});
    }
    const QString unit = photo.unit == 0 ? QStringLiteral("\u2103") : QStringLiteral("\u2109");
    const QString step = photo.unit == 0 ? QStringLiteral("K") : QStringLiteral("°F");
    if (!cells.isEmpty())
        drawTable(painter, ShapeColumns, g.margin, g.width - g.margin, top, g.rh, cells, QStringLiteral("SurveyReport"),
                  unit, step);
    int y = top + (cells.isEmpty() ? 0 : (cells.size() + 1) * g.rh + g.lh / 2);
    for (const QString &line : qAsConst(comments)) {
        painter.drawText(QRect(g.margin, y, g.contentWidth, g.rh), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(line, Qt::ElideRight, g.contentWidth));
        y += g.rh;
    }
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
