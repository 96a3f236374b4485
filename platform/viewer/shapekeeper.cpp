#include "shapekeeper.h"

#include "iimagefile.h"
#include "imagefiledata.h"
#include "shape.h"

#include <QVariant>

ShapeKeeper::ShapeKeeper(const QString &folder)
    : m_store(folder)
{
}

QVector<KeptShape> ShapeKeeper::open(IImageFile *file, const QSize &picture)
{
    m_key.clear();
    m_last.clear();
    if (!file)
        return {};
    // The reader may have let go of the bytes of a photo not on show; the
    // file then gives the same key.
    const ImageFileData *data = file->data();
    m_key = data && !data->raw.isEmpty() ? ShapeStore::keyOf(data->raw)
                                         : ShapeStore::keyOfFile(file->fileInfo().absoluteFilePath());
    if (m_key.isEmpty())
        return {};
    m_last = m_store.shapes(m_key);
    return ShapeStore::onPicture(m_last, picture);
}

bool ShapeKeeper::keep(const QList<::Shape *> &shapes)
{
    if (m_key.isEmpty())
        return true;
    QVector<KeptShape> now;
    now.reserve(shapes.size());
    for (const ::Shape *s : shapes)
        now.append(keptOf(s));
    // Nothing is written when nothing changed, such as a click that moved nothing.
    if (now == m_last)
        return true;
    QString reason;
    if (!m_store.setShapes(m_key, now, &reason)) {
        m_problem = reason;
        return false;
    }
    m_last = now;
    m_problem.clear();
    return true;
}

::Shape *ShapeKeeper::create(const KeptShape &kept, QObject *parent)
{
    ::Shape *shape = ::Shape::create(kept.kind, kept.start, parent);
    if (!shape)
        return nullptr;
    if (kept.kind != ShapeKind::Dot)
        shape->setEnd(kept.end);
    if (!kept.name.isEmpty())
        shape->setProperty("name", kept.name);
    return shape;
}

KeptShape ShapeKeeper::keptOf(const ::Shape *shape)
{
    KeptShape kept;
    kept.kind = shape->kind();
    kept.start = shape->start();
    kept.end = shape->kind() == ShapeKind::Dot ? shape->start() : shape->end();
    kept.name = shape->name();
    return kept;
}
