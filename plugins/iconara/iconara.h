#ifndef ICONARA_H
#define ICONARA_H

#include <QIcon>
#include <QList>
#include <QListWidget>
#include <QPointer>

#include "iiconara.h"
#include "ilisterfill.h"

class IconaraDelegate;
class IPictora;

// The icon lister: one large icon per photo of the collection, real pictures
// for the first rows and a shared placeholder for the rest.
class Iconara : public QListWidget, public IIconara, public IListerFill
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.Iconara" FILE "iconara.json")
    Q_INTERFACES(IIconara IListerFill)

public:
    explicit Iconara(QWidget *parent = nullptr);

    QObject *object() override { return this; }
    void setFiles(IPictora *files) override;
    void setCurrentFile(IImageFile *file) override;
    void beginFiles(IPictora *files) override;
    bool addFiles(int count) override;
    int staleRows() const override { return m_stale; }
    void reset() override;

protected:
    // The delegate hears of changed rows before the view lays them out.
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QVector<int> &roles = QVector<int>()) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

private:
    QPointer<IconaraDelegate> m_delegate;
    IPictora *m_files = nullptr;
    QList<IImageFile *> m_pending;   // the collection's photos when the fill began
    int m_next = 0;                  // the first of them not listed yet
    int m_stale = 0;                 // rows from before, taken away first
    QIcon m_placeholder;             // shared by every row still without its picture
};

#endif // ICONARA_H
