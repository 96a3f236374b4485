#include "iconara.h"

Iconara::Iconara(QWidget *parent)
    : QListWidget(parent)
{
}

void Iconara::setFiles(IPictora *files)
{
    Q_UNUSED(files)
}

void Iconara::setCurrentFile(IImageFile *file)
{
    Q_UNUSED(file)
}
