/*
 * Passes the parent to QObject, which deletes the reading along with it.
 */
#include "dmmdata.h"

DmmData::DmmData(QObject *parent)
    : QObject(parent)
{
}
