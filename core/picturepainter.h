#ifndef PICTUREPAINTER_H
#define PICTUREPAINTER_H

#include <QColor>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include "keptnote.h"
#include "alarms.h"
#include "keptshape.h"
#include "objectparameters.h"
#include "thermalpicture.h"

class QPainter;
class QRectF;
struct ImageFileData;

// Draws a photo as it is shown at a plate range, with its kept shapes and
// their names, and beside it on the right a colour scale with temperature
// ticks in the photo's unit, so that every exported picture says what its
// colours mean. It keeps its own copy of what it draws (about the size of
// the picture), so it outlives the record it was made from.
//
// Drawing units: a picture pixel is `scale` units wide; an image drawn at
// scale 2 is 640 x 480 pixels of picture plus the scale's strip.
class PicturePainter
{
public:
    // data: a decoded record (may be null or without samples); unit 0
    // Celsius, else Fahrenheit; minV and maxV the plate range as the viewer
    // gets it (plate indices, maxV the hot end). The scale reads the
    // temperatures under the camera's parameters.
    explicit PicturePainter(const ImageFileData *data, int unit = 0,
                            int minV = ThermalPicture::FullMin, int maxV = ThermalPicture::FullMax);
    // The same with the scale's temperatures read under the photo's object
    // parameters: the picture keeps its colours, and each tick sits where
    // the corrected temperature of its colour is. Sample values without a
    // temperature under them are below the scale's lowest label.
    PicturePainter(const ImageFileData *data, int unit, const ObjectParameters &parameters,
                   int minV = ThermalPicture::FullMin, int maxV = ThermalPicture::FullMax);

    void setShapes(const QVector<KeptShape> &shapes) { m_shapes = shapes; }
    // The photo's notes, drawn over the shapes.
    void setNotes(const QVector<KeptNote> &notes) { m_notes = notes; }
    // Draws data's picture and scale at the temperature range lowC to highC
    // (degrees Celsius, low below high) instead of the plate range, each
    // pixel by its temperature under parameters (the camera's when not
    // given): a temperature outside the range takes the end colour, a pixel
    // without one the cold end's. Nothing changes for a record without
    // temperatures.
    void setSpan(const ImageFileData *data, double lowC, double highC);
    void setSpan(const ImageFileData *data, const ObjectParameters &parameters, double lowC, double highC);
    void setShapeColour(const QColor &colour) { m_shapeColour = colour; }
    const QVector<KeptShape> &shapes() const { return m_shapes; }
    const QVector<KeptNote> &notes() const { return m_notes; }
    QColor shapeColour() const { return m_shapeColour; }
    // A view of the photo drawn in place of its picture (the same size, one
    // pixel over each picture pixel: the visual photo blended in, say); the
    // scale still tells the thermal colours. Another size is ignored.
    void setViewPicture(const QImage &view);
    // The alarms of choice over the pixels mask flags (Alarms::mask of the
    // same photo), and their legend in the picture's bottom left corner,
    // its thresholds in the painter's unit and in locale's way.
    void setAlarms(const QByteArray &mask, const Conditions &conditions, const Alarms::Choice &choice,
                   const QLocale &locale = QLocale());

    // Keeps the picture in 8-bit form while it waits to be painted: a quarter
    // of the memory, the same pixels on every device.
    void squeeze();
    // False when there is no picture to draw at all.
    bool isNull() const { return m_picture.isNull(); }
    // True when the scale has temperatures (the record has them).
    bool hasScale() const { return m_hasScale; }
    // The picture at its own resolution, without shapes.
    QImage picture() const { return m_picture; }
    // The temperatures at the top and the bottom of the colour bar, in the unit.
    double topTemperature() const { return m_top; }
    double bottomTemperature() const { return m_bottom; }

    // Size of the drawing with the picture at scale (1 to 16).
    QSize size(int scale = 2) const;
    // The drawing as an image: picture enlarged nearest-neighbour.
    QImage image(int scale = 2) const;
    // The drawing fitted into target, proportions kept and centred, on any
    // painter (a PDF page too): the picture goes to the device at its own
    // resolution and the painter scales it.
    void paint(QPainter &painter, const QRectF &target) const;

    // A picture already drawn elsewhere at any size (the viewer's view of
    // this photo), widened on its right by the colour scale for its height.
    QImage withScale(const QImage &drawn) const;

    // Width of the colour scale's strip beside a picture of this height.
    int stripWidth(int height) const;

    // The scale's tick values: the multiples of one round step (1, 2 or 5
    // times a power of ten) from low to high, at most maxTicks of them
    // (at least one step's two ends when the span allows no fewer), rising.
    static QVector<double> roundTicks(double low, double high, int maxTicks);

    // The shapes' outlines and names in colour as every exported picture
    // shows them, over a picture of picture pixels drawn scale units a pixel
    // from (0, 0): the same on the visual photo as on the thermal picture.
    static void paintShapes(QPainter &painter, const QVector<KeptShape> &shapes, const QColor &colour,
                            const QSize &picture, int scale);
    // The notes the same way, in the note colour of the shapes' colour,
    // kept within the picture.
    static void paintNotes(QPainter &painter, const QVector<KeptNote> &notes, const QColor &shapeColour,
                           const QSize &picture, int scale);

private:
    void paintAt(QPainter &painter, int scale) const;
    void paintScale(QPainter &painter, const QRect &strip) const;
    // Where value lies on the bar, 0 at its top to 1 at its bottom; NaN
    // when the bar does not show it.
    double barPlace(double value) const;
    QString label(double value) const;

    QImage m_picture;
    QVector<QRgb> m_bar;    // the colours of the bar, top to bottom
    // The temperature in the unit at evenly spaced places down the bar, top
    // first; empty when the bar is straight from m_top to m_bottom.
    QVector<double> m_levels;
    bool m_hasScale = false;
    double m_top = 0.0;
    double m_bottom = 0.0;
    QString m_unitSign;
    bool m_fahrenheit = false;
    QVector<KeptShape> m_shapes;
    QVector<KeptNote> m_notes;
    QVector<QColor> m_legendColours;
    QStringList m_legend;   // a line an alarm
    QColor m_shapeColour = QColor(255, 0, 0);
};

#endif // PICTUREPAINTER_H
