#include "dlgabout.h"

DlgAbout::DlgAbout(const QString &version, QWidget *parent)
    : QDialog(parent)
{
    Q_UNUSED(version)
}
