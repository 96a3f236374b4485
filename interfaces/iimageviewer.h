#ifndef IIMAGEVIEWER_H
#define IIMAGEVIEWER_H

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QtPlugin>

class QObject;
class IImageFile;

// Tool numbers of setTool().
enum ViewerTool { ToolSelect = 0, ToolDot = 1, ToolLine = 2, ToolRectangle = 3, ToolCircle = 4 };

// The thermal image viewer. Its object (a QFrame) emits, with exactly these
// signatures:
//   shapeParamUpdate(QObject*, SelParam *)   a shape was drawn or changed
//   fileUpdated(IImageFile *)                the photo on show changed (null: none)
//   selectedShape(const QObject *)           the user selected a shape
//   cursorInfo(const QPoint &,double,const QString&)  pixel, temperature, unit sign
//   removedShape(const QObject *)            a shape is about to go
//   updateUnit(int)                          the unit of the photo on show changed
// Shapes are QObjects whose class is named Dot, Line, Rectangle or Circle and
// that carry the dynamic property "name" and the properties "start" and "end"
// (QPoint, picture pixels).
class IImageViewer
{
public:
    virtual QObject *object() = 0;
    virtual IImageFile *imageFile() const = 0;
    virtual void setImageFile(IImageFile *file) = 0;
    virtual void setTool(int tool) = 0;
    virtual void setRange(int minV, int maxV) = 0;   // palette indices, maxV <= minV
    virtual void removeAllShapes() = 0;
    virtual QColor shapeColor() const = 0;
    virtual void setShapeColor(const QColor &color) = 0;
    virtual bool selectShape(QObject *shape) = 0;
    virtual int tool() const = 0;
    virtual void removeSelectedShape() = 0;
    virtual QList<QObject *> shapes() const = 0;
    virtual QPixmap snapshot() = 0;                  // the view with its shapes
};

#define IImageViewer_iid "com.kelo.IImageViewer"
Q_DECLARE_INTERFACE(IImageViewer, IImageViewer_iid)

#endif // IIMAGEVIEWER_H
