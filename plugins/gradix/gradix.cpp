#include "gradix.h"

Gradix::Gradix(QWidget *parent)
    : QFrame(parent)
{
}

void Gradix::setImageFile(IImageFile *file)
{
    Q_UNUSED(file)
}
