#ifndef SHAPEHOST_H
#define SHAPEHOST_H

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QTransform>

class IImageFile;
class QObject;
class QString;
class QWidget;
struct ObjectParameters;
struct SelParam;

// What the shape interaction needs of the view it works in: the picture and
// its temperatures, the mapping between widget points and picture pixels,
// and where it tells of each change. The viewer is the one host; the seam
// keeps the interaction out of the viewer's own state.
class ShapeHost
{
public:
    virtual ~ShapeHost() = default;

    // The widget the shapes live on: their parent, the one that takes focus.
    virtual QWidget *hostWidget() = 0;
    // The photo on show when it has temperatures (its shapes are kept), else null.
    virtual IImageFile *measuredPhoto() const = 0;
    virtual QSize pictureSize() const = 0;
    // One temperature a pixel in the unit shown, under the photo's object
    // parameters; null without temperatures.
    virtual const double *temperatures() const = 0;
    // The same under other parameters; valid until the next such call.
    virtual const double *temperaturesUnder(const ObjectParameters &parameters) const = 0;
    // Picture coordinates to widget coordinates, and a widget point to the
    // picture pixel under it (which may lie outside the picture).
    virtual QTransform toWidget() const = 0;
    virtual QPoint pixelAt(const QPoint &widgetPos) const = 0;
    virtual bool insidePicture(const QPoint &pixel) const = 0;
    // Where the picture is shown, in widget coordinates.
    virtual QRect viewArea() const = 0;
    // True when the picture is zoomed past the fitted view, so it can pan.
    virtual bool zoomed() const = 0;
    virtual void panView(const QPointF &delta) = 0;
    virtual void updateCursorShape(const QPoint &widgetPos) = 0;

    // The photo's parameters changed: picture-wide figures afresh.
    virtual void temperaturesChanged() = 0;
    // The shapes on show or the selection changed: repaint, panels afresh.
    virtual void shapesChanged() = 0;
    // A shape drawn, moved, brought back or measured again, with its record.
    virtual void shapeMeasured(QObject *shape, SelParam *param) = 0;
    virtual void shapeSelected(const QObject *shape) = 0;
    virtual void shapeRemoved(const QObject *shape) = 0;
    // After each attempt to keep the shapes: why they cannot be kept, or
    // empty when they are.
    virtual void keepingProblem(const QString &reason) = 0;
    // Asks the user for a note's text, text holding the one it has; false
    // when the user cancelled.
    virtual bool askNoteText(QString *text) = 0;
};

#endif // SHAPEHOST_H
