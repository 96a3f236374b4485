#ifndef DLGABOUT_H
#define DLGABOUT_H

#include <QDialog>

// Shows the program version over the header picture with the logo.
class DlgAbout : public QDialog
{
    Q_OBJECT

public:
    DlgAbout(const QString &version, QWidget *parent = nullptr);
};

#endif // DLGABOUT_H
