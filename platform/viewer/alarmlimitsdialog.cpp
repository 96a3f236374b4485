/*
 * Edits the two alarm limits in spin boxes, which are the only place the dialog keeps them:
 * setLimits writes there and limits reads back. What comes back can therefore differ from what was
 * set, since a spin box clamps to its range and rounds to its decimals (a factor of 0.756 becomes
 * 0.76 if the range allows it).
 */
#include "alarmlimitsdialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AlarmLimitsDialog::AlarmLimitsDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Alarm Limits"));
    margin = new QDoubleSpinBox(this);
    margin->setRange(Alarms::MinMarginK, Alarms::MaxMarginK);
    margin->setDecimals(1);
    margin->setSingleStep(0.1);
    margin->setSuffix(QStringLiteral(" K"));
    factorLimit = new QDoubleSpinBox(this);
    factorLimit->setRange(Alarms::MinFactorLimit, Alarms::MaxFactorLimit);
    factorLimit->setDecimals(2);
    factorLimit->setSingleStep(0.01);

    auto *form = new QFormLayout;
    form->addRow(tr("Dew point margin:"), margin);
    form->addRow(tr("Insulation: f_Rsi below"), factorLimit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                             | QDialogButtonBox::RestoreDefaults, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // This button neither accepts nor rejects: the dialog stays open with the default limits in
    // its fields, and Cancel still drops them.
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            [this] { setLimits(Alarms::Limits()); });
    m_problem = new QLabel(this);
    m_problem->setWordWrap(true);
    m_problem->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_problem);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Comes after the ranges and decimals are set, as these decide which values the boxes can
    // take.
    setLimits(Alarms::Limits());
}

void AlarmLimitsDialog::setLimits(const Alarms::Limits &limits)
{
    margin->setValue(limits.marginK);
    factorLimit->setValue(limits.factorLimit);
}

Alarms::Limits AlarmLimitsDialog::limits() const
{
    Alarms::Limits limits;
    limits.marginK = margin->value();
    limits.factorLimit = factorLimit->value();
    return limits;
}

void AlarmLimitsDialog::setProblem(const QString &problem)
{
    m_problem->setText(problem.isEmpty() ? QString()
                                         : tr("Your kept limits could not be used (%1); OK keeps these instead.").arg(problem));
    m_problem->setVisible(!problem.isEmpty());
}

QString AlarmLimitsDialog::problem() const
{
    // isHidden looks at the label's own state, so the text is reported even while the dialog
    // itself is not on show.
    return m_problem->isHidden() ? QString() : m_problem->text();
}
