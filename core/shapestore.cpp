#include "shapestore.h"

#include <QDir>
#include <QStandardPaths>

// Not yet implemented: keeps nothing.

ShapeStore::ShapeStore(const QString &folder)
    : m_folder(folder.isEmpty() ? defaultFolder() : folder)
{
}

QString ShapeStore::defaultFolder()
{
    return QString();
}

QByteArray ShapeStore::keyOf(const QByteArray &)
{
    return QByteArray();
}

QByteArray ShapeStore::keyOfFile(const QString &)
{
    return QByteArray();
}

QVector<KeptShape> ShapeStore::shapes(const QByteArray &) const
{
    return {};
}

bool ShapeStore::setShapes(const QByteArray &, const QVector<KeptShape> &)
{
    return true;
}
