/*
 * Answers a lister with file information for one path and an empty record; load() always fails and
 * setUnit() is ignored.
 */
#ifndef BENCHPHOTO_H
#define BENCHPHOTO_H

#include <QFileInfo>
#include <QObject>

#include "iimagefile.h"
#include "imagefiledata.h"

// A listed photo as the listers see it: a file, nothing decoded.
class BenchPhoto : public QObject, public IImageFile
{
public:
    // QFileInfo looks at the file on first query and then caches, so a new object starts cold.
    explicit BenchPhoto(const QString &path) : m_info(path) {}

    QObject *object() override { return this; }
    bool isValid() const override { return true; }
    QFileInfo fileInfo() const override { return m_info; }
    const ImageFileData *data() const override { return &m_record; }
    int unit() const override { return -1; }
    void setUnit(int) override {}
    bool load() override { return false; }

private:
    QFileInfo m_info;
    ImageFileData m_record;
};

#endif // BENCHPHOTO_H
