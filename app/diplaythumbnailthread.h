#ifndef DIPLAYTHUMBNAILTHREAD_H
#define DIPLAYTHUMBNAILTHREAD_H

#include <QImage>
#include <QMetaType>
#include <QSize>
#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>

#include "iimagefile.h"

Q_DECLARE_METATYPE(IImageFile *)

// Makes the pictures that the two listers still lack, on its own thread.
// It reads only its work lists and the file system; the photo and label
// pointers are opaque values it hands back through queued signals.
class DiplayThumbnailThread : public QThread
{
    Q_OBJECT

public:
    struct IconWork
    {
        IImageFile *file = nullptr;
        QString path;       // absolute file path, empty without a photo
        bool loaded = false;
    };
    struct TableWork
    {
        IImageFile *file = nullptr;
        QString path;
        bool loaded = false;
    };

    DiplayThumbnailThread(const QVector<IconWork> &icons, const QVector<TableWork> &table,
                          QObject *parent = nullptr);

    // Picture sizes of the two views; aspect ratio kept, fast scaling.
    static QSize iconSize() { return QSize(144, 192); }
    static QSize tableSize() { return QSize(34, 34); }
    // Reads a photo file's picture and fits it into box; null when the file
    // holds no BMP picture of at most 4096 x 4096 pixels.
    static QImage makePicture(const QString &path, const QSize &box);
    static QImage fitPicture(const QImage &picture, const QSize &box);

    std::atomic_bool stopRequested{false};

signals:
    // A table row's picture has been handed over (it came with pictureReady).
    void addLabel(int row);
    void refreshLister1(int row);
    void pictureReady(int view, int row, IImageFile *file, QImage picture);

protected:
    void run() override;

private:
    QImage readPicture(const QString &path);
    void dropLargePicture();

    // The largest picture kept for the next row: well above a camera's 320 x 240.
    static constexpr qint64 KeptPixels = 1024 * 768;

    QVector<IconWork> icons;
    QVector<TableWork> table;
    // The last picture read: the table row of a cycle usually shows the
    // photo the icon row just read, so it is not read twice.
    QString lastPath;
    QImage lastPicture;
};

#endif // DIPLAYTHUMBNAILTHREAD_H
