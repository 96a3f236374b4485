/*
 * Stands in for the image viewer and writes the calls that change or trigger something into a log,
 * in order and with their arguments. Plain queries such as the current tool, colour, file or
 * shapes leave no entry. File, tool and colour are remembered, so a caller reads back what it set,
 * while the range is only logged.
 */
#ifndef RECVIEWER_H
#define RECVIEWER_H

#include <QFrame>

#include "iimageviewer.h"
#include "recorder.h"

struct SelParam;

// A viewer that records every call and emits its signals when a test asks.
class RecViewer : public QFrame, public IImageViewer, public IRecorder
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.test.RecViewer" FILE "empty.json")
    Q_INTERFACES(IImageViewer IRecorder)

public:
    explicit RecViewer(QWidget *parent = nullptr) : QFrame(parent) {}

    Recorder *recorder() override { return &log; }

    QObject *object() override { return this; }
    IImageFile *imageFile() const override { return file; }
    void setImageFile(IImageFile *f) override
    {
        log.record(QStringLiteral("setImageFile(%1)").arg(Recorder::pointer(f)));
        // Only the pointer is kept; the viewer does not own the file and does not delete it.
        file = f;
    }
    void setTool(int tool) override { log.record(QStringLiteral("setTool(%1)").arg(tool)); currentTool = tool; }
    void setRange(int minV, int maxV) override { log.record(QStringLiteral("setRange(%1,%2)").arg(minV).arg(maxV)); }
    void removeAllShapes() override { log.record(QStringLiteral("removeAllShapes()")); }
    QColor shapeColor() const override { return color; }
    void setShapeColor(const QColor &c) override
    {
        log.record(QStringLiteral("setShapeColor(%1)").arg(c.name()));
        color = c;
    }
    bool selectShape(QObject *shape) override
    {
        log.record(QStringLiteral("selectShape(%1)").arg(shape ? shape->objectName() : QStringLiteral("null")));
        // Any shape that is not null counts as selected, whether or not shapes() would list it,
        // which is empty here.
        return shape != nullptr;
    }
    int tool() const override { return currentTool; }
    void removeSelectedShape() override { log.record(QStringLiteral("removeSelectedShape()")); }
    QList<QObject *> shapes() const override { return {}; }
    QPixmap snapshot() override
    {
        log.record(QStringLiteral("snapshot()"));
        return picture;
    }

    // Handed out by snapshot(); a null pixmap until a test fills it.
    QPixmap picture;

signals:
    void shapeParamUpdate(QObject *shape, SelParam *param);
    void fileUpdated(IImageFile *file);
    void selectedShape(const QObject *shape);
    void cursorInfo(const QPoint &cursor, double temper, const QString &unit);
    void removedShape(const QObject *shape);
    void updateUnit(int unit);

private:
    Recorder log;
    IImageFile *file = nullptr;
    // The tool a caller finds before it has set one.
    int currentTool = ToolDot;
    QColor color = Qt::red;
};

#endif // RECVIEWER_H
