/*
 * Shows a wrapped text and an optional button in a frame that places itself at the top of a given
 * area. placeIn() does nothing while the plate is hidden, so setText() has to come first, and
 * placeIn() again when text, button or area changes.
 */
#include "noticeplate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Long paths and names break after a separator, or else every so many
// characters, so that the plate wraps them instead of cutting them off.
QString breakable(const QString &text)
{
    constexpr int LongestRun = 24;
    const QChar zeroWidthSpace(0x200B);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int run = 0;
    for (const QChar c : text) {
        out.append(c);
        // White space restarts the count, as the label wraps there anyway; a 30-letter word breaks
        // after the 24th, leaving a run of 6.
        run = c.isSpace() ? 0 : run + 1;
        if (run > 0 && (c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-')
                        || c == QLatin1Char('_') || run >= LongestRun)) {
            out.append(zeroWidthSpace);
            run = 0;
        }
    }
    return out;
}

} // namespace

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
    // Kept as given, so text() returns it without the added break characters.
    m_text = text;
    m_label->setText(breakable(text));
    setVisible(!text.isEmpty());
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
    // In an area 400 wide, a size hint of 150 gives 200 and one of 600 gives 384, 8 free on each
    // side.
    const int width = qMin(area.width() - 16, qMax(sizeHint().width(), area.width() / 2));
    const int height = qMax(heightForWidth(width), minimumSizeHint().height());
    setGeometry(area.left() + (area.width() - width) / 2, area.top() + 8, width, height);
    raise();
}
