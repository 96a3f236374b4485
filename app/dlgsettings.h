#ifndef DLGSETTINGS_H
#define DLGSETTINGS_H

#include <QDialog>

// Lets the user choose the interface language for the next start.
class DlgSettings : public QDialog
{
    Q_OBJECT

public:
    explicit DlgSettings(QWidget *parent = nullptr);

    void setLanguageIndex(int index);
    int languageIndex() const { return selectedLanguage; }

private:
    int initialLanguage = 0;
    int selectedLanguage = 0;
};

#endif // DLGSETTINGS_H
