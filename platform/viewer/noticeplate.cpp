#include "noticeplate.h"

NoticePlate::NoticePlate(QWidget *parent)
    : QLabel(parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    // Light on dark red, to stand out on any thermal picture.
    setStyleSheet(QStringLiteral("NoticePlate { background-color: rgba(150, 24, 24, 225); color: white;"
                                 " border-radius: 4px; padding: 6px 10px; }"));
    hide();
}

void NoticePlate::setText(const QString &text)
{
    QLabel::setText(text);
    setVisible(!text.isEmpty());
}

void NoticePlate::placeIn(const QRect &area)
{
    if (isHidden())
        return;
    const int width = qMin(area.width() - 16, qMax(sizeHint().width(), area.width() / 2));
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry(area.left() + (area.width() - width) / 2, area.top() + 8, width, height);
    raise();
}
