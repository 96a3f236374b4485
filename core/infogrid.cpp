/*
 * Lays out a photo's facts as a grid with two pairs of label and value in each row. texts() makes
 * 14 strings at fixed indices, labelWidths() measures the room for the labels, and draw() goes
 * through Grid, asks its callback for each value by index and shortens what does not fit. The
 * numbers in Grid and the indices in texts() must agree, or a value stands beside the wrong label.
 * The label widths in the frame must suit the font the painter draws with.
 */
#include "infogrid.h"

#include "figures.h"
#include "imagefiledata.h"
#include "reportdate.h"
#include "reporttable.h"
#include "rounding.h"
#include "thermalpicture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QTextOption>
#include <QtMath>

#include <cmath>

namespace InfoGrid {

namespace {

// These two are measured, not drawn: their widths are the least that the two groups of labels get,
// whatever the language.
const char *const LabelMeasure1 = "Emissionsgrad: ";
const char *const LabelMeasure2 = "Durchschnittliche Temperatur: ";

struct GridRow
{
    int y;           // in font heights
    // Both labels of a row take the same width, so the values of rows in one group line up.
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
    // Translated at each call, so Grid can stay constant while the labels follow the translator
    // installed at the time.
    return QCoreApplication::translate("Widget", text);
}

} // namespace

void labelWidths(const QFontMetrics &fm, int *label1, int *label2)
{
    *label1 = fm.horizontalAdvance(QLatin1String(LabelMeasure1));
    *label2 = fm.horizontalAdvance(QLatin1String(LabelMeasure2));
    // A language whose labels are longer still gets room for them.
    const int blank = fm.horizontalAdvance(QLatin1Char(' '));
    // One long label widens its whole group; the blank keeps it off the value.
    for (const GridRow &row : Grid) {
        int *width = row.labelColumn == 1 ? label1 : label2;
        for (const char *label : {row.leftLabel, row.rightLabel})
            *width = qMax(*width, fm.horizontalAdvance(labelText(label)) + blank);
    }
}

int fitWidth(const QPainter &painter, const QString &text)
{
    // Rounded up, as 80.2 to 81: QTextOption wraps at words by default, so a rectangle a fraction
    // too narrow could break the text.
    return qCeil(QFontMetricsF(painter.font()).horizontalAdvance(text));
}

QString fitText(const QPainter &painter, const QString &text, int room)
{
    if (fitWidth(painter, text) <= room)
        return text;
    // A photo named by its path keeps its file name.
    return ReportTable::elidePath(painter.fontMetrics(), text, qMax(0, room));
}

void draw(QPainter &painter, const Frame &frame, const std::function<QString(int)> &info)
{
    const QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    for (const GridRow &row : Grid) {
        const int y = row.y * frame.lineHeight;
        const int labelWidth = row.labelColumn == 1 ? frame.label1 : frame.label2;
        const int leftX = frame.left + labelWidth + ValueGap;
        const int rightX = frame.half + labelWidth + ValueGap;
        // The left value ends one gap before the right half: with a gap of 10, left 0, label width
        // 100 and half 300 it starts at 110 and has 180, up to 290. The right value may run to the
        // frame's right edge.
        const QString left = fitText(painter, info(row.leftInfo), frame.half - ValueGap - leftX);
        const QString right = fitText(painter, info(row.rightInfo), frame.right - rightX);
        painter.drawText(QRect(frame.left, y, labelWidth, frame.rowHeight), labelText(row.leftLabel), option);
        painter.drawText(QRect(leftX, y, fitWidth(painter, left), frame.rowHeight), left, option);
        painter.drawText(QRect(frame.half, y, labelWidth, frame.rowHeight), labelText(row.rightLabel), option);
        painter.drawText(QRect(rightX, y, fitWidth(painter, right), frame.rowHeight), right, option);
    }
}

QStringList texts(const QFileInfo &file, const ImageFileData *d, int unit, const QLocale &locale)
{
    QStringList texts;
    // All 14 entries exist from the start, so those not filled below (2 and 3, and most of them
    // when d is null) read as empty text.
    for (int i = 0; i < 14; ++i)
        texts.append(QString());
    texts[0] = file.fileName();
    // Not every file system records a birth time; the last metadata change then stands in. A valid
    // time in the radiometric record replaces either one below.
    const QDateTime time = file.birthTime().isValid() ? file.birthTime() : file.metadataChangeTime();
    texts[4] = QStringLiteral("%1 KB").arg(locale.toString(file.size() / 1024.0, 'f', 1));
    texts[5] = ReportDate::dateTime(time, locale);
    if (!d)
        return texts;
    static const QHash<int, QString> models = {{1, QStringLiteral("ZR-11")}, {2, QStringLiteral("ZR-22")},
                                               {3, QStringLiteral("ZR-33")}, {5, QStringLiteral("ZR-44")},
                                               {9, QStringLiteral("ZR-55")}, {6, QStringLiteral("ZR-66")}};
    const bool large = d->modelCode == 3 || d->modelCode == 5 || d->modelCode == 6 || d->modelCode == 9;
    const bool fahrenheit = unit != 0;
    const auto inUnit = [fahrenheit](double celsius) { return ThermalPicture::inUnit(celsius, fahrenheit); };
    const RadiometricData &r = d->radiometric;
    texts[1] = r.isPresent() ? r.cameraModel : models.value(d->modelCode);
    if (r.isPresent() && r.taken.isValid())
        texts[5] = ReportDate::dateTime(r.taken, locale);
    // A radiometric photo's emissivity is the one its temperatures were
    // computed with, not the hundredths kept for the file's own field.
    texts[6] = r.isPresent() ? Figures::parameter(Figures::Parameter::Emissivity, r.camera.emissivity, locale)
                             : locale.toString(d->emissivity / 100.0, 'f', 2);
    texts[7] = QStringLiteral("%1×%2").arg(d->width).arg(d->height);
    // A radiometric photo states no resolution of its own: the row stays empty.
    if (!r.isPresent())
        texts[8] = large ? QStringLiteral("120×160") : QStringLiteral("60×80");
    texts[9] = fahrenheit ? QStringLiteral("\u2109") : QStringLiteral("\u2103");
    // The record counts in tenths of a degree Celsius: 253 is 25.3. The unit is converted first
    // and rounding comes last, so a ℉ figure is not made from a rounded one.
    texts[10] = locale.toString(Rounding::toDecimals(inUnit(d->centerTemp / 10.0), 1), 'f', 1);
    texts[11] = locale.toString(Rounding::toDecimals(inUnit(d->highTemp / 10.0), 1), 'f', 1);
    texts[12] = locale.toString(Rounding::toDecimals(inUnit(d->lowTemp / 10.0), 1), 'f', 1);
    // A photo without temperatures has none to average.
    const QVector<double> &values = fahrenheit ? d->fahrenheit : d->celsius;
    // Pixels without a temperature (NaN) are left out of the average.
    double sum = 0;
    int counted = 0;
    for (double v : values) {
        if (std::isfinite(v)) {
            sum += v;
            ++counted;
        }
    }
    // The values are already in the unit shown. 20.0, NaN and 21.0 give 41.0 / 2 = 20.5; the dash
    // also keeps a zero count from being divided by.
    texts[13] = counted == 0 ? QStringLiteral("-") : locale.toString(Rounding::toDecimals(sum / counted, 1), 'f', 1);
    return texts;
}

} // namespace InfoGrid
