#ifndef VISUALPANEL_H
#define VISUALPANEL_H

#include <QFrame>

class QLabel;
class QPushButton;
class QSlider;

// A plate at the bottom of the view for the visual photo: the thermal share
// of the blend on a slider while the view is Blend, and what the keys do
// with a Reset button while the visual photo is being aligned; hidden when
// neither is on.
class VisualPanel : public QFrame
{
    Q_OBJECT

public:
    explicit VisualPanel(QWidget *parent = nullptr);

    // What the plate shows; both off hides it.
    void setBlend(bool on, int share);
    void setAligning(bool on);
    QSlider *shareSlider() const { return m_slider; }
    QPushButton *resetButton() const { return m_reset; }
    // At the bottom left of area (the parent's view, in its coordinates).
    void placeIn(const QRect &area);

signals:
    // The thermal share the user set on the slider, percent.
    void shareChosen(int share);
    void resetClicked();

private:
    void updateShown();

    QWidget *m_blendRow;
    QSlider *m_slider;
    QLabel *m_value;
    QWidget *m_alignRow;
    QPushButton *m_reset;
    QRect m_area;
};

#endif // VISUALPANEL_H
