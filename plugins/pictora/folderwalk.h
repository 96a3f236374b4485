#ifndef FOLDERWALK_H
#define FOLDERWALK_H

#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Finds the files of a folder, and of its sub-folders when asked, in name
// order without regard to case; hidden entries, pipes, devices and broken
// links are passed over. Links are followed, and each folder is walked once
// however it is reached: folders are known by device and inode, so the cost
// grows with the number of folders and not with their depth.
class FolderWalk
{
public:
    // wanted: whether a file of that name is collected.
    explicit FolderWalk(std::function<bool(const QString &name)> wanted);

    void setSubFolders(bool subFolders) { m_subFolders = subFolders; }
    // A removable drive's contents are outside input: with confined set,
    // links that lead outside the walked folder are not followed.
    void setConfined(bool confined) { m_confined = confined; }
    // Asked before each folder; true ends the walk with what it found so far.
    void setStopCheck(std::function<bool()> stop) { m_stop = std::move(stop); }

    // The files found under root, in walk order.
    QVector<QFileInfo> walk(const QString &root);

    // Of the last walk: whether it was stopped, and the folders it could not list.
    bool stopped() const { return m_stopped; }
    QStringList unreadable() const { return m_unreadable; }

private:
    struct Entry
    {
        QString name;
        QString key;        // the name lower-cased, for the listing's order
        unsigned char type; // a dirent type
    };

    void walkFolder(const QString &folder);
    bool listFolder(const QString &folder, QVector<Entry> &entries);
    void take(const QString &path, const QString &name, unsigned char type);
    bool leadsOutside(const QString &link) const;

    std::function<bool(const QString &)> m_wanted;
    std::function<bool()> m_stop;
    bool m_subFolders = false;
    bool m_confined = false;

    QString m_root;   // real path of the walked folder, when confined
    QSet<QPair<quint64, quint64>> m_visited;   // device and inode of each folder walked
    QVector<QFileInfo> m_found;
    QStringList m_unreadable;
    bool m_stopped = false;
};

#endif // FOLDERWALK_H
