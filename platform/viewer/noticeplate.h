#ifndef NOTICEPLATE_H
#define NOTICEPLATE_H

#include <QLabel>

// A plate along the top of the view that tells of a problem the user should
// know of without being stopped by a dialog; hidden while it has no text.
class NoticePlate : public QLabel
{
    Q_OBJECT

public:
    explicit NoticePlate(QWidget *parent = nullptr);

    // An empty text hides the plate.
    void setText(const QString &text);
    // Centred along the top of area (the parent's view, in its coordinates).
    void placeIn(const QRect &area);
};

#endif // NOTICEPLATE_H
