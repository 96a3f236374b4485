#ifndef SHAPEKEEPER_H
#define SHAPEKEEPER_H

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QVector>

#include "keptphoto.h"
#include "keptshape.h"
#include "shapestore.h"

class IImageFile;
class QObject;
class Shape;

// Keeps the measurement shapes of the photo on show in the user's shape
// store, so that they come back whenever the photo is opened again. The
// viewer tells it which photo is on show and hands it the shapes after each
// finished change; the photo itself is only ever read.
class ShapeKeeper
{
public:
    // folder empty: the store's default folder.
    explicit ShapeKeeper(const QString &folder = QString());

    // The photo now on show (null for none): its key is taken from the bytes
    // the reader holds, or from the file when it holds none. Returns the
    // shapes kept for it that cover a pixel of a picture of the given size:
    // of a damaged file, those that could be read; the file is kept aside.
    QVector<KeptShape> open(IImageFile *file, const QSize &picture);
    // How the photo's file was found when it was opened (its photo left empty).
    const ShapeStore::Reading &reading() const { return m_reading; }
    // False while the photo's file is of a newer version, or damaged and
    // not kept aside: nothing is written then, and the shapes are not to change.
    bool editable() const;
    // Keeps a newer file aside (reading().keptAs says where), so that the
    // photo starts with nothing kept. False, with problem(), when it cannot.
    bool startAfresh();
    // The photo's own parameters and ambient as kept (its shapes left empty).
    const KeptPhoto &photoSettings() const { return m_settings; }
    // Keeps new photo settings with the shapes last kept.
    void keepSettings(const KeptPhoto &settings);
    // True when a photo with a key is on show.
    bool isOpen() const { return !m_key.isEmpty(); }
    QByteArray key() const { return m_key; }

    // Keeps shapes, in drawing order, as the whole of the photo's shapes.
    // False when the store could not be written; the next change tries again.
    // Writes nothing while the photo is not editable.
    bool keep(const QList<::Shape *> &shapes);
    // Why the last write failed; empty once a write succeeded.
    QString problem() const { return m_problem; }

    // A new shape object for a kept shape, with its place and name.
    static ::Shape *create(const KeptShape &kept, QObject *parent);
    static KeptShape keptOf(const ::Shape *shape);

    ShapeStore &store() { return m_store; }

private:
    ShapeStore m_store;
    QByteArray m_key;
    QVector<KeptShape> m_last;   // what the store holds for m_key
    QString m_problem;
    ShapeStore::Reading m_reading;
    KeptPhoto m_settings;        // the photo's parameters and ambient; no shapes
};

#endif // SHAPEKEEPER_H
