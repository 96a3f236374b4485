#include "dlgsettings.h"

DlgSettings::DlgSettings(QWidget *parent)
    : QDialog(parent)
{
}

void DlgSettings::setLanguageIndex(int index)
{
    initialLanguage = index;
    selectedLanguage = index;
}
