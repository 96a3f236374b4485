#ifndef MESSAGEFEED_H
#define MESSAGEFEED_H

#include <QObject>
#include <QStringList>
#include <QTimer>

class QListWidget;

// Feeds the device's messages into the window's message list: the last
// MaxMessages of them, put in at most once a frame, so that a device that
// floods the link neither fills the memory nor stalls the window.
class MessageFeed : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxMessages = 1000;
    static constexpr int FrameMs = 16;

    // list: the message list; the feed leaves it to its owner.
    explicit MessageFeed(QListWidget *list, QObject *parent = nullptr);

    // message joins the list within a frame, as its last row.
    void append(const QString &message);
    // Empties the list, with the messages still waiting.
    void clear();
    // Puts the waiting messages into the list now and scrolls to its end.
    void flush();

private:
    QListWidget *m_list;
    QStringList m_waiting;
    QTimer m_frame;
};

#endif // MESSAGEFEED_H
