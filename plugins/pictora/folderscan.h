#ifndef FOLDERSCAN_H
#define FOLDERSCAN_H

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class IImageFile;
class QObject;
class QThread;

// One listing of a folder's photos, newest first: the walk, the creation
// times, the sniff of the JPEGs and the photo objects. It touches only the
// file system and makes its objects without a parent, so it runs on any
// thread; the photos are handed to the thread that is to own them.
class FolderScan
{
public:
    struct Result
    {
        bool ok = false;             // the folder could be looked at; no photos when the stop check ended it
        QList<IImageFile *> files;   // newest first
        QList<QObject *> objects;    // the same photos, owned by the receiver
        QStringList unreadable;      // folders that could not be listed
        // Thermal photos in a maker's closed format, newest first: path, maker.
        QList<QPair<QString, QString>> closed;
    };

    // onDrive: links that lead off the folder are not followed.
    FolderScan(const QString &path, bool thisFolderOnly, bool onDrive);

    // Asked between folders and every few hundred files; true ends the scan.
    void setStopCheck(std::function<bool()> stop) { m_stop = std::move(stop); }

    // Runs the scan on the calling thread; the photos belong to owner.
    Result run(QThread *owner) const;

private:
    bool stopNow() const { return m_stop && m_stop(); }

    QString m_path;
    bool m_thisFolderOnly;
    bool m_onDrive;
    std::function<bool()> m_stop;
};

#endif // FOLDERSCAN_H
