#ifndef PICTORA_H
#define PICTORA_H

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>

#include "ipictora.h"
#include "ipictoraclosed.h"
#include "ipictoradrive.h"
#include "ipictorascan.h"

#include "folderscan.h"

class QFileInfo;
struct PictoraScanJob;

// The photo collection of one folder, newest first. A photo object it hands
// out stays alive through the next scan, and after that for as long as
// somebody listens to its updateUnit (the viewer and the plate do, for the
// photo they show); a scan deletes the others. So memory does not grow with
// every re-listing. A listing runs here at once (setFolder, setDrive) or on
// a thread of its own (startScan); after the latter, the photos nobody
// holds are deleted a part per pass of the event loop.
class Pictora : public QObject, public IPictora, public IPictoraDrive, public IPictoraScan, public IPictoraClosed
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.Pictora" FILE "pictora.json")
    Q_INTERFACES(IPictora IPictoraDrive IPictoraScan IPictoraClosed)

public:
    explicit Pictora(const QString &path = QString(), QObject *parent = nullptr);
    ~Pictora() override;

    QObject *object() override { return this; }
    bool setFolder(const QString &path, bool thisFolderOnly) override;
    QList<IImageFile *> files() const override { return m_files; }
    IImageFile *file(int index) const override;
    bool setDrive(const QString &path) override;
    void startScan(const QString &path, bool thisFolderOnly, bool onDrive) override;
    void cancelScan() override;
    bool isScanning() const override { return bool(m_current); }

    // Asked during a scan at once; true ends the scan without photos
    // (pyrelle-export stops on a signal that way).
    void setStopCheck(std::function<bool()> stop) { m_stop = std::move(stop); }
    // The folders the last scan could not list.
    QStringList unreadableFolders() const { return m_unreadable; }
    QList<QPair<QString, QString>> closedPhotos() const override { return m_closed; }

    // A photo object for a file by its suffix: a radiometric JPEG reader for
    // .jpg and .jpeg, the BMP reader otherwise. Reads nothing; the caller owns it.
    static QObject *createPhoto(const QFileInfo &info);

signals:
    // A listing started by startScan is done; files() holds its photos.
    void scanned(bool ok);

private:
    bool scan(bool thisFolderOnly, bool onDrive = false);
    void scanFinished(const std::shared_ptr<PictoraScanJob> &job);
    // Stops every scan thread and waits for it; what they found is dropped.
    void endScans();
    void install(FolderScan::Result &found);
    // Deletes the photos that nobody can hold any more: now, or a part per
    // pass of the event loop.
    void reclaim(bool now);
    void reap();
    void reapOne();

    // Photos deleted in one step, and the time a pass of reap() takes at most.
    static constexpr int ReapStep = 200;
    static constexpr int ReapBudgetMs = 5;

    QString m_path;
    QList<IImageFile *> m_files;
    // Every photo alive, deleted with the collection: those of the last scan,
    // of the scan before, those kept because they were on show, and those
    // that reap() deletes unless they are on show.
    QList<QObject *> m_listed;
    QList<QObject *> m_earlier;
    QList<QObject *> m_watched;
    QList<QObject *> m_doomed;
    QTimer m_reaper;
    std::function<bool()> m_stop;
    QStringList m_unreadable;
    QList<QPair<QString, QString>> m_closed;
    std::shared_ptr<PictoraScanJob> m_current;           // the listing whose photos are wanted
    QList<std::shared_ptr<PictoraScanJob>> m_scans;      // every listing thread not yet ended
};

#endif // PICTORA_H
