#ifndef FOLDRA_H
#define FOLDRA_H

#include <QTreeView>

#include "ifoldra.h"

class Foldra : public QTreeView, public IFoldra
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.Foldra" FILE "foldra.json")
    Q_INTERFACES(IFoldra)

public:
    explicit Foldra(QWidget *parent = nullptr);

    QObject *object() override { return this; }

};

#endif // FOLDRA_H
