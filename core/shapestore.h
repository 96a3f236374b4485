#ifndef SHAPESTORE_H
#define SHAPESTORE_H

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QVector>

#include "keptphoto.h"
#include "keptshape.h"

// The measurement shapes kept for each photo, one small JSON file per photo
// in a folder of the user's, keyed by a hash of the photo file's bytes: a
// photo copied elsewhere keeps its shapes, another photo of the same name
// never inherits them. Photos and their folders are never written to.
class ShapeStore
{
public:
    // folder empty: defaultFolder().
    explicit ShapeStore(const QString &folder = QString());

    // $XDG_DATA_HOME/pyrelle/measurements (the application data location of "pyrelle").
    static QString defaultFolder();
    QString folder() const { return m_folder; }

    // The key of a photo: a hash of its bytes as hexadecimal text.
    static QByteArray keyOf(const QByteArray &photoBytes);
    // The key of the photo file at path; empty when it cannot be read.
    static QByteArray keyOfFile(const QString &path);

    // The shapes kept under key, in the order they were drawn; empty when
    // there are none or the file is unusable: then the reason goes to
    // problem when given (untouched otherwise), else a warning to stderr.
    QVector<KeptShape> shapes(const QByteArray &key, QString *problem = nullptr) const;
    // Keeps shapes under key (an empty list forgets the photo's shapes);
    // the photo's own parameters, ambient and conditions stay as kept. False, with a
    // warning on stderr and the reason in error (if given), when the store
    // cannot be written.
    bool setShapes(const QByteArray &key, const QVector<KeptShape> &shapes, QString *error = nullptr);

    // Everything kept for the photo under key: its parameters, ambient,
    // conditions and shapes, the reason of a refusal as with shapes(). Parameters that are
    // not good are dropped with a warning on stderr: the shape then follows
    // the photo's, the photo the camera's; conditions that are not good are
    // left out the same way.
    KeptPhoto photo(const QByteArray &key, QString *problem = nullptr) const;
    // Keeps all of photo under key; a photo with nothing of its own is forgotten.
    bool setPhoto(const QByteArray &key, const KeptPhoto &photo, QString *error = nullptr);

    // The shapes that cover at least one pixel of a picture of the given
    // size, in their order; the others are left out.
    static QVector<KeptShape> onPicture(const QVector<KeptShape> &shapes, const QSize &picture);

private:
    QString fileOf(const QByteArray &key) const;

    QString m_folder;
};

#endif // SHAPESTORE_H
