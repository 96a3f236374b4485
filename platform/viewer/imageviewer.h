#ifndef IMAGEVIEWER_H
#define IMAGEVIEWER_H

#include <QFrame>

#include "iimageviewer.h"

class SelParam;

// The thermal image viewer with its measurement shapes.
class ImageViewer : public QFrame, public IImageViewer
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.ImageViewer" FILE "imageviewer.json")
    Q_INTERFACES(IImageViewer)

public:
    explicit ImageViewer(QWidget *parent = nullptr);

    QObject *object() override { return this; }
    IImageFile *imageFile() const override { return m_file; }
    void setImageFile(IImageFile *file) override;
    void setTool(int tool) override { m_tool = tool; }
    void setRange(int minV, int maxV) override;
    void removeAllShapes() override {}
    QColor shapeColor() const override { return m_shapeColor; }
    void setShapeColor(const QColor &color) override { m_shapeColor = color; }
    bool selectShape(QObject *shape) override;
    int tool() const override { return m_tool; }
    void removeSelectedShape() override {}
    QList<QObject *> shapes() const override { return {}; }
    QPixmap snapshot() override { return grab(); }

signals:
    void shapeParamUpdate(QObject *shape, SelParam *param);
    void fileUpdated(IImageFile *file);
    void selectedShape(const QObject *shape);
    void cursorInfo(const QPoint &cursor, double temper, const QString &unit);
    void removedShape(const QObject *shape);
    void updateUnit(int unit);

private:
    IImageFile *m_file = nullptr;
    int m_tool = ToolDot;
    QColor m_shapeColor = Qt::red;
};

#endif // IMAGEVIEWER_H
