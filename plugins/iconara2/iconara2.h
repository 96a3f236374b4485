#ifndef ICONARA2_H
#define ICONARA2_H

#include <QList>
#include <QLocale>
#include <QTableWidget>

#include "iiconara2.h"
#include "ilisterfill.h"

class QFileInfo;
class IPictora;

// The table lister: picture, name, creation time, size and folder of each
// photo of the collection. The first rows get their pictures at fill time,
// the thumbnail loader gives the others theirs; the table's delegate paints
// them from the rows' data.
class Iconara2 : public QTableWidget, public IIconara2, public IListerFill
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.Iconara2" FILE "iconara2.json")
    Q_INTERFACES(IIconara2 IListerFill)

public:
    explicit Iconara2(QWidget *parent = nullptr);
    ~Iconara2() override;

    QObject *object() override { return this; }
    void setFiles(IPictora *files) override;
    void setCurrentFile(IImageFile *file) override;
    void beginFiles(IPictora *files) override;
    bool addFiles(int count) override;
    int staleRows() const override { return m_stale; }

    // " 225.6KB" for 230995 bytes: kilobytes with one decimal in `locale`.
    static QString sizeText(qint64 bytes, const QLocale &locale);

private:
    void fillRow(int row, IImageFile *photo, const QFileInfo &info);

    IPictora *m_files = nullptr;
    QList<IImageFile *> m_pending;   // the collection's photos when the fill began
    int m_next = 0;                  // the first of them not listed yet
    int m_stale = 0;                 // rows from before, taken away first
    QLocale m_locale;
};

#endif // ICONARA2_H
