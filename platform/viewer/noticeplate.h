#ifndef NOTICEPLATE_H
#define NOTICEPLATE_H

#include <QFrame>

class QLabel;
class QPushButton;

// A plate along the top of the view that tells of a problem the user should
// know of without being stopped by a dialog, with a button for the one way
// out where there is one; hidden while it has no text.
class NoticePlate : public QFrame
{
    Q_OBJECT

public:
    explicit NoticePlate(QWidget *parent = nullptr);

    // An empty text hides the plate.
    void setText(const QString &text);
    QString text() const { return m_text; }
    // The button's text; empty hides the button.
    void setAction(const QString &text);
    QPushButton *actionButton() const { return m_button; }
    // Centred along the top of area (the parent's view, in its coordinates).
    void placeIn(const QRect &area);

signals:
    void actionTriggered();

private:
    QString m_text;
    QLabel *m_label;
    QPushButton *m_button;
};

#endif // NOTICEPLATE_H
