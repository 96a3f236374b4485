#ifndef TABLELESSICONARA2_H
#define TABLELESSICONARA2_H

#include <QWidget>

#include "iiconara2.h"

// Answers the table lister's identifier with an object that is no table.
class TablelessIconara2 : public QWidget, public IIconara2
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.test.TablelessIconara2" FILE "empty.json")
    Q_INTERFACES(IIconara2)

public:
    explicit TablelessIconara2(QWidget *parent = nullptr) : QWidget(parent) {}
    QObject *object() override { return this; }
    void setFiles(IPictora *) override {}
    void setCurrentFile(IImageFile *) override {}
};

#endif // TABLELESSICONARA2_H
