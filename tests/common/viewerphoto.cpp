#include "viewerphoto.h"

#include "fakeimagefile.h"
#include "imagefiledata.h"
#include "thermalpicture.h"

namespace {

void setTrailer(ImageFileData &d, const ViewerPhoto &photo)
{
    d.width = ViewerPhoto::Width;
    d.height = ViewerPhoto::Height;
    d.highTemp = photo.highTenths;
    d.lowTemp = photo.lowTenths;
    d.highSample = 255;
    d.lowSample = 0;
    d.emissivity = photo.emissivity;
    d.modelCode = 1;
}

} // namespace

double ViewerPhoto::celsiusOf(int sample) const
{
    // Through the program's own line, so that figures the viewer works out
    // from the trailer agree with the record to the last bit.
    ImageFileData d;
    setTrailer(d, *this);
    return ThermalPicture::celsiusOfSample(&d, sample);
}

void ViewerPhoto::fill(FakeImageFile &file, int unit) const
{
    ImageFileData &d = file.record;
    d = ImageFileData();
    setTrailer(d, *this);
    d.raw = raw;
    d.spot1X = d.spot1Y = d.spot2X = d.spot2Y = d.spot3X = d.spot3Y = -1;
    // The plate's band k is stored entry 255 - k.
    for (int k = 0; k < 256; ++k)
        d.paletteColors.append(entry(255 - k));
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const int s = sampleAt(x, y);
            d.samples.append(char(s));
            d.pixelColors.append(entry(s));
            d.celsius.append(celsiusOf(s));
            d.fahrenheit.append(fahrenheitOf(s));
        }
    }
    file.unitValue = unit;
    d.unitText = unit == 0 ? QStringLiteral("℃") : QStringLiteral("℉");
}
