#ifndef PICTORA_H
#define PICTORA_H

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

#include "ipictora.h"

class ImageFile;
class QFileInfo;

// The photo collection of one folder, newest first. Every photo object it
// hands out stays alive as long as the collection, across later scans.
class Pictora : public QObject, public IPictora
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.Pictora" FILE "pictora.json")
    Q_INTERFACES(IPictora)

public:
    explicit Pictora(const QString &path = QString(), QObject *parent = nullptr);
    ~Pictora() override;

    QObject *object() override { return this; }
    bool setFolder(const QString &path, bool thisFolderOnly) override;
    QList<IImageFile *> files() const override { return m_files; }
    IImageFile *file(int index) const override;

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

    bool scan(bool thisFolderOnly);
    void walk(const QString &folder, bool thisFolderOnly, QVector<QFileInfo> &found, QSet<QString> &seen);

    QString m_path;
    QList<IImageFile *> m_files;
    QList<QObject *> m_owned;   // every photo ever handed out, deleted with the collection
};

#endif // PICTORA_H
