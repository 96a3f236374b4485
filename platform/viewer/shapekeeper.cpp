/*
 * Ties the photo on show to its entry in the shape store: open() derives a key from the photo's
 * bytes, and later writes go under that key. What was kept is split on opening, the shapes into
 * m_last and the rest into m_settings, and a write joins the two again, so that changing one does
 * not lose the other. Writes are held back without a key or while editable() is false, so open()
 * has to come first.
 */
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
    // Cleared before the null test, so that after open(nullptr) no key is left under which keep()
    // could write.
    m_key.clear();
    m_last.clear();
    m_settings = KeptPhoto();
    m_reading = ShapeStore::Reading();
    if (!file)
        return {};
    // The reader may have let go of the bytes of a photo not on show; the
    // file then gives the same key.
    const ImageFileData *data = file->data();
    m_key = data && !data->raw.isEmpty() ? ShapeStore::keyOf(data->raw)
                                         : ShapeStore::keyOfFile(file->fileInfo().absoluteFilePath());
    if (m_key.isEmpty())
        return {};
    m_reading = m_store.openForEditing(m_key);
    KeptPhoto kept = m_reading.photo;
    m_reading.photo = KeptPhoto();
    m_last = kept.shapes;
    kept.shapes.clear();
    m_settings = kept;
    // m_last stays as the store holds it; the returned list alone is cut to the picture.
    return ShapeStore::onPicture(m_last, picture);
}

bool ShapeKeeper::editable() const
{
    return m_reading.state != ShapeStore::FileState::Newer
        && (m_reading.state != ShapeStore::FileState::Damaged || !m_reading.keptAs.isEmpty());
}

bool ShapeKeeper::startAfresh()
{
    if (m_key.isEmpty() || m_reading.state != ShapeStore::FileState::Newer)
        return true;
    QString keptAs;
    QString reason;
    if (!m_store.setAside(m_key, QStringLiteral("newer"), &keptAs, &reason)) {
        m_problem = reason;
        return false;
    }
    m_reading = ShapeStore::Reading();
    m_reading.keptAs = keptAs;
    m_problem.clear();
    return true;
}

bool ShapeKeeper::keep(const QList<::Shape *> &shapes)
{
    // Holding back counts as success: true is returned and problem() stays as it was.
    if (m_key.isEmpty() || !editable())
        return true;
    QVector<KeptShape> now;
    now.reserve(shapes.size());
    for (const ::Shape *s : shapes)
        now.append(keptOf(s));
    // Nothing is written when nothing changed, such as a click that moved nothing.
    if (now == m_last)
        return true;
    KeptPhoto photo = m_settings;
    photo.shapes = now;
    QString reason;
    if (!m_store.setPhoto(m_key, photo, &reason)) {
        m_problem = reason;
        return false;
    }
    // Set after the write has succeeded: on failure the same shapes still differ from m_last, so
    // the next call tries again instead of stopping at the comparison.
    m_last = now;
    m_problem.clear();
    return true;
}

void ShapeKeeper::keepSettings(const KeptPhoto &settings)
{
    m_settings = settings;
    m_settings.shapes.clear();
    if (m_key.isEmpty() || !editable())
        return;
    KeptPhoto photo = m_settings;
    photo.shapes = m_last;
    QString reason;
    if (m_store.setPhoto(m_key, photo, &reason))
        m_problem.clear();
    else
        m_problem = reason;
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
    ShapeFinding finding;
    finding.ownParameters = kept.ownParameters;
    finding.parameters = kept.parameters;
    finding.reference = kept.reference;
    finding.comment = kept.comment;
    shape->setFinding(finding);
    return shape;
}

KeptShape ShapeKeeper::keptOf(const ::Shape *shape)
{
    KeptShape kept;
    kept.kind = shape->kind();
    kept.start = shape->start();
    // A dot has one point, so its start stands in for the end; the comparison in keep() then does
    // not depend on an end that create() would not restore.
    kept.end = shape->kind() == ShapeKind::Dot ? shape->start() : shape->end();
    kept.name = shape->name();
    const ShapeFinding &finding = shape->finding();
    kept.ownParameters = finding.ownParameters;
    kept.parameters = finding.parameters;
    kept.reference = finding.reference;
    kept.comment = finding.comment;
    return kept;
}
