#include "colourpalette.h"

#include "imagefiledata.h"

#include <QtGlobal>

namespace ColourPalette {

namespace {

struct Stop
{
    double at;   // 0 the cold end, 1 the hot end
    int r, g, b;
};

// Black through purple, red and orange to a pale yellow, the hot end brightest.
const Stop IronStops[] = {{0.00, 0, 0, 20},    {0.15, 60, 0, 120},  {0.35, 150, 0, 140}, {0.55, 220, 50, 40},
                          {0.75, 250, 140, 0}, {0.90, 255, 210, 40}, {1.00, 255, 255, 230}};
// Black to white: the hot end white, lightness rising all the way.
const Stop GreyStops[] = {{0.00, 0, 0, 0}, {1.00, 255, 255, 255}};
// From a near-black blue through the hues to red: the cold end stays dark,
// so that light marks and edges drawn over it show.
const Stop RainbowStops[] = {{0.00, 10, 0, 40},   {0.15, 40, 0, 160},  {0.30, 0, 60, 255},
                             {0.45, 0, 200, 220}, {0.60, 40, 210, 40}, {0.75, 240, 230, 0},
                             {0.88, 255, 120, 0}, {1.00, 255, 0, 0}};

template <int N>
QRgb between(const Stop (&stops)[N], int i)
{
    const double t = qBound(0, i, 255) / 255.0;
    int k = 0;
    while (k < N - 2 && t > stops[k + 1].at)
        ++k;
    const Stop &a = stops[k];
    const Stop &b = stops[k + 1];
    const double f = (t - a.at) / (b.at - a.at);
    return qRgb(qRound(a.r + f * (b.r - a.r)), qRound(a.g + f * (b.g - a.g)), qRound(a.b + f * (b.b - a.b)));
}

const char *const Keys[ChoiceCount] = {"camera", "iron", "grey", "rainbow"};

} // namespace

QString key(Choice choice)
{
    return QLatin1String(Keys[qBound(0, int(choice), ChoiceCount - 1)]);
}

bool fromKey(const QString &key, Choice *choice)
{
    for (int i = 0; i < ChoiceCount; ++i) {
        if (key.compare(QLatin1String(Keys[i]), Qt::CaseInsensitive) == 0) {
            *choice = Choice(i);
            return true;
        }
    }
    return false;
}

QRgb colour(Choice choice, int i)
{
    switch (choice) {
    case Grey:
        return between(GreyStops, i);
    case Rainbow:
        return between(RainbowStops, i);
    case Camera:
    case Iron:
        break;
    }
    return between(IronStops, i);
}

bool hasCameraPalette(const ImageFileData *data)
{
    if (!data || data->paletteColors.size() != 256)
        return false;
    // A radiometric photo without a palette record was given iron by the reader.
    return data->radiometric.isPresent() ? data->radiometric.cameraPalette : true;
}

Choice effective(const ImageFileData *data, Choice choice)
{
    return choice == Camera && !hasCameraPalette(data) ? Iron : choice;
}

QVector<QColor> plateColours(const ImageFileData &data, Choice choice)
{
    choice = effective(&data, choice);
    if (choice == Camera)
        return data.paletteColors;
    QVector<QColor> colours(256);
    for (int k = 0; k < 256; ++k)
        colours[k] = QColor(colour(choice, 255 - k));
    return colours;
}

ImageFileData recoloured(const ImageFileData &data, Choice choice)
{
    ImageFileData copy = data;
    choice = effective(&data, choice);
    if (choice == Camera)
        return copy;
    copy.paletteColors = plateColours(data, choice);
    // Every pixel then takes its sample's colour from the new palette.
    copy.pixelColors = QVector<QColor>();
    return copy;
}

} // namespace ColourPalette
