#ifndef DLGABOUT_H
#define DLGABOUT_H

#include <QDialog>

class QLabel;
class QPushButton;

// Shows the program version over the header picture with the logo.
class DlgAbout : public QDialog
{
    Q_OBJECT

public:
    DlgAbout(const QString &version, QWidget *parent = nullptr);
    ~DlgAbout() override;

private:
    // The widgets, created in code the way a Designer form creates them.
    struct Form
    {
        QLabel *lblHeader = nullptr;
        QLabel *lblLogo = nullptr;
        QLabel *lblVersion = nullptr;
        QLabel *label_2 = nullptr;
        QPushButton *btnClose = nullptr;

        void setupUi(QDialog *dialog);
        void retranslateUi(QDialog *dialog);
    };

    Form *ui;
};

#endif // DLGABOUT_H
