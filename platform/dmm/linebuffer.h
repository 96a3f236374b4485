#ifndef LINEBUFFER_H
#define LINEBUFFER_H

#include <QByteArray>
#include <QStringList>

// Cuts the bytes a device sends into lines of text. CR, LF and CR LF all end
// a line; blank lines are dropped. A line longer than maxLineBytes is passed
// on in pieces, so a device that never ends its lines cannot fill the memory.
class LineBuffer
{
public:
    explicit LineBuffer(int maxLineBytes = 4096);

    // The lines completed by data, in order.
    QStringList feed(const QByteArray &data);
    // The unfinished last line, if any; the buffer is empty afterwards.
    QString takeRest();

private:
    QByteArray m_pending;
    int m_maxLineBytes;
};

#endif // LINEBUFFER_H
