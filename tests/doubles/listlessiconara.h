#ifndef LISTLESSICONARA_H
#define LISTLESSICONARA_H

#include <QWidget>

#include "iiconara.h"

// Answers the icon lister's identifier with an object that is no list.
class ListlessIconara : public QWidget, public IIconara
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.test.ListlessIconara" FILE "empty.json")
    Q_INTERFACES(IIconara)

public:
    explicit ListlessIconara(QWidget *parent = nullptr) : QWidget(parent) {}
    QObject *object() override { return this; }
    void setFiles(IPictora *) override {}
    void setCurrentFile(IImageFile *) override {}
};

#endif // LISTLESSICONARA_H
