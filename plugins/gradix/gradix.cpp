#include "gradix.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include "arrowhandle.h"
#include "iimagefile.h"
#include "imagefiledata.h"

namespace {

const int PaletteSize = 256;
const int ScaleWidth = 50;          // room left of the bar for ticks and labels
const int LabelGap = 8;             // between a label and the bar
const int UnitGap = 6;              // between the unit sign and the bar
const int Steps = 10;               // labelled intervals of the scale
const int DotsPerStep = 4;
const QColor TickColor(80, 80, 80);
const QColor LightHandle(230, 230, 230);
const int LightLimit = 690;         // brighter colours vanish on the white plate

} // namespace

Gradix::Gradix(IImageFile *file, QWidget *parent)
    : QFrame(parent)
{
    // The values are set before the connections so that they announce nothing.
    maxHandle = new ArrowHandle(this);
    maxHandle->setValue(0);
    connect(maxHandle, &ArrowHandle::valueChanged, this, &Gradix::slotHandleValueChanged);
    minHandle = new ArrowHandle(this);
    minHandle->setValue(PaletteSize - 1);
    connect(minHandle, &ArrowHandle::valueChanged, this, &Gradix::slotHandleValueChanged);

    setImageFile(file);
    updateMargins();
}

void Gradix::updateMargins()
{
    // The unit sign stands a line above the bar and the lowest label reaches
    // half a line below it: their room follows the font.
    const int fontHeight = fontMetrics().height();
    ownMargins = QMargins(13, qMax(23, fontHeight + UnitGap), 3, qMax(13, fontHeight / 2 + 1));
    applyMargins();
}

void Gradix::applyMargins()
{
    // A frame lives in the contents margins too, and a frame change sets
    // them anew: the plate's own margins always come on top of the frame's
    // width, whatever changed last.
    const int frame = frameWidth();
    const QMargins wanted = ownMargins + QMargins(frame, frame, frame, frame);
    if (contentsMargins() != wanted)
        setContentsMargins(wanted);
}

void Gradix::setImageFile(IImageFile *file)
{
    if (imageObject)
        disconnect(imageObject, SIGNAL(updateUnit(int)), this, SLOT(slotUpdateUnit(int)));

    imageFile = file;
    imageObject = file ? file->object() : nullptr;
    if (file && !imageObject)
        imageFile = nullptr;        // a photo without an object cannot be followed
    if (imageObject)
        connect(imageObject, SIGNAL(updateUnit(int)), this, SLOT(slotUpdateUnit(int)));
    dragHandle = nullptr;

    const bool shown = imageFile != nullptr;
    maxHandle->setVisible(shown);
    maxHandle->setValue(0);
    minHandle->setVisible(shown);
    minHandle->setValue(PaletteSize - 1);

    placeHandles();
    update();
}

IImageFile *Gradix::shownFile() const
{
    return imageObject ? imageFile : nullptr;
}

QColor Gradix::paletteColor(int index) const
{
    const IImageFile *file = shownFile();
    if (file && shownColors.size() == PaletteSize)
        return index >= 0 && index < PaletteSize ? shownColors.at(index) : QColor();
    const ImageFileData *record = file ? file->data() : nullptr;
    if (!record || index < 0 || index >= record->paletteColors.size())
        return QColor();
    return record->paletteColors.at(index);
}

void Gradix::slotHandleValueChanged(int value)
{
    if (!shownFile())
        return;
    auto *handle = qobject_cast<ArrowHandle *>(sender());
    if (!handle)
        return;

    handle->setColor(handleColor(value));
    emit rangeChanged(minHandle->value(), maxHandle->value());
}

QColor Gradix::handleColor(int value) const
{
    QColor color = paletteColor(value);
    // A photo without a decoded palette still gets visible handles.
    if (!color.isValid() || color.red() + color.green() + color.blue() > LightLimit)
        color = LightHandle;
    return color;
}

void Gradix::slotPaletteChanged(const QVector<QColor> &colours)
{
    shownColors = colours;
    // The range stays: only the colours change, so nothing is announced.
    if (shownFile()) {
        maxHandle->setColor(handleColor(maxHandle->value()));
        minHandle->setColor(handleColor(minHandle->value()));
    }
    update();
}

void Gradix::slotUpdateUnit(int unit)
{
    Q_UNUSED(unit)
    update();
}

bool Gradix::event(QEvent *event)
{
    // A frame set after the last resize changes the contents rectangle.
    if (event->type() == QEvent::ContentsRectChange) {
        applyMargins();
        layoutBar();
    } else if (event->type() == QEvent::FontChange) {
        updateMargins();
    }
    return QFrame::event(event);
}

void Gradix::resizeEvent(QResizeEvent *event)
{
    layoutBar();
    QFrame::resizeEvent(event);
}

void Gradix::layoutBar()
{
    if (!maxHandle)
        return;
    const QRect contents = contentsRect();
    bar = QRect(contents.left() + ScaleWidth, contents.top(),
                contents.width() - maxHandle->width() - ScaleWidth, contents.height());
    scale = bar.height() / double(PaletteSize);

    // Each band is twice the spacing high, so truncation leaves no gaps; on
    // a bar shorter than the palette a band is still a pixel high.
    const int bandHeight = qMax(1, int(2 * scale));
    bands.resize(PaletteSize);
    for (int i = 0; i < PaletteSize; ++i)
        bands[i] = QRect(bar.x(), int(bar.y() + i * scale), bar.width(), bandHeight);
    placeHandles();
}

void Gradix::placeHandle(ArrowHandle *handle)
{
    // The handle's middle lies on the middle of its band.
    const int top = int(handle->value() * scale + bar.top() + scale * 0.5) - handle->height() / 2;
    handle->move(bar.right(), top);
}

void Gradix::placeHandles()
{
    placeHandle(maxHandle);
    placeHandle(minHandle);
}

void Gradix::beginDrag(ArrowHandle *handle)
{
    dragHandle = handle;
    handle->raise();
}

void Gradix::endDrag(ArrowHandle *handle)
{
    if (dragHandle == handle)
        dragHandle = nullptr;
}

void Gradix::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragHandle || scale <= 0.0) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    const int y = qBound(bar.top(), event->pos().y(), bar.bottom());
    const int value = qBound(0, int((y - bar.top()) / scale), PaletteSize - 1);

    // A handle never passes the other one; the move is simply dropped.
    if (dragHandle == maxHandle && value > minHandle->value())
        return;
    if (dragHandle == minHandle && value < maxHandle->value())
        return;
    dragHandle->setValue(value);
    placeHandle(dragHandle);
}

void Gradix::paintEvent(QPaintEvent *)
{
    if (!shownFile())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, renderPlate(devicePixelRatioF()));
}

QImage Gradix::renderPlate(qreal ratio) const
{
    // The whole plate, frame area included, is painted in one image, at the
    // screen's own resolution so that text and ticks stay sharp.
    QImage image(size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < bands.size(); ++i) {
        const QColor color = paletteColor(i);
        if (color.isValid())
            painter.fillRect(bands.at(i), color);
    }
    drawScale(painter);
    return image;
}

void Gradix::drawScale(QPainter &painter) const
{
    const IImageFile *file = shownFile();
    const ImageFileData *record = file->data();
    if (!record)
        return;

    double hi = record->highTemp / 10.0;
    double lo = record->lowTemp / 10.0;
    // Any unit but Celsius and "not yet known" is Fahrenheit, as the sign says.
    const int unit = file->unit();
    if (unit != 0 && unit != -1) {
        hi = hi * 1.8 + 32;
        lo = lo * 1.8 + 32;
    }
    const double step = (hi - lo) / Steps;

    painter.setPen(QPen(TickColor, 1));
    painter.setFont(font());
    const int left = bar.left();
    const double height = bar.height();
    const int fontHeight = fontMetrics().height();
    const int labelLeft = contentsRect().left();
    for (int i = 0; i <= Steps; ++i) {
        const int y = int(bar.y() + i * height / Steps + 0.5);
        painter.drawLine(left - 4, y, left - 2, y);
        if (i < Steps) {
            for (int j = 1; j <= DotsPerStep; ++j) {
                const int dotY = int(y + j * height / (Steps * (DotsPerStep + 1)));
                painter.drawLine(left - 2, dotY, left - 2, dotY);
            }
        }
        const double value = i == 0 ? hi : i == Steps ? lo : hi - i * step;
        const QRect labelRect(labelLeft, y - fontHeight / 2, left - labelLeft - LabelGap, fontHeight);
        painter.drawText(labelRect, Qt::AlignRight | Qt::AlignVCenter,
                         labelLocale.toString(value, 'f', 1));
    }
    const QRect unitRect(left, bar.top() - fontHeight - UnitGap, bar.width(), fontHeight);
    painter.drawText(unitRect, Qt::AlignCenter, record->unitText);
}
