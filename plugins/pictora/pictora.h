#ifndef PICTORA_H
#define PICTORA_H

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "ipictora.h"
#include "ipictoradrive.h"

class ImageFile;
class QFileInfo;

// The photo collection of one folder, newest first. A photo object it hands
// out stays alive through the next scan, and after that for as long as
// somebody listens to its updateUnit (the viewer and the plate do, for the
// photo they show); a scan deletes the others. So memory does not grow with
// every re-listing.
class Pictora : public QObject, public IPictora, public IPictoraDrive
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.Pictora" FILE "pictora.json")
    Q_INTERFACES(IPictora IPictoraDrive)

public:
    explicit Pictora(const QString &path = QString(), QObject *parent = nullptr);
    ~Pictora() override;

    QObject *object() override { return this; }
    bool setFolder(const QString &path, bool thisFolderOnly) override;
    QList<IImageFile *> files() const override { return m_files; }
    IImageFile *file(int index) const override;
    bool setDrive(const QString &path) override;

    // Asked between folders during a scan; true ends the scan with what it
    // found so far (pyrelle-export stops on a signal that way).
    void setStopCheck(std::function<bool()> stop) { m_stop = std::move(stop); }
    // The folders the last scan could not list.
    QStringList unreadableFolders() const { return m_unreadable; }

    // A photo object for a file by its suffix: a radiometric JPEG reader for
    // .jpg and .jpeg, the BMP reader otherwise. Reads nothing; the caller owns it.
    static QObject *createPhoto(const QFileInfo &info);

private:
    struct Entry
    {
        qint64 created;   // milliseconds since the epoch, UTC
        int index;        // into the collected file infos
        bool exists;
    };

    bool scan(bool thisFolderOnly, bool onDrive = false);
    void reclaim();

    QString m_path;
    QList<IImageFile *> m_files;
    QList<QObject *> m_owned;   // every photo alive, deleted with the collection
    std::function<bool()> m_stop;
    QStringList m_unreadable;
};

#endif // PICTORA_H
