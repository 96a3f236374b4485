#include "linebuffer.h"

#include <QtGlobal>

LineBuffer::LineBuffer(int maxLineBytes)
    : m_maxLineBytes(qMax(1, maxLineBytes))
{
}

QStringList LineBuffer::feed(const QByteArray &data)
{
    QStringList lines;
    for (const char c : data) {
        if (c == '\n' || c == '\r') {
            if (!m_pending.isEmpty())
                lines.append(QString::fromUtf8(m_pending));
            m_pending.clear();
            continue;
        }
        m_pending.append(c);
        if (m_pending.size() >= m_maxLineBytes) {
            lines.append(QString::fromUtf8(m_pending));
            m_pending.clear();
        }
    }
    return lines;
}

QString LineBuffer::takeRest()
{
    const QString rest = QString::fromUtf8(m_pending);
    m_pending.clear();
    return rest;
}
