#ifndef PICTURESPAN_H
#define PICTURESPAN_H

#include <QString>

#include "objectparameters.h"
#include "picturepainter.h"

struct ImageFileData;

// The temperature range a report's or a run's pictures are drawn at: each
// photo its own (auto), one range that holds every photo of the run
// (common), or a range given. Photos drawn at one range show one colour for
// one temperature, so they compare at a glance.
class PictureSpan
{
public:
    enum Mode { Auto, Common, Given };

    Mode mode = Auto;
    double lowC = 0.0;    // the range in degrees Celsius, for Common once
    double highC = 0.0;   // widened by include(), for Given as read

    // Reads "auto", "common" or "LOW:HIGH" (in Fahrenheit when fahrenheit);
    // false with the reason.
    bool parse(const QString &text, bool fahrenheit, QString *error);
    // Widens a common range by the photo's own range under its object
    // parameters (the camera's when not given); photos without temperatures
    // add nothing.
    void include(const ImageFileData *data);
    void include(const ImageFileData *data, const ObjectParameters &parameters);
    // True when the pictures are drawn at one range that is known.
    bool isFixed() const { return mode != Auto && m_known; }
    // The photo's picture at this span, without shapes, its colours and
    // scale read under the photo's object parameters (the camera's when not
    // given).
    PicturePainter painter(const ImageFileData *data, int unit) const;
    PicturePainter painter(const ImageFileData *data, int unit, const ObjectParameters &parameters) const;

    // The range a photo's samples cover, in degrees Celsius, under the
    // camera's parameters or those given; false without temperatures.
    static bool rangeOf(const ImageFileData *data, double *lowC, double *highC);
    static bool rangeOf(const ImageFileData *data, const ObjectParameters &parameters, double *lowC, double *highC);

private:
    bool m_known = false;
};

#endif // PICTURESPAN_H
