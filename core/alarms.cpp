/*
 * Works out which pixels of a thermal picture are too cold for the chosen kinds of alarm, and
 * shows the result as paint, shares and legend text. The corrected temperatures come first, from
 * surfaceCelsius; mask turns them into one byte of kind bits a pixel, and share, shapeShares and
 * painted index those bytes row by row. Legend and mask both rest on thresholdC, where NaN means
 * that the conditions cannot decide a kind, so that it flags nothing. No state is held between
 * calls: the user's limits live in a JSON file that keptLimits reads and keepLimits replaces.
 */
#include "alarms.h"

#include "atomicwrite.h"
#include "figures.h"
#include "findings.h"
#include "imagefiledata.h"
#include "regularfile.h"
#include "thermalpicture.h"
#include "userjsonlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPainter>
#include <QPair>

#include <cmath>

namespace Alarms {

namespace {

// These are free functions, not methods of a QObject, so the translation context is given by hand;
// it has to match the context in the translation files or the English text is shown.
QString tr(const char *text)
{
    return QCoreApplication::translate("Alarms", text);
}

// A limits file is a few dozen bytes; anything far larger is not one.
constexpr qint64 MaxLimitsBytes = 64 * 1024;

} // namespace

// Both ends of each range are allowed. NaN fails every comparison, so a NaN margin or limit is
// invalid too.
bool Limits::isValid() const
{
    return marginK >= MinMarginK && marginK <= MaxMarginK && factorLimit >= MinFactorLimit
        && factorLimit <= MaxFactorLimit;
}

// kindsOf and parseCodes walk this list, so a kind missing here can be neither listed nor parsed,
// even if its bit is set.
QVector<Kind> kinds()
{
    return {DewPoint, Mould, Insulation};
}

// Bits of set that belong to no kind are ignored. The order is that of kinds(), whatever the set:
// 5 gives Dew Point, then Insulation.
QVector<Kind> kindsOf(int set)
{
    QVector<Kind> out;
    for (Kind kind : kinds()) {
        if (set & kind)
            out.append(kind);
    }
    return out;
}

// Insulation leaves the switch and is answered after it, so every path returns a value. An int
// cast to Kind that is no single kind, such as 3, would therefore read as Insulation; name, colour
// and thresholdC are built the same way.
QString code(Kind kind)
{
    switch (kind) {
    case DewPoint:
        return QStringLiteral("dewpoint");
    case Mould:
        return QStringLiteral("mould");
    case Insulation:
        break;
    }
    return QStringLiteral("insulation");
}

// Bits are only added to *set, never cleared, so the caller sets its starting value. Kinds read
// before an unknown word stay in *set when false is returned. Spaces around a word are dropped,
// but case counts, and an empty word, as in "mould,,dewpoint" or an empty list, is refused with
// *bad empty.
bool parseCodes(const QString &list, int *set, QString *bad)
{
    for (const QString &part : list.split(QLatin1Char(','))) {
        const QString word = part.trimmed();
        bool known = false;
        for (Kind kind : kinds()) {
            if (word == code(kind)) {
                *set |= kind;
                known = true;
            }
        }
        if (!known) {
            *bad = word;
            return false;
        }
    }
    return true;
}

QString name(Kind kind)
{
    switch (kind) {
    case DewPoint:
        return tr("Dew Point");
    case Mould:
        return tr("Mould Risk");
    case Insulation:
        break;
    }
    return tr("Insulation");
}

QColor colour(Kind kind)
{
    // Bright colours that the palettes' cold ends (black, blue, purple, grey) do not have.
    switch (kind) {
    case DewPoint:
        return QColor(0, 170, 255);
    case Mould:
        return QColor(60, 220, 60);
    case Insulation:
        break;
    }
    return QColor(255, 80, 220);
}

// The margin is added to the dew point only. Insulation turns the f_Rsi limit back into a
// temperature: at 5 °C outdoors, 20 °C indoors and a limit of 0.70 it is 5 + 0.70 · 15 = 15.5 °C.
double thresholdC(Kind kind, const Conditions &conditions, const Limits &limits)
{
    switch (kind) {
    case DewPoint:
        return BuildingPhysics::dewPointC(conditions) + limits.marginK;
    case Mould:
        return BuildingPhysics::mouldC(conditions);
    case Insulation:
        break;
    }
    if (!BuildingPhysics::noFactorReason(conditions).isEmpty())
        return std::nan("");
    return conditions.outdoorC + limits.factorLimit * (conditions.indoorC - conditions.outdoorC);
}

QString noAlarmReason(Kind kind, const Conditions &conditions)
{
    // Asks the same noFactorReason as thresholdC, so a reason is given exactly when the Insulation
    // threshold is NaN. The tests below only choose the wording: missing values first, then values
    // out of limits, and what remains is put down to indoor air that is not warmer.
    if (kind == Insulation) {
        if (BuildingPhysics::noFactorReason(conditions).isEmpty())
            return QString();
        if (!conditions.hasIndoor() || !conditions.hasOutdoor())
            return tr("No %1 alarm: give the indoor and the outdoor temperature.").arg(name(kind));
        if (!BuildingPhysics::validIndoor(conditions.indoorC) || !BuildingPhysics::validOutdoor(conditions.outdoorC))
            return tr("No %1 alarm: a temperature is out of its limits.").arg(name(kind));
        return tr("No %1 alarm: the indoor air must be warmer than the outdoor air.").arg(name(kind));
    }
    if (!conditions.hasIndoor() || !conditions.hasIndoorHumidity())
        return tr("No %1 alarm: give the indoor temperature and the indoor humidity.").arg(name(kind));
    if (!BuildingPhysics::validIndoor(conditions.indoorC) || !BuildingPhysics::validHumidity(conditions.indoorHumidity))
        return tr("No %1 alarm: the indoor temperature or humidity is out of its limits.").arg(name(kind));
    return QString();
}

QString legend(Kind kind, const Conditions &conditions, const Limits &limits, bool fahrenheit,
               const QString &unitSign, const QLocale &locale)
{
    const double threshold = thresholdC(kind, conditions, limits);
    if (std::isnan(threshold)) {
        const QString why = noAlarmReason(kind, conditions);
        // The bare name is the fallback for a threshold that is NaN although no reason was found,
        // so the line is never empty.
        return why.isEmpty() ? name(kind) : why;
    }
    // Thresholds are held in °C and converted only here for display; unitSign has to agree with
    // the fahrenheit flag, as nothing checks the two against each other.
    const QString degrees = Figures::fixed(ThermalPicture::inUnit(threshold, fahrenheit), 1, locale)
        + QLatin1Char(' ') + unitSign;
    if (kind == Insulation)
        return tr("%1: f_Rsi < %2 (< %3)").arg(name(kind), Figures::fixed(limits.factorLimit, 2, locale), degrees);
    return tr("%1: ≤ %2").arg(name(kind), degrees);
}

QVector<double> surfaceCelsius(const ImageFileData *data, const KeptPhoto &photo)
{
    if (!ThermalPicture::hasTemperatures(data))
        return {};
    // The whole picture is first worked out under the photo's parameters; shapes with their own
    // then overwrite their pixels in list order, which is why the later of two such shapes wins.
    const ObjectParameters photoParameters = Findings::photoParameters(data, photo);
    QVector<double> out = Findings::values(data, photoParameters, 0);
    // Each set of a shape's own is worked out once, however many shapes share it.
    QList<QPair<ObjectParameters, QVector<double>>> own;
    const QSize picture(data->width, data->height);
    for (const KeptShape &shape : photo.shapes) {
        if (!shape.ownParameters || shape.parameters == photoParameters)
            continue;
        const QVector<double> *values = nullptr;
        for (const auto &entry : own) {
            if (entry.first == shape.parameters)
                values = &entry.second;
        }
        if (!values) {
            own.append(qMakePair(shape.parameters, Findings::values(data, shape.parameters, 0)));
            // Points into own, so it is good only until the next append; each shape looks its
            // entry up afresh.
            values = &own.last().second;
        }
        // A set with another number of pixels cannot share the index, so the shape's pixels stay
        // as they were.
        if (values->size() != out.size())
            continue;
        double *o = out.data();
        for (const ShapeGeometry::Span &span : ShapeGeometry::spans(shape.kind, shape.start, shape.end, picture)) {
            const qint64 row = qint64(span.y) * data->width;
            // A span includes its last pixel x1.
            for (int x = span.x0; x <= span.x1; ++x)
                o[row + x] = values->at(row + x);
        }
    }
    return out;
}

QByteArray mask(const QVector<double> &celsius, const Conditions &conditions, const Choice &choice)
{
    QByteArray out(celsius.size(), '\0');
    // A kind not chosen gets NaN as its threshold. Comparisons with NaN are false, so the loop
    // needs no further test for it, and a pixel whose own temperature is NaN is flagged by
    // nothing.
    const double dew = choice.has(DewPoint) ? thresholdC(DewPoint, conditions, choice.limits) : std::nan("");
    const double mould = choice.has(Mould) ? thresholdC(Mould, conditions, choice.limits) : std::nan("");
    // f_Rsi itself is compared, as the findings compute it, rather than a
    // temperature derived from the limit: a pixel at the limit stays unflagged.
    const bool insulation = choice.has(Insulation) && !std::isnan(thresholdC(Insulation, conditions, choice.limits));
    const double inside = conditions.indoorC;
    const double outside = conditions.outdoorC;
    const double limit = choice.limits.factorLimit;
    const double *t = celsius.constData();
    char *m = out.data();
    // The kinds are judged independently and one pixel may carry several bits. With a dew
    // threshold of 12, a mould threshold of 14, 0 °C outdoors, 20 °C indoors and a limit of 0.70,
    // a pixel at 11 °C has f_Rsi 0.55 and gets 1 + 2 + 4 = 7; one at 13 °C has 0.65 and gets 2 + 4
    // = 6.
    for (int i = 0; i < celsius.size(); ++i) {
        const double s = t[i];
        int bits = 0;
        if (s <= dew)
            bits |= DewPoint;
        if (s <= mould)
            bits |= Mould;
        if (insulation && (s - outside) / (inside - outside) < limit)
            bits |= Insulation;
        m[i] = char(bits);
    }
    return out;
}

QByteArray mask(const ImageFileData *data, const KeptPhoto &photo, const Choice &choice)
{
    // No choice gives an empty array rather than one of zeros, and skips the work on temperatures.
    // painted then returns its picture as it is, and share gives NaN.
    if (choice.isEmpty())
        return QByteArray();
    return mask(surfaceCelsius(data, photo), photo.conditions, choice);
}

double share(const QByteArray &mask, const QVector<ShapeGeometry::Span> &spans, int width)
{
    qint64 flagged = 0;
    qint64 count = 0;
    for (const ShapeGeometry::Span &span : spans) {
        const qint64 row = qint64(span.y) * width;
        // A span that starts left of the picture or ends past the mask is left out whole, from the
        // flagged pixels and from the count.
        if (span.x0 < 0 || row + span.x1 >= mask.size())
            continue;
        for (int x = span.x0; x <= span.x1; ++x) {
            ++count;
            // A pixel counts once however many bits it carries: 3 flagged of 12 give 0.25.
            if (mask.at(row + x))
                ++flagged;
        }
    }
    return count > 0 ? double(flagged) / count : std::nan("");
}

// A shape that covers no counted pixel keeps its place with NaN, so the index still matches
// photo.shapes.
QVector<double> shapeShares(const QByteArray &mask, const KeptPhoto &photo, const QSize &picture)
{
    QVector<double> out;
    out.reserve(photo.shapes.size());
    for (const KeptShape &shape : photo.shapes)
        out.append(share(mask, ShapeGeometry::spans(shape.kind, shape.start, shape.end, picture), picture.width()));
    return out;
}

QImage painted(const QImage &picture, const QByteArray &mask)
{
    if (picture.isNull() || mask.size() != qint64(picture.width()) * picture.height())
        return picture;
    // The loop writes whole QRgb values, which needs 32 bits a pixel. If the picture has this
    // format already the copy shares its data, and the non-const scanLine detaches it, so the
    // caller's picture is not changed.
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb dew = colour(DewPoint).rgb();
    const QRgb mould = colour(Mould).rgb();
    const QRgb insulation = colour(Insulation).rgb();
    const int w = out.width();
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const char *m = mask.constData() + qint64(y) * w;
        for (int x = 0; x < w; ++x) {
            const int bits = m[x];
            // The order of these tests is the order of severity: a pixel with 7 is painted as Dew
            // Point.
            if (bits & DewPoint)
                line[x] = dew;
            else if (bits & Mould)
                line[x] = mould;
            else if (bits & Insulation)
                line[x] = insulation;
        }
    }
    return out;
}

void paintLegend(QPainter &painter, const QRect &area, const QFont &font, const QVector<QColor> &colours,
                 const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    const QFontMetrics metrics(font);
    const int swatch = metrics.height() - 4;
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    const int lineHeight = metrics.height() + 2;
    const QRect plate(area.x() + 6, area.bottom() - 6 - (lines.size() * lineHeight + 8), swatch + width + 18,
                      lines.size() * lineHeight + 8);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 170));
    painter.drawRoundedRect(plate, 4, 4);
    painter.setFont(font);
    for (int i = 0; i < lines.size(); ++i) {
        const int top = plate.y() + 4 + i * lineHeight;
        painter.setPen(QPen(Qt::white, 1));
        // White stands in when there are fewer colours than lines.
        painter.setBrush(colours.value(i, Qt::white));
        painter.drawRect(QRect(plate.x() + 6, top + (lineHeight - swatch) / 2, swatch, swatch));
        painter.setBrush(Qt::NoBrush);
        painter.drawText(QRect(plate.x() + swatch + 12, top, width + 4, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         lines.at(i));
    }
    painter.restore();
}

QString limitsPath()
{
    return UserJsonList::path(QStringLiteral("alarms.json"));
}

// *problem is written only on a refusal and is not cleared otherwise, so the caller should pass an
// empty string.
Limits keptLimits(QString *problem)
{
    const QString path = limitsPath();
    // No file is the normal case before anything is kept, and reports no problem. exists() follows
    // links and is false for a broken one, so the link test sends that on to the open below
    // instead of passing it off as no file.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return Limits();
    const auto refuse = [&](const QString &why) {
        if (problem)
            *problem = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
        return Limits();
    };
    // Only a plain file: a pipe put in its place would stop the program waiting for a writer.
    QFile file;
    QString error;
    if (!RegularFile::open(file, path, &error))
        return refuse(error);
    // Tested before readAll, so that a huge file is not loaded into memory.
    if (file.size() > MaxLimitsBytes)
        return refuse(QStringLiteral("the file is too large for alarm limits"));
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject())
        return refuse(parse.error != QJsonParseError::NoError ? parse.errorString() : QStringLiteral("not a JSON object"));
    const QJsonObject o = doc.object();
    Limits limits;
    // A key that is missing or not a number leaves its default: {"marginK": 2} changes the margin
    // alone. A number out of range, though, discards both values.
    limits.marginK = o.value(QLatin1String("marginK")).toDouble(limits.marginK);
    limits.factorLimit = o.value(QLatin1String("insulationLimit")).toDouble(limits.factorLimit);
    if (!limits.isValid())
        return refuse(QStringLiteral("the margin must lie within %1 to %2 K and the limit within %3 to %4")
                          .arg(MinMarginK).arg(MaxMarginK).arg(MinFactorLimit).arg(MaxFactorLimit));
    return limits;
}

bool keepLimits(const Limits &limits, QString *error)
{
    // Refused before the disk is touched, with the same test keptLimits applies on reading, so an
    // earlier file stays as it was.
    if (!limits.isValid()) {
        if (error)
            *error = QStringLiteral("the limits are out of range");
        return false;
    }
    const QString path = limitsPath();
    // The folder may not exist at the first save; mkpath also succeeds when it is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot make the folder of %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    QJsonObject o;
    // The keys have to match those read in keptLimits; a different key would be taken for a
    // missing one and give the default without a message.
    o.insert(QLatin1String("marginK"), limits.marginK);
    o.insert(QLatin1String("insulationLimit"), limits.factorLimit);
    return AtomicWrite::writeFile(path, QJsonDocument(o).toJson(), error);
}

} // namespace Alarms
