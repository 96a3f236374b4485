#include "dmm.h"

Dmm::Dmm(QObject *parent)
    : QObject(parent)
{
}

bool Dmm::open(SerialDeviceInf *device)
{
    Q_UNUSED(device)
    emit message(tr("The device link is not available."));
    return false;
}

void Dmm::close()
{
}
