#include "messagefeed.h"

#include <QListWidget>

MessageFeed::MessageFeed(QListWidget *list, QObject *parent)
    : QObject(parent), m_list(list)
{
    m_frame.setSingleShot(true);
    m_frame.setInterval(FrameMs);
    connect(&m_frame, &QTimer::timeout, this, &MessageFeed::flush);
}

void MessageFeed::append(const QString &message)
{
    // Only the last MaxMessages can ever be shown.
    if (m_waiting.size() >= MaxMessages)
        m_waiting.removeFirst();
    m_waiting.append(message);
    if (!m_frame.isActive())
        m_frame.start();
}

void MessageFeed::clear()
{
    m_frame.stop();
    m_waiting.clear();
    m_list->clear();
}

void MessageFeed::flush()
{
    m_frame.stop();
    if (m_waiting.isEmpty())
        return;
    // The oldest rows go in one removal, the new ones come in one insertion.
    const int surplus = m_list->count() + m_waiting.size() - MaxMessages;
    if (surplus > 0)
        m_list->model()->removeRows(0, qMin(surplus, m_list->count()));
    m_list->addItems(m_waiting);
    m_waiting.clear();
    m_list->scrollToBottom();
}
