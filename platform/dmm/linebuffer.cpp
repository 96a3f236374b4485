#include "linebuffer.h"

#include <QtGlobal>

namespace {

// The length of bytes without a UTF-8 character that is still incomplete at
// its end; all of it when there is none, or when nothing would be left.
int wholeCharacters(const QByteArray &bytes)
{
    const int size = bytes.size();
    int lead = size - 1;
    // Back over at most three continuation bytes (10xxxxxx) to the lead byte.
    while (lead > 0 && size - lead < 4 && (uchar(bytes.at(lead)) & 0xc0) == 0x80)
        --lead;
    const uchar b = uchar(bytes.at(lead));
    const int length = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
    return lead > 0 && lead + length > size ? lead : size;
}

} // namespace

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
            const int cut = wholeCharacters(m_pending);
            lines.append(QString::fromUtf8(m_pending.constData(), cut));
            m_pending.remove(0, cut);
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
