/*
 * A plate that is a genuine QFrame but ignores the image file it is given and does not emit its
 * range signal itself.
 */
#ifndef ODDGRADIX_H
#define ODDGRADIX_H

#include <QFrame>

#include "igradix.h"

// A second library answering the plate's identifier.
class OddGradix : public QFrame, public IGradix
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.test.OddGradix" FILE "empty.json")
    Q_INTERFACES(IGradix)

public:
    explicit OddGradix(QWidget *parent = nullptr) : QFrame(parent) {}
    QObject *object() override { return this; }
    void setImageFile(IImageFile *) override {}

signals:
    void rangeChanged(int minV, int maxV);
};

#endif // ODDGRADIX_H
