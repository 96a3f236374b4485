#ifndef IMAGEVIEWER_H
#define IMAGEVIEWER_H

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTransform>

#include "iimageviewer.h"
#include "shapekeeper.h"

struct ImageFileData;
struct SelParam;
class Shape;

// The thermal image viewer: shows a photo's thermal picture re-mapped to the
// plate's range, reports the temperature under the cursor and owns the
// measurement shapes drawn on it with their temperature records.
class ImageViewer : public QFrame, public IImageViewer
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.ImageViewer" FILE "imageviewer.json")
    Q_INTERFACES(IImageViewer)

public:
    explicit ImageViewer(QWidget *parent = nullptr);
    ~ImageViewer() override;

    QObject *object() override { return this; }
    IImageFile *imageFile() const override;
    void setImageFile(IImageFile *file) override;
    void setTool(int tool) override;
    void setRange(int minV, int maxV) override;
    void removeAllShapes() override;
    QColor shapeColor() const override { return m_shapeColor; }
    void setShapeColor(const QColor &color) override;
    bool selectShape(QObject *shape) override;
    int tool() const override { return m_tool; }
    void removeSelectedShape() override;
    QList<QObject *> shapes() const override;
    QPixmap snapshot() override;

    // The shown picture: the thermal picture at the current range, or the
    // file's BMP picture when the photo has no samples.
    QImage picture() const { return m_picture; }
    // True when the shown photo has temperatures, so shapes and read-outs work.
    bool hasTemperatures() const { return m_thermal; }
    QObject *selectedShapeObject() const;
    // Where the picture is drawn, in widget coordinates; empty without a picture.
    QRect pictureRect() const;
    // The centre of a picture pixel in widget coordinates.
    QPoint widgetPoint(const QPoint &pixel) const;
    // The picture pixel under a widget point (may lie outside the picture).
    QPoint pixelAt(const QPoint &widgetPos) const;

signals:
    void shapeParamUpdate(QObject *shape, SelParam *param);
    void fileUpdated(IImageFile *file);
    void selectedShape(const QObject *shape);
    void cursorInfo(const QPoint &cursor, double temper, const QString &unit);
    void removedShape(const QObject *shape);
    void updateUnit(int unit);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private slots:
    void slotFileUnitChanged(int unit);

private:
    enum class Drag { None, Drawing, Moving };

    const ImageFileData *fileData() const;
    void rebuildPicture();
    QTransform toWidget() const;
    bool insidePicture(const QPoint &pixel) const;
    const double *temperatures() const;
    QString unitText() const;

    void reportCursor(const QPoint &pixel);
    ::Shape *shapeAt(const QPoint &widgetPos) const;
    ::Shape *createShape(const QPoint &pixel) const;
    void addShape(::Shape *shape);
    void measureAndReport(::Shape *shape);
    void removeShape(::Shape *shape);
    void dropAllShapes();
    void finishDrag(const QPoint &pixel);
    void cancelDrag();
    void moveSelected(const QPoint &pixel);
    QPoint coveringMove(const ::Shape *shape, int dx, int dy) const;
    // The shapes of the photo on show are kept after every finished change.
    void restoreShapes();
    void keepShapes() { m_keeper.keep(m_shapes); }
    void updateCursorShape(const QPoint &widgetPos);

    void scalePicture(QImage &out, const QSize &size) const;
    void paintOverlay(QPainter &painter, const QTransform &toView, bool marking) const;
    void paintMarkers(QPainter &painter, const QTransform &toView) const;
    void paintShape(QPainter &painter, const ::Shape *shape, const QTransform &toView,
                    bool selected) const;

    IImageFile *m_file = nullptr;
    QPointer<QObject> m_fileObject;   // tells when the photo object has gone
    QImage m_picture;
    QImage m_filePicture;             // the thermal picture in the file's own colours
    QImage m_remapped;                // the thermal picture re-mapped to the plate's range
    QImage m_scaled;                  // m_picture at the size it is drawn
    bool m_scaledValid = false;
    bool m_thermal = false;
    int m_minV = 255;
    int m_maxV = 0;

    QList<::Shape *> m_shapes;          // in drawing order; the last is on top
    ::Shape *m_selected = nullptr;
    ::Shape *m_active = nullptr;        // being drawn; not yet in m_shapes until it covers a drag
    Drag m_drag = Drag::None;
    QPoint m_dragPixel;               // last pixel handled by the drag

    int m_tool = ToolDot;
    QColor m_shapeColor = Qt::red;
    QPoint m_cursorPixel{-1, -1};     // last pixel reported by cursorInfo
    QPixmap m_snapshot;
    ShapeKeeper m_keeper;
};

#endif // IMAGEVIEWER_H
