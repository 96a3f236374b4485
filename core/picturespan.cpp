/*
 * Holds the temperature range that pictures are drawn at and makes painters set to it. parse()
 * chooses the mode, include() grows a common range photo by photo, and painter() applies the range
 * once it is known. For a common range, include all photos before making the first painter, or
 * earlier pictures get a narrower range than later ones.
 */
#include "picturespan.h"

#include "objectcorrection.h"
#include "thermalpicture.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

bool PictureSpan::parse(const QString &text, bool fahrenheit, QString *error)
{
    const QString t = text.trimmed().toLower();
    // Drops an earlier range, so a common one starts anew from the next photo included. A text
    // refused below leaves mode as it was but the range unknown.
    m_known = false;
    if (t == QLatin1String("auto")) {
        mode = Auto;
        return true;
    }
    if (t == QLatin1String("common")) {
        mode = Common;
        return true;
    }
    const QStringList parts = t.split(QLatin1Char(':'));
    bool okLow = false;
    bool okHigh = false;
    const double low = parts.size() == 2 ? parts.at(0).toDouble(&okLow) : 0.0;
    const double high = parts.size() == 2 ? parts.at(1).toDouble(&okHigh) : 0.0;
    if (!okLow || !okHigh || !std::isfinite(low) || !std::isfinite(high)) {
        if (error)
            *error = QStringLiteral("wants auto, common or LOW:HIGH, not \"%1\"").arg(text);
        return false;
    }
    if (!(high > low)) {
        if (error)
            *error = QStringLiteral("LOW must be below HIGH, not \"%1\"").arg(text);
        return false;
    }
    mode = Given;
    lowC = ThermalPicture::toCelsius(low, fahrenheit);
    highC = ThermalPicture::toCelsius(high, fahrenheit);
    m_known = true;
    return true;
}

bool PictureSpan::rangeOf(const ImageFileData *data, double *lowC, double *highC)
{
    return rangeOf(data, ObjectCorrection::cameraParameters(data), lowC, highC);
}

bool PictureSpan::rangeOf(const ImageFileData *data, const ObjectParameters &parameters, double *lowC, double *highC)
{
    return ObjectCorrection::range(data, parameters, lowC, highC);
}

void PictureSpan::include(const ImageFileData *data)
{
    include(data, ObjectCorrection::cameraParameters(data));
}

void PictureSpan::include(const ImageFileData *data, const ObjectParameters &parameters)
{
    double low = 0.0;
    double high = 0.0;
    if (mode != Common || !rangeOf(data, parameters, &low, &high))
        return;
    // The first photo sets both ends, as the starting 0.0 would otherwise count as a temperature.
    // Photos of 20 to 35 and 15 to 30 give 15 to 35.
    lowC = m_known ? std::min(lowC, low) : low;
    highC = m_known ? std::max(highC, high) : high;
    m_known = true;
}

PicturePainter PictureSpan::painter(const ImageFileData *data, int unit) const
{
    return painter(data, unit, ObjectCorrection::cameraParameters(data));
}

PicturePainter PictureSpan::painter(const ImageFileData *data, int unit, const ObjectParameters &parameters) const
{
    PicturePainter painter(data, unit, parameters);
    // Without a known range, as when no included photo had temperatures, the painter stays at its
    // default plate range.
    if (isFixed())
        painter.setSpan(data, parameters, lowC, highC);
    return painter;
}
