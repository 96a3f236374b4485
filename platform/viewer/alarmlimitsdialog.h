#ifndef ALARMLIMITSDIALOG_H
#define ALARMLIMITSDIALOG_H

#include <QDialog>

#include "alarms.h"

class QDoubleSpinBox;
class QLabel;

// Chooses how far above the dew point the Dew Point alarm still flags a
// surface (kelvin, the same in either unit) and the f_Rsi below which the
// Insulation alarm flags it.
class AlarmLimitsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AlarmLimitsDialog(QWidget *parent = nullptr);

    void setLimits(const Alarms::Limits &limits);
    Alarms::Limits limits() const;
    // Why the kept limits were not used, above the fields; empty for none.
    void setProblem(const QString &problem);
    QString problem() const;

    QDoubleSpinBox *margin;
    QDoubleSpinBox *factorLimit;

private:
    QLabel *m_problem;
};

#endif // ALARMLIMITSDIALOG_H
