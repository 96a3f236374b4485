#ifndef GRADIX_H
#define GRADIX_H

#include <QColor>
#include <QFrame>
#include <QLocale>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QVector>

#include "igradix.h"

class ArrowHandle;
class IImageFile;

// The colour-range plate: the shown photo's palette as a bar of 256 bands
// with a temperature scale, and two handles that pick a sub-range of palette
// indices (0 is the hot top of the bar).
class Gradix : public QFrame, public IGradix
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.Gradix" FILE "gradix.json")
    Q_INTERFACES(IGradix)

public:
    explicit Gradix(IImageFile *file = nullptr, QWidget *parent = nullptr);

    QObject *object() override { return this; }
    void setImageFile(IImageFile *file) override;

signals:
    void rangeChanged(int minV, int maxV);

public slots:
    void slotHandleValueChanged(int value);
    void slotUpdateUnit(int unit);
    // The colours the viewer draws the photo in, by palette index (0 the
    // hot top); empty: the photo's own. Kept until the next call, whatever
    // photo is shown, so that the viewer and the plate may be given a photo
    // in either order.
    void slotPaletteChanged(const QVector<QColor> &colours);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    friend class ArrowHandle;
    friend class tst_Gradix;

    // The photo on show, or null once its object is gone.
    IImageFile *shownFile() const;
    // Palette colour `index` of the shown photo; invalid when the photo has none.
    QColor paletteColor(int index) const;
    void layoutBar();
    void placeHandle(ArrowHandle *handle);
    void placeHandles();
    void beginDrag(ArrowHandle *handle);
    void endDrag(ArrowHandle *handle);
    // The plate's picture, ratio device pixels per plate pixel.
    QImage renderPlate(qreal ratio = 1.0) const;
    // The plate's own margins follow the font; the contents margins are
    // those on top of the frame's width.
    void updateMargins();
    // A handle's fill: the colour of its band, light grey where that would vanish.
    QColor handleColor(int value) const;
    void applyMargins();
    void drawScale(QPainter &painter) const;

    IImageFile *imageFile = nullptr;
    QPointer<QObject> imageObject;   // guards imageFile against a deleted photo
    ArrowHandle *minHandle = nullptr;
    ArrowHandle *maxHandle = nullptr;
    ArrowHandle *dragHandle = nullptr;
    double scale = 0.0;              // pixels per palette index
    QRect bar;                       // in plate coordinates
    QVector<QRect> bands;            // band i is drawn in palette colour i
    QVector<QColor> shownColors;     // the viewer's palette; empty: the photo's own
    QLocale labelLocale;             // default locale when the plate was made
    QMargins ownMargins;             // room for the scale's text, inside the frame
};

#endif // GRADIX_H
