#ifndef ICONARA2_H
#define ICONARA2_H

#include <QTableWidget>

#include "iiconara2.h"

class Iconara2 : public QTableWidget, public IIconara2
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.Iconara2" FILE "iconara2.json")
    Q_INTERFACES(IIconara2)

public:
    explicit Iconara2(QWidget *parent = nullptr);

    QObject *object() override { return this; }
    void setFiles(IPictora *files) override;
    void setCurrentFile(IImageFile *file) override;
};

#endif // ICONARA2_H
