#ifndef VISUALALIGNER_H
#define VISUALALIGNER_H

#include <QObject>
#include <QPoint>
#include <QSize>

#include "radiometricdata.h"

class QKeyEvent;
class QMouseEvent;

// The "Align Visual…" mode: moves and scales the visual photo against the
// thermal picture with the keys and the mouse. Arrows move it by one visual
// pixel (ten with Shift), + and − scale it by one percent,
// a drag moves it with the pointer; Enter, Return or Escape end the mode.
// Each key press and each drag is one finished change; during a drag the
// alignment is only previewed.
class VisualAligner : public QObject
{
    Q_OBJECT

public:
    static constexpr double ScaleStep = 1.01;

    explicit VisualAligner(QObject *parent = nullptr);

    // From the record in force; thermal and visual the pictures' sizes.
    void start(const PictureInPicture &current, const QSize &thermal, const QSize &visual);
    void stop();
    bool isActive() const { return m_active; }
    // The record in force changed by other means (an undo, Reset).
    void follow(const PictureInPicture &current) { m_current = current; }

    // Each true when the event was the mode's. scale: widget pixels per
    // thermal pixel, to turn a drag into visual pixels.
    bool keyPress(QKeyEvent *event);
    bool mousePress(QMouseEvent *event);
    bool mouseMove(QMouseEvent *event, double scale);
    bool mouseRelease(QMouseEvent *event, double scale);

    // The record moved by (dx, dy) visual pixels: the visual photo moves,
    // so the part the thermal picture covers moves the other way.
    static PictureInPicture moved(const PictureInPicture &pip, int dx, int dy);
    // The record with the visual photo enlarged by factor against the
    // thermal picture (below 1: made smaller), about the covered part's centre.
    static PictureInPicture scaled(const PictureInPicture &pip, double factor);

signals:
    // A finished change (a key, a drag's end).
    void chosen(const PictureInPicture &pip);
    // The record during a drag, not yet a change.
    void previewed(const PictureInPicture &pip);
    void finished();

private:
    PictureInPicture dragged(const QPoint &pos, double scale) const;

    bool m_active = false;
    PictureInPicture m_current;
    QSize m_thermal;
    QSize m_visual;
    bool m_dragging = false;
    QPoint m_dragStart;           // widget coordinates
    PictureInPicture m_dragFrom;
};

#endif // VISUALALIGNER_H
