#include "noticeplate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

NoticePlate::NoticePlate(QWidget *parent)
    : QFrame(parent), m_label(new QLabel(this)), m_button(new QPushButton(this))
{
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextFormat(Qt::PlainText);
    m_button->hide();
    connect(m_button, &QPushButton::clicked, this, &NoticePlate::actionTriggered);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_button, 0, Qt::AlignVCenter);
    // Light on dark red, to stand out on any thermal picture.
    setStyleSheet(QStringLiteral("NoticePlate { background-color: rgba(150, 24, 24, 225); border-radius: 4px; }"
                                 " NoticePlate QLabel { color: white; }"));
    hide();
}

void NoticePlate::setText(const QString &text)
{
    m_label->setText(text);
    setVisible(!text.isEmpty());
}

QString NoticePlate::text() const
{
    return m_label->text();
}

void NoticePlate::setAction(const QString &text)
{
    m_button->setText(text);
    m_button->setVisible(!text.isEmpty());
}

void NoticePlate::placeIn(const QRect &area)
{
    if (isHidden())
        return;
    const int width = qMin(area.width() - 16, qMax(sizeHint().width(), area.width() / 2));
    const int height = qMax(heightForWidth(width), minimumSizeHint().height());
    setGeometry(area.left() + (area.width() - width) / 2, area.top() + 8, width, height);
    raise();
}
