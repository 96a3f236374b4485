#ifndef FOLDRA_H
#define FOLDRA_H

#include <QTreeView>

#include "ifoldra.h"

class QFileSystemModel;

// The folder tree: the computer's visible folders; a mouse click on a row,
// or Enter on the current one, reports that folder's absolute path.
class Foldra : public QTreeView, public IFoldra
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.Foldra" FILE "foldra.json")
    Q_INTERFACES(IFoldra)

public:
    explicit Foldra(QWidget *parent = nullptr);
    ~Foldra() override;

    QObject *object() override { return this; }

signals:
    void dirChanged(QString dir);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void slotClicked(QModelIndex index);

private:
    QFileSystemModel *m_model;     // owned; made without a parent
};

#endif // FOLDRA_H
