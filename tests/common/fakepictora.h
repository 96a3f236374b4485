#ifndef FAKEPICTORA_H
#define FAKEPICTORA_H

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "fakeimagefile.h"
#include "ipictora.h"
#include "photogen.h"

// A collection of generated photos in a throw-away folder, listed in the
// order they were written. Tests spoil single files to feed the listers
// bad input.
class FakePictora : public QObject, public IPictora
{
public:
    // Writes `count` photos; each gets its own scene, so pictures differ.
    explicit FakePictora(int count, const QString &prefix = QStringLiteral("IMG"))
    {
        PhotoGen::PhotoSpec recipe;
        for (int i = 0; i < count; ++i) {
            recipe.seed = quint32(i + 1);
            const QString path = m_dir.filePath(QStringLiteral("%1_%2.bmp").arg(prefix).arg(i, 4, 10, QLatin1Char('0')));
            if (!PhotoGen::writePhoto(path, recipe, QDateTime::currentDateTime().addSecs(-60 * i)))
                return;
            m_photos.push_back(std::make_unique<FakeImageFile>(QFileInfo(path)));
            m_list.append(m_photos.back().get());
        }
    }

    bool isValid() const { return m_dir.isValid() && !m_photos.empty(); }
    QString folder() const { return m_dir.path(); }
    QString path(int i) const { return m_list.at(i)->fileInfo().absoluteFilePath(); }

    // Photo i stays listed, but its picture part is no readable BMP.
    bool spoil(int i)
    {
        QFile file(path(i));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write("not a picture") > 0;
    }
    // Photo i stays listed, but its file holds bytes instead.
    bool overwrite(int i, const QByteArray &bytes)
    {
        QFile file(path(i));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
    // Photo i stays listed, but its file is gone.
    bool remove(int i) { return QFile::remove(path(i)); }

    QObject *object() override { return this; }
    bool setFolder(const QString &, bool) override { return true; }
    QList<IImageFile *> files() const override { return m_list; }
    IImageFile *file(int index) const override { return m_list.value(index); }

private:
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<FakeImageFile>> m_photos;
    QList<IImageFile *> m_list;
};

#endif // FAKEPICTORA_H
