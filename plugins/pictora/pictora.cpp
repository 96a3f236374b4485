#include "pictora.h"

Pictora::Pictora(const QString &path, QObject *parent)
    : QObject(parent), m_path(path)
{
}

bool Pictora::setFolder(const QString &path, bool thisFolderOnly)
{
    Q_UNUSED(thisFolderOnly)
    m_path = path;
    m_files.clear();
    return false;
}

IImageFile *Pictora::file(int index) const
{
    return index >= 0 && index < m_files.size() ? m_files.at(index) : nullptr;
}
