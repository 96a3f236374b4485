#ifndef VIEWERPHOTO_H
#define VIEWERPHOTO_H

#include <QByteArray>
#include <QColor>

#include <functional>

class FakeImageFile;

// A small photo for the viewer's tests, whose every temperature the test
// knows: Width x Height pixels, each with the sample value sampleAt gives,
// on the camera's straight line from lowTenths (sample 0) to highTenths
// (sample 255), in tenths of a degree Celsius as the photo's trailer holds them.
class ViewerPhoto
{
public:
    static constexpr int Width = 32;
    static constexpr int Height = 24;

    std::function<int(int x, int y)> sampleAt = [](int, int) { return 0; };
    // Stored palette entry i, the colour sample value i is shown in.
    std::function<QColor(int i)> entry = [](int i) { return QColor(i, i, i); };
    qint16 lowTenths = 200;
    qint16 highTenths = 500;
    quint8 emissivity = 95;    // hundredths
    QByteArray raw;            // tells the photo apart in the store of kept shapes

    // The photo into file's record, shown in unit (0 Celsius, else Fahrenheit);
    // the camera's spot markers off the picture.
    void fill(FakeImageFile &file, int unit = 0) const;
    // The temperatures of a sample value, as the record holds them.
    double celsiusOf(int sample) const;
    double fahrenheitOf(int sample) const { return celsiusOf(sample) * 1.8 + 32; }
};

#endif // VIEWERPHOTO_H
