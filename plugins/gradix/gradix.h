#ifndef GRADIX_H
#define GRADIX_H

#include <QFrame>

#include "igradix.h"

class Gradix : public QFrame, public IGradix
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.Gradix" FILE "gradix.json")
    Q_INTERFACES(IGradix)

public:
    explicit Gradix(QWidget *parent = nullptr);

    QObject *object() override { return this; }
    void setImageFile(IImageFile *file) override;
};

#endif // GRADIX_H
