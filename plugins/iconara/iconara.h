#ifndef ICONARA_H
#define ICONARA_H

#include <QListWidget>

#include "iiconara.h"

class Iconara : public QListWidget, public IIconara
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.Iconara" FILE "iconara.json")
    Q_INTERFACES(IIconara)

public:
    explicit Iconara(QWidget *parent = nullptr);

    QObject *object() override { return this; }
    void setFiles(IPictora *files) override;
    void setCurrentFile(IImageFile *file) override;
};

#endif // ICONARA_H
