#include "diplaythumbnailthread.h"

#include <QFileInfo>

#include "listerpicture.h"

DiplayThumbnailThread::DiplayThumbnailThread(const QVector<IconWork> &icons,
                                             const QVector<TableWork> &table, QObject *parent)
    : QThread(parent), icons(icons), table(table)
{
    qRegisterMetaType<IImageFile *>("IImageFile*");
    qRegisterMetaType<QImage>("QImage");
}

QImage DiplayThumbnailThread::fitPicture(const QImage &picture, const QSize &box)
{
    return ListerPicture::fit(picture, box);
}

QImage DiplayThumbnailThread::makePicture(const QString &path, const QSize &box)
{
    return ListerPicture::make(path, box);
}

QImage DiplayThumbnailThread::readPicture(const QString &path)
{
    if (path != lastPath) {
        lastPath = path;
        // Reading into the previous picture reuses its buffer: every photo of
        // a card has the same size, and a fresh 300 KB image costs a round of
        // page faults. Only scaled copies ever leave this thread.
        ListerPicture::read(path, lastPicture);
    }
    return lastPicture;
}

void DiplayThumbnailThread::dropLargePicture()
{
    // A picture larger than a camera's is not worth its memory between rows.
    if (qint64(lastPicture.width()) * lastPicture.height() > KeptPixels) {
        lastPicture = QImage();
        lastPath.clear();
    }
}

void DiplayThumbnailThread::run()
{
    int n = 0;
    int m = 0;
    for (;;) {
        if (n < icons.size()) {
            const IconWork &work = icons.at(n);
            if (!work.loaded) {
                if (work.file && !work.path.isEmpty() && QFileInfo::exists(work.path))
                    emit pictureReady(0, n, work.file, fitPicture(readPicture(work.path), iconSize()));
                dropLargePicture();
                emit refreshLister1(n);
            }
            if (stopRequested)
                return;
            ++n;
        }
        if (m < table.size()) {
            const TableWork &work = table.at(m);
            if (!work.loaded && work.file && !work.path.isEmpty()
                && QFileInfo::exists(work.path)) {
                emit pictureReady(1, m, work.file, fitPicture(readPicture(work.path), tableSize()));
                emit addLabel(m);
                dropLargePicture();
            }
            if (stopRequested)
                return;
            ++m;
        }
        if (n >= icons.size() && m >= table.size())
            return;
        if (stopRequested)
            return;
    }
}
