#ifndef BENCHCOLLECTION_H
#define BENCHCOLLECTION_H

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

#include "benchphoto.h"
#include "ipictora.h"

// The photos of a folder in a fixed order. Every reset() makes fresh file
// information, so each fill meets the files with nothing cached, as after a scan.
class BenchCollection : public QObject, public IPictora
{
public:
    explicit BenchCollection(const QStringList &paths) : m_paths(paths) { reset(); }

    void reset()
    {
        m_list.clear();
        m_photos.clear();
        for (const QString &path : m_paths) {
            m_photos.push_back(std::make_unique<BenchPhoto>(path));
            m_list.append(m_photos.back().get());
        }
    }

    QObject *object() override { return this; }
    bool setFolder(const QString &, bool) override { return true; }
    QList<IImageFile *> files() const override { return m_list; }
    IImageFile *file(int index) const override { return m_list.value(index); }

private:
    QStringList m_paths;
    std::vector<std::unique_ptr<BenchPhoto>> m_photos;
    QList<IImageFile *> m_list;
};

#endif // BENCHCOLLECTION_H
