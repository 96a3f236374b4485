#include "iconara2.h"

Iconara2::Iconara2(QWidget *parent)
    : QTableWidget(parent)
{
}

void Iconara2::setFiles(IPictora *files)
{
    Q_UNUSED(files)
}

void Iconara2::setCurrentFile(IImageFile *file)
{
    Q_UNUSED(file)
}
