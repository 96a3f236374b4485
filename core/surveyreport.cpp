/*
 * Builds a printed inspection report from a list of photos and writes it as an A4 PDF. The two
 * photo() builders turn image data and kept shapes into ready texts, rows and painters, which
 * addPhoto() collects beside the job's details. Writing then has two stages: plan() lays out the
 * tables and fixes page breaks and page numbers, and the draw methods put the pages down from that
 * Plan and the Geometry made before it. Several draw methods take a draw flag and return the
 * height they end at, so one piece of code both measures and prints; a change of spacing there has
 * to reach the planning too.
 */
#include "surveyreport.h"

#include "atomicwrite.h"
#include "buildingphysics.h"
#include "imagefiledata.h"
#include "figures.h"
#include "findings.h"
#include "infogrid.h"
#include "measurementcsv.h"
#include "objectcorrection.h"
#include "printpicture.h"
#include "reportdate.h"
#include "rounding.h"
#include "shapegeometry.h"
#include "thermalpicture.h"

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

// A column as the constant tables hold it: the title is still the untranslated source text, since
// the tables are set up before a language need be chosen. columnsOf() makes the ReportTable form
// of it at the time of a report.
struct Column
{
    // Where a title has a unit, %1 takes that of a temperature and %2 that of a temperature
    // difference.
    const char *title;
    ReportTable::Fit fit;
    Qt::Alignment align;
};

constexpr Qt::Alignment Centre = Qt::AlignHCenter;

// Name, Type, High, Low and Avg as in the one-photo report, then the count
// and what makes a shape a finding; temperatures titled with their unit.
const Column ShapeColumns[] = {
    {QT_TRANSLATE_NOOP("SurveyReport", "Name"), ReportTable::Wrap, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "Type"), ReportTable::Wrap, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "High (%1)"), ReportTable::Wrap, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "Low (%1)"), ReportTable::Wrap, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "Avg (%1)"), ReportTable::Wrap, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "Pixels"), ReportTable::Wrap, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "ε"), ReportTable::Wrap, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "T_r (%1)"), ReportTable::Wrap, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "ΔT (%2)"), ReportTable::Wrap, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "Class"), ReportTable::Wrap, Centre},
};

// Each photo's own high and low, with the unit they are given in.
const Column TocColumns[] = {
    {QT_TRANSLATE_NOOP("SurveyReport", "Photo"), ReportTable::Path, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "Date/Time"), ReportTable::Wrap, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "Photo's high"), ReportTable::Wrap, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "Photo's low"), ReportTable::Wrap, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "Page"), ReportTable::Wrap, Centre},
};

// The cells that plan() appends for a finding follow this order, so the two change together. ΔT
// has no unit in its title because photos of different units can share the table; the cells give
// the sign instead.
const Column FindingColumns[] = {
    {QT_TRANSLATE_NOOP("SurveyReport", "Photo"), ReportTable::Path, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "Shape"), ReportTable::Wrap, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "ΔT"), ReportTable::Wrap, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "Class"), ReportTable::Wrap, Centre},
    {QT_TRANSLATE_NOOP("SurveyReport", "Comment"), ReportTable::Wrap, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("SurveyReport", "Page"), ReportTable::Wrap, Centre},
};

// The contents' rows with the visual photos, and the pictures in them, in font heights.
constexpr double ThumbnailRow = 3.0;
// Smaller than ThumbnailRow, so a picture centred in a row of that height has a quarter of a font
// height free above and below.
constexpr double Thumbnail = 2.5;
// A thumbnail only tells the photos apart: half the finest print keeps the contents small.
constexpr int ThumbnailPpi = PrintPicture::MaxPpi / 2;

// The logo's box on page 1.
constexpr int LogoWidthMm = 40;
constexpr int LogoHeightMm = 20;
// The signature picture's box on the last page: room for a hand's stroke.
constexpr int SignatureWidthMm = 60;
constexpr int SignatureHeightMm = 25;
// The longest text a details file gives a field: a line or two on page 1.
constexpr int MaxDetail = 200;

// Uses the context that the QT_TRANSLATE_NOOP marks of the column tables name. With another
// context the lookup would miss and the titles would stay in the source language.
QString tr(const char *text)
{
    return QCoreApplication::translate("SurveyReport", text);
}

// The atmosphere and IR window fields set in parameters (the file's own are
// NaN), as the viewer's plate writes them; empty when none is set.
QString atmosphereText(const ObjectParameters &p, int unit, const QLocale &locale)
{
    // Any unit other than 0 is taken as Fahrenheit. The parameters themselves are in Celsius and
    // are converted just for display.
    const bool fahrenheit = unit != 0;
    const QString sign = fahrenheit ? QStringLiteral("\u2109") : QStringLiteral("\u2103");
    const auto temperature = [&](double celsius) {
        return Figures::parameter(Figures::Parameter::Temperature, ThermalPicture::inUnit(celsius, fahrenheit), locale);
    };
    // A part is added when its value is a number, so 0 is printed and NaN is not. With distance
    // and humidity alone set, the result is the d part and the RH part with one dot between them.
    QStringList parts;
    if (!std::isnan(p.distanceM))
        parts << QCoreApplication::translate("SurveyReport", "d %1 m")
                     .arg(Figures::parameter(Figures::Parameter::Distance, p.distanceM, locale));
    if (!std::isnan(p.atmosphericC))
        parts << QCoreApplication::translate("SurveyReport", "T_atm %1 %2").arg(temperature(p.atmosphericC), sign);
    if (!std::isnan(p.humidity))
        parts << QCoreApplication::translate("SurveyReport", "RH %1 %")
                     .arg(Figures::parameter(Figures::Parameter::Humidity, p.humidity, locale));
    if (!std::isnan(p.windowC))
        parts << QCoreApplication::translate("SurveyReport", "T_win %1 %2").arg(temperature(p.windowC), sign);
    if (!std::isnan(p.windowTransmission))
        parts << QCoreApplication::translate("SurveyReport", "τ_win %1")
                     .arg(Figures::parameter(Figures::Parameter::Emissivity, p.windowTransmission, locale));
    return parts.join(QStringLiteral(" · "));
}

// Draws one text in bold, enlarged by grow, and puts the former font back, because callers go on
// to measure and draw with the painter's normal font.
void drawBold(QPainter &painter, const QRect &rect, const QString &text, const QTextOption &option, qreal grow = 1.0)
{
    const QFont normal = painter.font();
    QFont bold = normal;
    bold.setWeight(QFont::Bold);
    if (grow != 1.0)
        bold.setPointSizeF(bold.pointSizeF() * grow);
    // Has to come before the text is shortened: elidePath() is given the painter's metrics, and
    // bold letters are wider than the normal ones.
    painter.setFont(bold);
    // A long photo name is shortened in its folders rather than run off the page.
    painter.drawText(rect, ReportTable::elidePath(painter.fontMetrics(), text, rect.width()), option);
    painter.setFont(normal);
}

// A table's columns with their titles translated, the units put in.
template <int N>
QVector<ReportTable::Column> columnsOf(const Column (&columns)[N], const QString &unit = QString(),
                                       const QString &step = QString())
{
    QVector<ReportTable::Column> result;
    for (const Column &c : columns) {
        QString title = tr(c.title);
        // Both markers are looked for before arg() is called, because arg() fills the lowest
        // marker present whatever its number: "ΔT (%2)" would otherwise take the temperature unit,
        // ℃, in place of K. It also warns when a text has no marker at all.
        if (title.contains(QLatin1String("%1")))
            title = title.arg(unit);
        if (title.contains(QLatin1String("%2")))
            title = title.arg(step);
        result.append({title, c.fit, c.align});
    }
    return result;
}

} // namespace

// Makes a photo's entry from its shapes alone, measuring each shape on the image data. Figures
// become text here in the given unit, which is why one report can hold photos of different units.
// The fields that need finding criteria are left for the other photo() to fill.
SurveyReport::Photo SurveyReport::photo(const QFileInfo &file, const ImageFileData *data, int unit,
                                                const QVector<KeptShape> &shapes, const QLocale &locale)
{
    Photo p;
    p.unit = unit;
    p.info = InfoGrid::texts(file, data, unit, locale);
    p.picture = PicturePainter(data, unit);
    p.picture.setShapes(shapes);
    p.visual = VisualPrint(data);
    for (const KeptShape &shape : shapes) {
        const ShapeGeometry::Stats stats = MeasurementCsv::measure(data, unit, shape);
        ShapeRow row;
        row.name = shape.name;
        // The name the shape table gives the kind, from its catalogue context.
        row.type = QCoreApplication::translate("SelModel", ShapeGeometry::kindName(shape.kind).toLatin1().constData());
        // A shape that covers no pixel has no meaningful high, low or average and shows "-"; its
        // pixel count is still printed, as 0.
        const auto value = [&](double v) { return stats.count > 0 ? locale.toString(Rounding::toDecimals(v, 1), 'f', 1) : QStringLiteral("-"); };
        row.high = value(stats.high);
        row.low = value(stats.low);
        row.avg = value(stats.avg);
        row.pixels = locale.toString(stats.count);
        p.shapes.append(row);
    }
    return p;
}

// Starts from the simpler photo() and then replaces what depends on the photo's kept parameters:
// the picture, the visual photo if it was aligned by hand, and the figures of the shape rows,
// which now come from Findings::evaluate().
SurveyReport::Photo SurveyReport::photo(const QFileInfo &file, const ImageFileData *data, int unit,
                                        const KeptPhoto &kept, const FindingCriteria &criteria,
                                        const QLocale &locale, const Alarms::Choice &alarms,
                                        const QByteArray &alarmMask)
{
    Photo p = photo(file, data, unit, kept.shapes, locale);
    // The visual photo where the user aligned it by hand.
    if (kept.ownAlignment)
        p.visual = VisualPrint(data, kept);
    // The picture is the photo's: its scale reads the photo's parameters.
    p.picture = PicturePainter(data, unit, Findings::photoParameters(data, kept));
    // The assignment above put a new painter in place of the one that already had the shapes, so
    // they are given again, now with the notes.
    p.picture.setShapes(kept.shapes);
    p.picture.setNotes(kept.notes);
    const QVector<Findings::Row> rows = Findings::evaluate(data, unit, kept, criteria);
    // Only a radiometric photo's formula takes them.
    const bool radiometric = ObjectCorrection::isRadiometric(data);
    if (radiometric)
        p.atmosphere = atmosphereText(Findings::photoParameters(data, kept), unit, locale);
    // Shares are told only where the conditions decide one of the alarms at least.
    QVector<double> flagged;
    if (!alarms.isEmpty() && ThermalPicture::hasTemperatures(data)) {
        // A mask handed in is used as it is, and an empty one means that it is worked out here.
        // flagged stays empty unless some alarm kind has a threshold that is a number, and the
        // rows below then leave out the share.
        const QByteArray mask = alarmMask.isEmpty() ? Alarms::mask(data, kept, alarms) : alarmMask;
        p.picture.setAlarms(mask, kept.conditions, alarms, locale);
        for (Alarms::Kind kind : Alarms::kindsOf(alarms.kinds)) {
            if (!std::isnan(Alarms::thresholdC(kind, kept.conditions, alarms.limits)))
                flagged = Alarms::shapeShares(mask, kept, QSize(data->width, data->height));
        }
    }
    // NaN stands for a figure that could not be had and prints as "-". Rounding is done by
    // Rounding before the locale formats, with the same number of decimals for both.
    const auto number = [&](double v, int decimals) {
        return std::isnan(v) ? QStringLiteral("-") : locale.toString(Rounding::toDecimals(v, decimals), 'f', decimals);
    };
    // Rows are matched by index: p.shapes was filled from kept.shapes in order, so i names the
    // same shape in both, and the double bound keeps every access in range if the evaluation gives
    // fewer rows.
    for (int i = 0; i < rows.size() && i < p.shapes.size(); ++i) {
        const Findings::Row &row = rows.at(i);
        ShapeRow &r = p.shapes[i];
        const ShapeGeometry::Stats &stats = row.stats;
        r.high = number(stats.count > 0 ? stats.high : std::nan(""), 1);
        r.low = number(stats.count > 0 ? stats.low : std::nan(""), 1);
        r.avg = number(stats.count > 0 ? stats.avg : std::nan(""), 1);
        r.pixels = locale.toString(stats.count);
        r.emissivity = Figures::parameter(Figures::Parameter::Emissivity, row.parameters.emissivity, locale);
        r.reflected = Figures::parameter(Figures::Parameter::Temperature,
                                         ThermalPicture::inUnit(row.parameters.reflectedC, unit != 0), locale);
        r.delta = number(row.delta, FindingCriteria::DeltaDecimals);
        // A reference shape is labelled as such instead of with the name of a class, even though
        // its classIndex is still copied below.
        r.className = kept.shapes.at(i).reference ? tr("Reference") : criteria.name(row.classIndex);
        r.comment = kept.shapes.at(i).comment;
        if (radiometric && kept.shapes.at(i).ownParameters) {
            // Told only where it differs from the photo's own line, to avoid repeating it. When
            // the photo has set values and the shape has none, the empty text would say nothing,
            // so the row states that the file's values apply.
            const QString own = atmosphereText(row.parameters, unit, locale);
            if (own != p.atmosphere)
                r.atmosphere = own.isEmpty() ? tr("the file's atmosphere and window") : own;
        }
        // The judgement against the building's air needs the conditions. The text grows by parts:
        // the lowest factor comes first, then the risk if it has a name, then the flagged share if
        // one was computed, where a share of 0.125 prints as 12.5 %.
        if (!kept.conditions.isEmpty()) {
            const QString risk = BuildingPhysics::riskName(row.risk);
            r.building = tr("lowest f_Rsi %1").arg(number(row.lowestFactor, 2));
            if (!risk.isEmpty())
                r.building += QStringLiteral(", ") + tr("risk: %1").arg(risk);
            if (i < flagged.size())
                r.building += QStringLiteral(", ") + tr("flagged %1 %").arg(number(flagged.at(i) * 100, 1));
        }
        // Kept as numbers beside the texts because findings() selects by classIndex and sorts by
        // both; the formatted delta depends on the photo's unit and the locale and cannot be
        // compared.
        r.deltaK = row.deltaK;
        r.classIndex = row.classIndex;
    }
    return p;
}

// True when nothing has been given for page 1 or for the signature. Conditions and the signature
// count too, each by its own test.
bool SurveyReport::JobDetails::isEmpty() const
{
    return company.isEmpty() && inspector.isEmpty() && customer.isEmpty() && site.isEmpty() && job.isEmpty()
        && logo.isNull() && !hasConditions() && signature.isEmpty();
}

// Decides whether page 1 gets a Conditions block at all. An outdoor humidity of NaN means not
// given, so a number there is enough for the block to appear.
bool SurveyReport::JobDetails::hasConditions() const
{
    return !conditions.isEmpty() || !std::isnan(outdoorHumidity) || !wind.isEmpty() || !sun.isEmpty()
        || !weather.isEmpty() || !pressure.isEmpty();
}

namespace {

// Pairs a JSON key with the string that receives its text. The pointer has to stay valid for the
// length of the readTexts() call, and the target is written directly.
struct TextField
{
    const char *name;
    QString *field;
};

// The texts of o that fields name, each cut at MaxDetail; false, naming the
// key (after prefix, for a nested object), when one is not a text.
bool readTexts(const QJsonObject &o, std::initializer_list<TextField> fields, const QString &prefix, QString *error)
{
    for (const TextField &t : fields) {
        // A key that is absent leaves its field as it was, so defaults survive. A key that is
        // present has to be a JSON string: a number or null is refused.
        const QJsonValue v = o.value(QLatin1String(t.name));
        if (v.isUndefined())
            continue;
        if (!v.isString()) {
            // The prefix makes a nested key findable in the file: for "wind" inside "conditions"
            // the message reads "conditions.wind" is not a text.
            if (error)
                *error = QStringLiteral("\"%1%2\" is not a text").arg(prefix, QLatin1String(t.name));
            return false;
        }
        *t.field = v.toString().left(MaxDetail);
    }
    return true;
}

// A picture the page prints within box (mm), kept only when it can be read;
// what is wrong is told with the picture's name, what.
bool readPrintPicture(const QString &path, const QSizeF &box, const QString &what, QImage *picture, QString *error)
{
    // The reason is collected locally so that error may be null. picture is assigned only after a
    // successful read and keeps its former content otherwise.
    QString why;
    const QImage image = PrintPicture::read(path, box, &why);
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("%1 %2").arg(what, why);
        return false;
    }
    *picture = image;
    return true;
}

} // namespace

// The date is left out on purpose of this test: with a date but no name, qualification, place or
// picture, no signature block is printed.
bool SurveyReport::Signature::isEmpty() const
{
    return name.isEmpty() && qualification.isEmpty() && place.isEmpty() && picture.isNull();
}

// In millimetres. The same box limits the reading, the scaling in setJobDetails() and the space
// that drawSignature() reserves.
QSizeF SurveyReport::Signature::pictureBox()
{
    return QSizeF(SignatureWidthMm, SignatureHeightMm);
}

bool SurveyReport::Signature::loadPicture(const QString &path, QString *error)
{
    return readPrintPicture(path, pictureBox(), QStringLiteral("the signature picture"), &picture, error);
}

QSizeF SurveyReport::JobDetails::logoBox()
{
    return QSizeF(LogoWidthMm, LogoHeightMm);
}

bool SurveyReport::JobDetails::loadLogo(const QString &path, QString *error)
{
    return readPrintPicture(path, logoBox(), QStringLiteral("the logo"), &logo, error);
}

// Takes a copy and passes both pictures through PrintPicture::scaled() with their print boxes, so
// details filled in by other means than load() are handled alike.
void SurveyReport::setJobDetails(const JobDetails &details)
{
    job = details;
    job.logo = PrintPicture::scaled(details.logo, JobDetails::logoBox());
    job.signature.picture = PrintPicture::scaled(details.signature.picture, Signature::pictureBox());
}

// Reads job details from a JSON file, whose keys are all optional; an absent key leaves its field
// alone. Reading stops at the first wrong value with the reason in error, and fields read before
// it keep their new values, so after false the object can hold part of the file.
bool SurveyReport::JobDetails::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Checked before readAll(), so that a wrongly chosen large file is not taken into memory. The
    // limit is 1 MiB, 1048576 bytes, and a file of exactly that size still passes.
    if (file.size() > 1024 * 1024) {
        if (error)
            *error = QStringLiteral("the file is too large for job details");
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A valid document can still be an array, which parses without an error. The message is
    // therefore chosen by which of the two tests failed, as errorString() would have nothing to
    // say about an array.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject o = doc.object();
    if (!readTexts(o, {{"company", &company}, {"inspector", &inspector}, {"customer", &customer}, {"site", &site},
                       {"job", &job}}, QString(), error))
        return false;
    // Degrees Celsius whatever unit a run shows, so that one file serves every run.
    using namespace BuildingPhysics;
    const QString temperature = QStringLiteral("a temperature from %1 to %2 (°C)");
    // Each entry holds a key, the field it fills, the test for its range and the wording of that
    // range. The wording is built from the limits in BuildingPhysics, so a changed limit shows in
    // the message without an edit here.
    const struct { const char *name; double *field; bool (*valid)(double); QString wants; } numbers[] = {
        {"indoor", &conditions.indoorC, validIndoor, temperature.arg(MinIndoorC).arg(MaxIndoorC)},
        {"indoorHumidity", &conditions.indoorHumidity, validHumidity,
         QStringLiteral("a relative humidity above 0 and at most %1 (%)").arg(MaxHumidity)},
        {"outdoor", &conditions.outdoorC, validOutdoor, temperature.arg(MinOutdoorC).arg(MaxOutdoorC)},
        {"outdoorHumidity", &outdoorHumidity, validHumidity,
         QStringLiteral("a relative humidity above 0 and at most %1 (%)").arg(MaxHumidity)}};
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
    if (!readConditionTexts(o, error) || !readSignature(o, QFileInfo(path).dir(), error))
        return false;
    const QJsonValue logoName = o.value(QStringLiteral("logo"));
    if (logoName.isString() && !logoName.toString().isEmpty()) {
        // A relative name is taken from the folder of the details file, not from the working
        // directory, so the file and its pictures can be moved together. filePath() returns an
        // absolute name unchanged.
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

// Takes the free texts of the nested "conditions" object; the temperatures and humidities are
// top-level keys that load() reads itself. No such object is fine, but a value of another type is
// an error.
bool SurveyReport::JobDetails::readConditionTexts(const QJsonObject &root, QString *error)
{
    const QJsonValue value = root.value(QStringLiteral("conditions"));
    if (value.isUndefined())
        return true;
    if (!value.isObject()) {
        if (error)
            *error = QStringLiteral("\"conditions\" is not an object");
        return false;
    }
    return readTexts(value.toObject(), {{"wind", &wind}, {"sun", &sun}, {"weather", &weather}, {"pressure", &pressure}},
                     QStringLiteral("conditions."), error);
}

// Reads the nested "signature" object into a local copy and assigns it at the end, so a failure
// leaves the present signature untouched. On success the whole signature is replaced: a key
// missing from the object gives an empty field, not the old one.
bool SurveyReport::JobDetails::readSignature(const QJsonObject &root, const QDir &folder, QString *error)
{
    const QJsonValue value = root.value(QStringLiteral("signature"));
    if (value.isUndefined())
        return true;
    // Gives false in one step with the reason, so that the checks below can return its result
    // directly; a null error is allowed.
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!value.isObject())
        return refuse(QStringLiteral("\"signature\" is not an object"));
    const QJsonObject o = value.toObject();
    Signature read;
    QString date;
    QString picture;
    if (!readTexts(o, {{"name", &read.name}, {"qualification", &read.qualification}, {"place", &read.place},
                       {"date", &date}, {"picture", &picture}}, QStringLiteral("signature."), error))
        return false;
    // An empty or missing date is no error: drawSignature() prints the report's date when the
    // signature has no valid one.
    if (!date.isEmpty()) {
        read.date = QDate::fromString(date, Qt::ISODate);
        if (!read.date.isValid())
            return refuse(QStringLiteral("\"signature.date\" wants a date as YYYY-MM-DD, not \"%1\"").arg(date));
    }
    if (!picture.isEmpty()) {
        const QString picturePath = folder.filePath(picture);
        QString why;
        if (!read.loadPicture(picturePath, &why))
            return refuse(QStringLiteral("signature picture %1: %2").arg(picturePath, why));
    }
    signature = read;
    return true;
}

// Lists the shapes that count as findings, as pairs of photo index and shape index into photos.
// Those with classIndex 0 or below are left out. The indices hold as long as photos is not
// changed.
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
        // Class decides before size: a shape of class 3 with a ΔT of 1 comes ahead of one of class
        // 2 with a ΔT of 5. The sort is stable, so equal findings stay in the order the photos
        // were added.
        const ShapeRow &ra = photos.at(a.first).shapes.at(a.second);
        const ShapeRow &rb = photos.at(b.first).shapes.at(b.second);
        if (ra.classIndex != rb.classIndex)
            return ra.classIndex > rb.classIndex;
        return ra.deltaK > rb.deltaK;
    });
    return list;
}

// The order of the calls is the order of the photos in the contents and on the pages. Only the
// stored copy is squeezed; the caller's photo is const and stays as it is.
void SurveyReport::addPhoto(const Photo &photo)
{
    photos.append(photo);
    // A survey of thousands of photos waits for its last one with all their
    // pictures in memory.
    photos.last().picture.squeeze();
}

// Derives the page measures, in the writer's dots, from the page size and the normal font. A width
// of 1000 gives margins of 50, a content width of 900 and halves of 450. dotsPerMm is not set
// here: write() adds it before planning, as the logo and signature boxes need it.
SurveyReport::Geometry SurveyReport::geometry(int width, int height, const QFontMetrics &fm) const
{
    Geometry g;
    g.width = width;
    g.height = height;
    g.lh = qMax(1, fm.height());
    g.ls = qMax(1, fm.lineSpacing());
    g.rh = 2 * g.lh;
    g.margin = width / 20;
    g.contentWidth = width - 2 * g.margin;
    g.half = g.contentWidth / 2;
    InfoGrid::labelWidths(fm, &g.label1, &g.label2);
    // Rows end where the one-photo report's table pages end theirs, a row
    // above the page number's.
    g.bottom = height - g.rh;
    return g;
}

// Where the first table starts on page 1, found by measuring the title block without drawing it.
// The three font heights are the heading's row and a gap, the same offset that drawFindings() and
// drawContents() add under the title.
int SurveyReport::firstTableTop(QPainter &painter, const Geometry &g) const
{
    return drawTitle(painter, g, false) + 3 * g.lh;
}

// Settles every page before anything is printed, since page 1 already names the photos' pages and
// each page shows the total. Photo pages are split first because they do not depend on page
// numbers, then findings and contents, and the signature last.
SurveyReport::Plan SurveyReport::plan(QPainter &painter, const Geometry &g) const
{
    Plan p;
    planPhotos(painter, g, p);
    // A report without visual photos keeps its contents as they were.
    p.thumbnails = std::any_of(photos.cbegin(), photos.cend(), [](const Photo &photo) { return !photo.visual.isNull(); });
    // Page 1 loses the height of the title block; later table pages start at 3 * rh, under the
    // running head.
    const int firstRoom = g.bottom - firstTableTop(painter, g);
    const int room = g.bottom - 3 * g.rh;
    const QVector<QPair<int, int>> list = findings();
    // The findings and the contents name the photos' pages, which follow
    // the pages those two tables take: settled in turns, as a longer page
    // number can make a row longer.
    QVector<int> firstPage(photos.size(), 0);
    // The first turn lays the tables out with empty page cells. With one contents page, no
    // findings and two photos of two pages each, it finds pages 2 and 4 and a total of 5. The next
    // turn prints these numbers into the cells, finds the same ones again and stops. Four turns
    // are the limit.
    for (int turn = 0; turn < 4; ++turn) {
        const auto pageOf = [&](int photo) { return firstPage.at(photo) > 0 ? locale.toString(firstPage.at(photo)) : QString(); };
        p.findingPages.clear();
        if (!list.isEmpty()) {
            QVector<QStringList> rows;
            for (const QPair<int, int> &f : list) {
                const Photo &photo = photos.at(f.first);
                const ShapeRow &r = photo.shapes.at(f.second);
                // Sign of a temperature difference, which for a photo in Celsius is K and not ℃.
                const QString sign = photo.unit == 0 ? QStringLiteral("K") : QStringLiteral("°F");
                rows.append({photo.info.value(0), r.name, r.delta + QLatin1Char(' ') + sign, r.className, r.comment,
                             pageOf(f.first)});
            }
            p.findings = ReportTable(columnsOf(FindingColumns), rows);
            p.findings.layout(painter, g.contentWidth, g.rh);
            // With findings, page 1 lists them and the contents follow on pages of their own.
            p.findingPages = p.findings.pages({}, firstRoom, room, false);
        }
        QVector<QStringList> rows;
        for (int i = 0; i < photos.size(); ++i) {
            const Photo &photo = photos.at(i);
            // The positions are those of the list InfoGrid::texts() returns, and the cells follow
            // TocColumns. Position 9 goes after both the high and the low as their unit. A change
            // of order in that list has to be followed here; value() would give an empty text past
            // its end, not an error.
            rows.append({photo.info.value(0), photo.info.value(5), photo.info.value(11) + photo.info.value(9),
                         photo.info.value(12) + photo.info.value(9), pageOf(i)});
            // Holds the place of the visual photo's column, so the other cells stay under their
            // titles. The table draws nothing in it; drawThumbnails() paints the picture there
            // afterwards.
            if (p.thumbnails)
                rows.last().prepend(QString());
        }
        QVector<ReportTable::Column> columns = columnsOf(TocColumns);
        // The fixed width fits a 4:3 picture of the thumbnail's height: with a font height of 30
        // dots the picture is 75 high and the column 100 wide.
        if (p.thumbnails)
            columns.prepend({tr("Visual photo"), ReportTable::Wrap, Centre, int(Thumbnail * g.lh * 4 / 3)});
        p.contents = ReportTable(columns, rows);
        p.contents.layout(painter, g.contentWidth, p.thumbnails ? int(ThumbnailRow * g.lh) : g.rh);
        // Without findings the contents share page 1 with the title and have less room there. With
        // findings they begin on a new page under a running head, so their first page has the full
        // room.
        p.contentPages = list.isEmpty() ? p.contents.pages({}, firstRoom, room, false)
                                        : p.contents.pages({}, room, room, true);
        QVector<int> numbers;
        int page = p.findingPages.size() + p.contentPages.size() + 1;
        for (const QVector<ReportTable::Slice> &pages : qAsConst(p.photoPages)) {
            numbers.append(page);
            page += pages.size();
        }
        p.pages = page - 1;
        if (numbers == firstPage)
            break;
        firstPage = numbers;
    }
    p.firstPage = firstPage;
    if (!job.signature.isEmpty()) {
        // On the last photo page when the block fits under what stands
        // there, heading and all; else on a page of its own.
        const int top = photos.isEmpty() ? -1 : lastPhotoEnd(painter, g, p) + g.lh;
        // Tried out without drawing. write() tells the two cases apart by signatureTop being 0 or
        // more. The extra page is counted here so that the total printed on earlier pages already
        // includes it.
        if (top >= 0 && drawSignature(painter, g, top, false) <= g.bottom)
            p.signatureTop = top;
        else
            ++p.pages;
    }
    return p;
}

// Lays out each photo's shape table and the lines under it. photoPages, shapeTables and
// commentLines get one entry per photo, photos without shapes included, because the draw methods
// look them up by the photo's index.
void SurveyReport::planPhotos(QPainter &painter, const Geometry &g, Plan &p) const
{
    const int room = g.bottom - 3 * g.rh;
    for (const Photo &photo : photos) {
        QRectF thermal;
        QRectF visual;
        // What is left on a photo's first page under the name and grid (21 font heights), the
        // pictures and a gap of two. With a page height of 1000, a font height of 10 and no visual
        // photo, the pictures take 400, the table starts at 630 and 350 remain above the bottom at
        // 980.
        const int firstRoom = g.bottom - (21 * g.lh + pictureBlock(g, photo, &thermal, &visual) + 2 * g.lh);
        QVector<QStringList> rows;
        QStringList lines;
        // What every figure of the photo was read under, then each shape's own.
        if (!photo.atmosphere.isEmpty() && !photo.shapes.isEmpty())
            lines += ReportTable::wrap(painter, tr("Atmosphere and IR window: %1").arg(photo.atmosphere), g.contentWidth);
        for (const ShapeRow &s : photo.shapes) {
            // The cells in the order of ShapeColumns; a column added there needs its cell at the
            // same place here.
            rows.append({s.name, s.type, s.high, s.low, s.avg, s.pixels, s.emissivity, s.reflected, s.delta,
                         s.className});
            // The shape judged against the building's air, then its comment,
            // each printed whole under the table, as many lines as it takes.
            if (!s.building.isEmpty())
                lines += ReportTable::wrap(painter, QStringLiteral("%1: %2").arg(s.name, s.building), g.contentWidth);
            if (!s.atmosphere.isEmpty())
                lines += ReportTable::wrap(painter, QStringLiteral("%1: %2").arg(s.name, s.atmosphere), g.contentWidth);
            if (!s.comment.isEmpty())
                lines += ReportTable::wrap(painter, QStringLiteral("%1: %2").arg(s.name, s.comment), g.contentWidth);
        }
        // Two signs are needed, as a temperature and a difference of temperatures are written
        // differently in Celsius: ℃ for %1 and K for %2.
        const QString unit = photo.unit == 0 ? QStringLiteral("\u2103") : QStringLiteral("\u2109");
        const QString step = photo.unit == 0 ? QStringLiteral("K") : QStringLiteral("°F");
        ReportTable table(columnsOf(ShapeColumns, unit, step), rows);
        table.layout(painter, g.contentWidth, g.rh);

        // The pages take the shape rows first, then the comment lines.
        const ReportTable::Lines comments{lines.size(), g.lh, g.ls, g.lh / 2};
        // The line heights and the half-line gap passed on here are those drawShapeSlice() uses;
        // if they differ, the lines can run past the bottom. A photo without shapes depends on
        // getting a page as well, since its picture is drawn on page 0.
        p.photoPages.append(table.pages(comments, firstRoom, room, false));
        p.shapeTables.append(table);
        p.commentLines.append(lines);
    }
}

// Prints the whole report: findings, contents, photos, signature, in the order plan() counted
// them. False when painting cannot start, a new page fails or a stop is asked between pages; what
// was written by then is incomplete.
bool SurveyReport::write(QPdfWriter *writer)
{
    QPainter painter;
    if (!writer || !painter.begin(writer))
        return false;
    // Weight and pen are set before geometry() takes the font's metrics, so that planning and
    // printing use one and the same font.
    QFont font = painter.font();
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    QPen pen = painter.pen();
    pen.setWidth(2);
    painter.setPen(pen);

    Geometry g = geometry(writer->width(), writer->height(), painter.fontMetrics());
    // Millimetres to whole dots, at least 1. At 1200 dpi this is 47, which makes the logo's box
    // 1880 by 940 dots. It must be known before plan(), which measures the title and the signature
    // with it.
    g.dotsPerMm = qMax(1, qRound(writer->resolution() / 25.4));
    const Plan p = plan(painter, g);
    int number = 0;
    // The writer already stands on its first page when painting begins, so newPage() is called
    // from the second page on. number counts up with each page and is the number then printed on
    // it.
    const auto nextPage = [&]() { return !stopAsked() && (number++ == 0 || writer->newPage()); };
    for (int page = 0; page < p.findingPages.size(); ++page) {
        if (!nextPage()) {
            painter.end();
            return false;
        }
        drawFindings(painter, g, p, page);
        drawPageNumber(painter, g, number, p.pages);
    }
    for (int page = 0; page < p.contentPages.size(); ++page) {
        if (!nextPage()) {
            painter.end();
            return false;
        }
        drawContents(painter, g, p, page);
        drawPageNumber(painter, g, number, p.pages);
    }
    for (int i = 0; i < photos.size(); ++i) {
        for (int page = 0; page < p.photoPages.at(i).size(); ++page) {
            if (!nextPage()) {
                painter.end();
                return false;
            }
            drawPhotoPage(painter, g, p, i, page, number);
        }
    }
    if (!job.signature.isEmpty()) {
        // No new page and no page number here: the last photo page is still the current one, and
        // drawPhotoPage() has already numbered it.
        if (p.signatureTop >= 0) {
            drawSignature(painter, g, p.signatureTop, true);
        } else {
            if (!nextPage()) {
                painter.end();
                return false;
            }
            drawSignature(painter, g, 3 * g.rh, true);
            drawPageNumber(painter, g, number, p.pages);
        }
    }
    return painter.end();
}

// Writes the report to path through AtomicWrite, which hands over the device to print to. The page
// size is set before the other write() starts painting, because the geometry is taken from the
// writer's width and height.
bool SurveyReport::write(const QString &path, QString *error)
{
    const bool written = AtomicWrite::writeWith(path, [this](QIODevice *device) {
        QPdfWriter writer(device);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(tr("Thermal inspection report"));
        writer.setCreator(QStringLiteral("Pyrelle"));
        return write(&writer);
    }, error);
    // Whatever reason the failed writing left, a stop the user asked for is reported as a stop.
    if (!written && error && stopAsked())
        *error = QCoreApplication::translate("AtomicFile", "the writing was stopped");
    return written;
}

// Draws one page of the contents. The start under the title or under the running head has to agree
// with the room plan() gave that page, or the rows would not end where planned.
void SurveyReport::drawContents(QPainter &painter, const Geometry &g, const Plan &plan, int page) const
{
    int top = 3 * g.rh;
    if (page == 0 && plan.findingPages.isEmpty()) {
        const int heading = drawTitle(painter, g);
        drawBold(painter, QRect(g.margin, heading, g.contentWidth, g.rh), tr("Contents"),
                 QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
        top = heading + 3 * g.lh;
    } else {
        drawRunningHead(painter, g, tr("Contents"), -1);
    }
    const ReportTable::Slice &slice = plan.contentPages.at(page);
    if (slice.rows > 0) {
        plan.contents.draw(painter, g.margin, top, slice.firstRow, slice.rows);
        if (plan.thumbnails)
            drawThumbnails(painter, g, plan, slice.firstRow, slice.rows, top);
    }
}

// Paints the visual photos into the empty first column of rows already drawn. A row of the
// contents is a photo's index in photos. Photos without a visual picture leave their cell blank
// but still move y on.
void SurveyReport::drawThumbnails(QPainter &painter, const Geometry &g, const Plan &plan, int first, int count,
                                  int top) const
{
    const int width = plan.contents.columnWidths().value(0);
    const QSizeF box(Thumbnail * g.lh * 4 / 3, Thumbnail * g.lh);
    int y = top + plan.contents.headHeight();
    for (int row = first; row < first + count && row < photos.size(); ++row) {
        const int h = plan.contents.rowHeight(row);
        const VisualPrint &visual = photos.at(row).visual;
        if (!visual.isNull()) {
            // Fitted into the box with its proportions kept, then centred in the cell. In a box of
            // 100 by 75 an upright picture of 600 by 800 becomes 56.25 by 75.
            const QSizeF shown = QSizeF(visual.keptSize()).scaled(box, Qt::KeepAspectRatio);
            const QRectF place(g.margin + (width - shown.width()) / 2, y + (h - shown.height()) / 2, shown.width(),
                               shown.height());
            // Converts the size in dots to pixels at ThumbnailPpi, so the picture is not embedded
            // at the printer's full resolution. At least one pixel each way, as a very narrow
            // picture could round to 0.
            const QSize pixels = (shown * ThumbnailPpi / painter.device()->logicalDpiX()).toSize().expandedTo(QSize(1, 1));
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(place, visual.picture(pixels));
            painter.restore();
        }
        y += h;
    }
}

// Draws the report's head on page 1, or only measures it, and returns where the next heading goes.
// Its height depends on how many details are filled in and how far they wrap, so both uses have to
// run through the same steps.
int SurveyReport::drawTitle(QPainter &painter, const Geometry &g, bool draw) const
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
        if (draw) {
            // The logo's lower edge stands half a font height above the rule; qMax() keeps a tall
            // one from starting above the page.
            painter.drawImage(QRect(right - size.width(), qMax(0, 6 * lh - size.height() - lh / 2), size.width(),
                                    size.height()), job.logo);
        }
        // Takes off the full box and not the logo's own width, so the title has the same room
        // beside a narrow logo as beside a wide one.
        titleWidth -= box.width() + lh;
    }
    if (draw) {
        drawBold(painter, QRect(m, 3 * lh, titleWidth, 3 * lh), tr("Thermal inspection report"), option, 1.6);
        painter.drawLine(m, 6 * lh, right, 6 * lh);
    }
    QVector<QPair<QString, QString>> lines = {{tr("Date:"), ReportDate::date(date, locale)},
                                              {tr("Photos:"), locale.toString(photos.size())}};
    const QPair<QString, QString> details[] = {{tr("Company:"), job.company}, {tr("Inspector:"), job.inspector},
                                               {tr("Customer:"), job.customer}, {tr("Site:"), job.site},
                                               {tr("Job number:"), job.job}};
    for (const auto &detail : details) {
        if (!detail.second.isEmpty())
            lines.append(detail);
    }
    const int y = drawLabelled(painter, g, lines, 6 * lh, g.contentWidth, draw);
    return drawConditions(painter, g, y, draw) + lh;
}

// Draws or measures lines of a label and a value in two columns from y on, within width, and
// returns the y under the last one. Used for the job's details, the conditions and the signature.
int SurveyReport::drawLabelled(QPainter &painter, const Geometry &g, const QVector<QPair<QString, QString>> &lines,
                               int y, int width, bool draw) const
{
    const int m = g.margin;
    const int right = m + width;
    // The labels take the room their longest needs in the report's language.
    int labels = 0;
    for (const auto &line : lines)
        labels = qMax(labels, InfoGrid::fitWidth(painter, line.first + QLatin1Char(' ')));
    const int valueX = m + labels + InfoGrid::ValueGap;
    // Values are already broken into lines by ReportTable::wrap(); a second wrap by the painter
    // would break the heights counted here.
    QTextOption oneLine(Qt::AlignLeft | Qt::AlignVCenter);
    oneLine.setWrapMode(QTextOption::NoWrap);
    for (const auto &line : lines) {
        // A long value goes on over more lines rather than lose its end.
        const QStringList values = ReportTable::wrap(painter, line.second, right - valueX);
        if (draw) {
            painter.drawText(QRect(m, y, labels, g.rh), line.first, oneLine);
            for (int i = 0; i < values.size(); ++i)
                painter.drawText(QRect(valueX, y + i * g.ls, right - valueX, g.rh), values.at(i), oneLine);
        }
        // A value of one line takes rh and each further line ls: with rh 60 and ls 35, three lines
        // take 130.
        y += g.rh + (values.size() - 1) * g.ls;
    }
    return y;
}

// Adds the Conditions block under the job's details and returns its end; without conditions it
// returns top unchanged, so no gap or heading is left.
int SurveyReport::drawConditions(QPainter &painter, const Geometry &g, int top, bool draw) const
{
    if (!job.hasConditions())
        return top;
    // In the unit of the photos; of the first where a run mixes them.
    const bool fahrenheit = !photos.isEmpty() && photos.first().unit != 0;
    const QString sign = fahrenheit ? QStringLiteral("\u2109") : QStringLiteral("\u2103");
    // A value that was not given is NaN and becomes an empty text, which the loop further down
    // drops together with its label.
    const auto temperature = [&](double celsius) {
        return std::isnan(celsius) ? QString()
            : Figures::parameter(Figures::Parameter::Temperature, ThermalPicture::inUnit(celsius, fahrenheit), locale)
                + QLatin1Char(' ') + sign;
    };
    const auto humidity = [&](double percent) {
        return std::isnan(percent) ? QString()
            : Figures::parameter(Figures::Parameter::Humidity, percent, locale) + QStringLiteral(" %");
    };
    const QPair<QString, QString> all[] = {
        {tr("Indoor air temperature:"), temperature(job.conditions.indoorC)},
        {tr("Indoor relative humidity:"), humidity(job.conditions.indoorHumidity)},
        {tr("Outdoor temperature:"), temperature(job.conditions.outdoorC)},
        {tr("Outdoor relative humidity:"), humidity(job.outdoorHumidity)},
        {tr("Wind:"), job.wind},
        {tr("Sun in the last 12 hours:"), job.sun},
        {tr("Weather in the 24 hours before:"), job.weather},
        {tr("Pressure difference across the envelope:"), job.pressure}};
    QVector<QPair<QString, QString>> lines;
    for (const auto &line : all) {
        if (!line.second.isEmpty())
            lines.append(line);
    }
    if (draw)
        drawBold(painter, QRect(g.margin, top + g.lh, g.contentWidth, g.rh), tr("Conditions"),
                 QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
    return drawLabelled(painter, g, lines, top + g.lh + g.rh, g.contentWidth, draw);
}

// Draws or measures the signature block from top on and returns its end. plan() uses the measured
// end to decide whether the block fits on the last photo page, so the drawn block must not grow
// beyond it.
int SurveyReport::drawSignature(QPainter &painter, const Geometry &g, int top, bool draw) const
{
    const Signature &s = job.signature;
    if (draw)
        drawBold(painter, QRect(g.margin, top, g.contentWidth, g.rh), tr("Signature"),
                 QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
    QVector<QPair<QString, QString>> lines;
    const QPair<QString, QString> all[] = {{tr("Name:"), s.name}, {tr("Qualification:"), s.qualification},
                                           {tr("Place:"), s.place},
                                           {tr("Date:"), ReportDate::date(s.date.isValid() ? s.date : date, locale)}};
    for (const auto &line : all) {
        if (!line.second.isEmpty())
            lines.append(line);
    }
    // The picture stands at the right beside the lines, as signed under them.
    const QSize box(SignatureWidthMm * g.dotsPerMm, SignatureHeightMm * g.dotsPerMm);
    // The lines give up the whole box and a row's gap when there is a picture, so a long value
    // wraps before it reaches the picture.
    const int width = s.picture.isNull() ? g.contentWidth : g.contentWidth - box.width() - g.rh;
    int y = drawLabelled(painter, g, lines, top + g.rh, width, draw);
    if (!s.picture.isNull()) {
        const QSize size = s.picture.size().scaled(box, Qt::KeepAspectRatio);
        if (draw)
            painter.drawImage(QRect(QPoint(g.width - g.margin - size.width(), top + g.rh), size), s.picture);
        // The block ends under whichever reaches lower, the lines or the picture.
        y = qMax(y, top + g.rh + size.height());
    }
    return y;
}

// Draws one page of the findings table. It is called only when there are findings, and its page 0
// is then page 1 of the report, which is why the title belongs here and not to the contents.
void SurveyReport::drawFindings(QPainter &painter, const Geometry &g, const Plan &plan, int page) const
{
    int top = 3 * g.rh;
    if (page == 0) {
        const int heading = drawTitle(painter, g);
        drawBold(painter, QRect(g.margin, heading, g.contentWidth, g.rh), tr("Findings"),
                 QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
        top = heading + 3 * g.lh;
    } else {
        drawRunningHead(painter, g, tr("Findings"), -1);
    }
    const ReportTable::Slice &slice = plan.findingPages.at(page);
    if (slice.rows > 0)
        plan.findings.draw(painter, g.margin, top, slice.firstRow, slice.rows);
}

// Draws page number page of one photo: the first has the info grid, the pictures and the start of
// the shape table, later ones a running head and the rest. number is the page's place in the whole
// report.
void SurveyReport::drawPhotoPage(QPainter &painter, const Geometry &g, const Plan &plan, int index, int page,
                                 int number) const
{
    const Photo &photo = photos.at(index);
    const ReportTable::Slice &slice = plan.photoPages.at(index).at(page);
    const int m = g.margin;
    const int lh = g.lh;
    if (page == 0) {
        const QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
        drawBold(painter, QRect(m, 4 * lh, g.contentWidth, g.rh), photo.info.value(0), option);
        painter.drawLine(m, 6 * lh, m + g.contentWidth, 6 * lh);
        const InfoGrid::Frame frame{m, g.half, m + g.contentWidth, lh, g.rh, g.label1, g.label2};
        InfoGrid::draw(painter, frame, [&photo](int row) { return photo.info.value(row); });
        QRectF thermal;
        QRectF visual;
        const int pictureHeight = pictureBlock(g, photo, &thermal, &visual);
        photo.picture.paint(painter, thermal);
        if (!visual.isEmpty())
            photo.visual.paint(painter, visual, photo.picture.shapes(), photo.picture.shapeColour(),
                               photo.picture.notes());
        const int tableTop = 21 * lh + pictureHeight + 2 * lh;   // as lastPhotoEnd() finds it
        if (photo.shapes.isEmpty()) {
            painter.drawText(QRect(m, tableTop, g.contentWidth, g.rh), Qt::AlignLeft | Qt::AlignVCenter,
                             tr("No measurements are kept for this photo."));
        } else {
            drawShapeSlice(painter, g, plan, index, slice, tableTop);
        }
    } else {
        drawRunningHead(painter, g, photo.info.value(0), photo.unit);
        drawShapeSlice(painter, g, plan, index, slice, 3 * g.rh);
    }
    drawPageNumber(painter, g, number, plan.pages);
}

// Places the thermal picture and, if there is one, the visual photo beside it, and returns the
// height they take. Planning, drawing and lastPhotoEnd() all call it, so the table's start agrees
// among them. Both pointers must be valid; an empty visual rectangle means there is no visual
// photo to draw.
int SurveyReport::pictureBlock(const Geometry &g, const Photo &photo, QRectF *thermal, QRectF *visual) const
{
    const int imgH = 2 * (g.height / 5);
    const QRectF box(g.margin, 21 * g.lh, g.contentWidth, imgH);
    *thermal = box;
    *visual = QRectF();
    const QSize drawing = photo.picture.size(2);
    const QSize covered = photo.visual.thermalSize();
    if (photo.visual.isNull() || drawing.isEmpty() || covered.isEmpty())
        return imgH;
    // Side by side at one height, the pair as wide as the page allows and
    // no higher than the picture alone; the table follows right under it.
    const double side = double(drawing.height()) * covered.width() / covered.height();
    const int gap = g.lh;
    // The smaller factor wins, so neither limit is exceeded. With a drawing of 640 by 480, side
    // 640, gap 10 and a box of 900 by 400, the width allows 890 / 1280, about 0.695, and the
    // height 0.833; the pair is then 333.75 high, returned as 334.
    const double k = qMin((box.width() - gap) / (drawing.width() + side), box.height() / drawing.height());
    const double total = (drawing.width() + side) * k + gap;
    const double left = box.x() + (box.width() - total) / 2;
    *thermal = QRectF(left, box.y(), drawing.width() * k, drawing.height() * k);
    *visual = QRectF(thermal->right() + gap, box.y(), side * k, drawing.height() * k);
    return qCeil(drawing.height() * k);
}

// Draws or measures one page's share of a photo's shape table and the lines under it, and returns
// where they end. The slice says which rows and lines belong to the page; either part may be
// empty.
int SurveyReport::drawShapeSlice(QPainter &painter, const Geometry &g, const Plan &plan, int index,
                                 const ReportTable::Slice &slice, int top, bool draw) const
{
    int y = top;
    if (slice.rows > 0) {
        // The drawn table and the measured height have to lead to the same y, since the signature
        // is placed by the measured one.
        y = (draw ? plan.shapeTables.at(index).draw(painter, g.margin, top, slice.firstRow, slice.rows)
                  : top + plan.shapeTables.at(index).height(slice.firstRow, slice.rows))
            + g.lh / 2;
    }
    if (draw) {
        ReportTable::drawLines(painter, plan.commentLines.at(index).mid(slice.firstLine, slice.lines), g.margin, y,
                               g.contentWidth, Qt::AlignLeft);
    }
    // Line spacing counts between lines, and the last line adds just the font's height: three
    // lines with ls 35 and lh 30 end 100 under y.
    return slice.lines > 0 ? y + (slice.lines - 1) * g.ls + g.lh : y;
}

// Finds the lower end of what stands on the last photo page, without drawing, so that plan() can
// try the signature under it. Needs at least one photo and the photo pages already planned.
int SurveyReport::lastPhotoEnd(QPainter &painter, const Geometry &g, const Plan &plan) const
{
    const int index = photos.size() - 1;
    const int page = plan.photoPages.at(index).size() - 1;
    if (page > 0)
        return drawShapeSlice(painter, g, plan, index, plan.photoPages.at(index).at(page), 3 * g.rh, false);
    // As drawPhotoPage lays out a photo's first page.
    QRectF thermal;
    QRectF visual;
    const int tableTop = 21 * g.lh + pictureBlock(g, photos.at(index), &thermal, &visual) + 2 * g.lh;
    // Without shapes there is one line of text in place of the table, a row high.
    if (photos.at(index).shapes.isEmpty())
        return tableTop + g.rh;
    return drawShapeSlice(painter, g, plan, index, plan.photoPages.at(index).at(0), tableTop, false);
}

// The head of pages that continue something: the name, shortened to the content width, and the
// unit under it. A negative unit leaves the unit out, as for the findings and contents, whose rows
// can come from photos of different units.
void SurveyReport::drawRunningHead(QPainter &painter, const Geometry &g, const QString &name, int unit) const
{
    const int m = g.margin;
    const QString shown = ReportTable::elidePath(painter.fontMetrics(), name, g.contentWidth);
    painter.drawText(QRect(m, g.rh, InfoGrid::fitWidth(painter, shown), g.lh), Qt::AlignLeft | Qt::AlignBottom, shown);
    if (unit < 0)
        return;
    const QString unitLabel = QStringLiteral("%1: ").arg(QCoreApplication::translate("Widget", "Unit"));
    const int u = InfoGrid::fitWidth(painter, unitLabel);
    painter.drawText(QRect(m, 2 * g.rh, u, g.lh), Qt::AlignLeft | Qt::AlignBottom, unitLabel);
    const QString sign = unit == 0 ? QStringLiteral("\u2103") : QStringLiteral("\u2109");
    painter.drawText(QRect(m + u, 2 * g.rh, InfoGrid::fitWidth(painter, sign), g.lh), Qt::AlignLeft | Qt::AlignBottom, sign);
}

// Prints "page/total" at the lower right, in the row that geometry() keeps free under g.bottom, so
// it does not meet the tables.
void SurveyReport::drawPageNumber(QPainter &painter, const Geometry &g, int page, int pages) const
{
    const QString text = QStringLiteral("%1/%2").arg(page).arg(pages);
    const int t = InfoGrid::fitWidth(painter, text);
    painter.drawText(QRect(g.width - g.margin - t, g.height - g.rh, t, g.rh), Qt::AlignRight | Qt::AlignBottom, text);
}
