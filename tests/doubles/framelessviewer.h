/*
 * Implements the viewer interface on a bare QWidget with nothing behind it: what is set is dropped
 * and every query gives a fixed answer. A test can load it to see how a caller copes when the
 * viewer's object is a widget but cannot be cast to QFrame. The class declares the interface's
 * signals but does not emit them itself.
 */
#ifndef FRAMELESSVIEWER_H
#define FRAMELESSVIEWER_H

#include <QWidget>

#include "iimageviewer.h"

// The signal only passes a pointer, so a forward declaration is enough.
struct SelParam;

// A viewer whose object is a plain widget, not a frame.
class FramelessViewer : public QWidget, public IImageViewer
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.test.FramelessViewer" FILE "empty.json")
    Q_INTERFACES(IImageViewer)

public:
    explicit FramelessViewer(QWidget *parent = nullptr) : QWidget(parent) {}
    QObject *object() override { return this; }
    IImageFile *imageFile() const override { return nullptr; }
    void setImageFile(IImageFile *) override {}
    void setTool(int) override {}
    void setRange(int, int) override {}
    void removeAllShapes() override {}
    QColor shapeColor() const override { return Qt::red; }
    void setShapeColor(const QColor &) override {}
    bool selectShape(QObject *) override { return false; }
    int tool() const override { return 0; }
    void removeSelectedShape() override {}
    QList<QObject *> shapes() const override { return {}; }
    QPixmap snapshot() override { return QPixmap(); }

signals:
    void shapeParamUpdate(QObject *shape, SelParam *param);
    void fileUpdated(IImageFile *file);
    void selectedShape(const QObject *shape);
    void cursorInfo(const QPoint &cursor, double temper, const QString &unit);
    void removedShape(const QObject *shape);
    void updateUnit(int unit);
};

#endif // FRAMELESSVIEWER_H
