#ifndef ICONARA_H
#define ICONARA_H

#include <QListWidget>

#include "iiconara.h"

class IPictora;

// The icon lister: one large icon per photo of the collection, real pictures
// for the first rows and a shared placeholder for the rest.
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

private:
    IPictora *m_files = nullptr;
};

#endif // ICONARA_H
