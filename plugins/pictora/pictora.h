#ifndef PICTORA_H
#define PICTORA_H

#include <QObject>
#include <QString>

#include "ipictora.h"

// The photo collection of one folder.
class Pictora : public QObject, public IPictora
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.Pictora" FILE "pictora.json")
    Q_INTERFACES(IPictora)

public:
    explicit Pictora(const QString &path = QString(), QObject *parent = nullptr);

    QObject *object() override { return this; }
    bool setFolder(const QString &path, bool thisFolderOnly) override;
    QList<IImageFile *> files() const override { return m_files; }
    IImageFile *file(int index) const override;

private:
    QString m_path;
    QList<IImageFile *> m_files;
};

#endif // PICTORA_H
