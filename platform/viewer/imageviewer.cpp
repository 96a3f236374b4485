#include "imageviewer.h"

ImageViewer::ImageViewer(QWidget *parent)
    : QFrame(parent)
{
}

void ImageViewer::setImageFile(IImageFile *file)
{
    m_file = file;
    emit fileUpdated(file);
}

void ImageViewer::setRange(int minV, int maxV)
{
    Q_UNUSED(minV)
    Q_UNUSED(maxV)
}

bool ImageViewer::selectShape(QObject *shape)
{
    Q_UNUSED(shape)
    return false;
}
