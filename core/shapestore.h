#ifndef SHAPESTORE_H
#define SHAPESTORE_H

#include <QByteArray>
#include <QCoreApplication>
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
    Q_DECLARE_TR_FUNCTIONS(ShapeStore)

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

    // How a photo's file was found.
    enum class FileState {
        Absent,    // no file: nothing is kept
        Whole,     // every part read
        Damaged,   // parts could not be read: the reading holds the rest
        Newer,     // of a newer format than this program's: nothing read
    };
    struct Reading
    {
        KeptPhoto photo;
        FileState state = FileState::Absent;
        QString reason;        // why the file was not read whole, in the user's words
        QString keptAs;        // openForEditing: where the damaged file now is
        QString asideError;    // openForEditing: why it could not be kept aside
    };
    // Damaged files kept aside per photo and kind: the oldest goes.
    static constexpr int MaxKeptAside = 3;

    // What the file of key holds, as far as it can be read; nothing is
    // written and nothing goes to stderr.
    Reading read(const QByteArray &key) const;
    // read() for a photo whose shapes are about to change. A damaged file is
    // first moved aside with its bytes intact and what could be read of it
    // takes its place, so that no later write overwrites a part never read;
    // a newer file is left alone. Each goes to stderr.
    Reading openForEditing(const QByteArray &key);
    // Moves the file of key aside as <key>.json.<kind>-<time>, keeping at
    // most MaxKeptAside of that kind; the new path in keptAs. False, with the
    // reason in error, when it is no regular file or cannot be moved.
    bool setAside(const QByteArray &key, const QString &kind, QString *keptAs, QString *error = nullptr);

    // The shapes kept under key, in the order they were drawn; empty when
    // there are none or the file is unusable. When the file is not read
    // whole the reason goes to problem when given (untouched otherwise),
    // else a warning to stderr.
    QVector<KeptShape> shapes(const QByteArray &key, QString *problem = nullptr) const;
    // Keeps shapes under key (an empty list forgets the photo's shapes);
    // the photo's own parameters, ambient, conditions and notes stay as kept, and a
    // damaged file is kept aside first (openForEditing). False, with a
    // warning on stderr and the reason in error (if given), when the store
    // cannot be written or holds a newer file, which stays as it is.
    bool setShapes(const QByteArray &key, const QVector<KeptShape> &shapes, QString *error = nullptr);

    // Everything kept for the photo under key: its parameters, ambient,
    // conditions, shapes and notes, as far as they can be read, the reason of a
    // damage as with shapes(). Parameters that are not good are dropped: the
    // shape then follows the photo's, the photo the camera's; conditions that
    // are not good are left out the same way.
    KeptPhoto photo(const QByteArray &key, QString *problem = nullptr) const;
    // Keeps all of photo under key, over whatever file is there (the caller
    // has read it whole or kept it aside); a photo with nothing of its own
    // is forgotten.
    bool setPhoto(const QByteArray &key, const KeptPhoto &photo, QString *error = nullptr);

    // The shapes that cover at least one pixel of a picture of the given
    // size, in their order; the others are left out.
    static QVector<KeptShape> onPicture(const QVector<KeptShape> &shapes, const QSize &picture);

private:
    QString fileOf(const QByteArray &key) const;

    QString m_folder;
};

#endif // SHAPESTORE_H
