#ifndef DLGSETTINGS_H
#define DLGSETTINGS_H

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;

// Lets the user choose the interface language for the next start.
// Language index 0 is English, 1 is German.
class DlgSettings : public QDialog
{
    Q_OBJECT

public:
    explicit DlgSettings(QWidget *parent = nullptr);
    ~DlgSettings() override;

    // Takes index as both the initial and the selected language, then selects
    // it in the box, so that opening the dialog never asks for a restart.
    // An index that names no language opens the dialog at English.
    void setLanguageIndex(int index);
    int languageIndex() const { return selectedLanguage; }

protected:
    // Tells the user that the new language needs a restart; a seam for tests.
    virtual void showRestartMessage();

private slots:
    void on_cbbLanguage_currentIndexChanged(int index);

private:
    // The widgets, created in code the way a Designer form creates them.
    struct Form
    {
        QGridLayout *gridLayout = nullptr;
        QGroupBox *groupBox = nullptr;
        QComboBox *cbbLanguage = nullptr;
        QDialogButtonBox *buttonBox = nullptr;

        void setupUi(QDialog *dialog);
        void retranslateUi(QDialog *dialog);
    };

    Form *ui;
    int initialLanguage = 0;
    int selectedLanguage = 0;
};

#endif // DLGSETTINGS_H
