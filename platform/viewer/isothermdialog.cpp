/*
 * Shows a small form for setting up an isotherm and hands the choices back as plain values. The
 * constructor builds the fields and connects them; setIsotherm has to fill them before the dialog
 * is shown, since until then the spin boxes have only Qt's default range and no unit. After
 * acceptance the caller reads isotherm(), colour() and isOn(). Nothing is applied here, so
 * cancelling leaves nothing to undo.
 */
#include "isothermdialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

IsothermDialog::IsothermDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QCoreApplication::translate("ImageViewer", "Isotherm"));
    m_on = new QCheckBox(QCoreApplication::translate("ImageViewer", "Show the isotherm"), this);
    m_on->setChecked(true);
    m_mode = new QComboBox(this);
    // Each entry carries its mode as item data, which is what the code looks up, so neither the
    // order nor the translated text matters.
    m_mode->addItem(QCoreApplication::translate("ImageViewer", "Above"), ThermalStats::Isotherm::Above);
    m_mode->addItem(QCoreApplication::translate("ImageViewer", "Below"), ThermalStats::Isotherm::Below);
    m_mode->addItem(QCoreApplication::translate("ImageViewer", "Between"), ThermalStats::Isotherm::Between);
    m_first = new QDoubleSpinBox(this);
    m_second = new QDoubleSpinBox(this);
    for (QDoubleSpinBox *box : {m_first, m_second}) {
        // Values are rounded to one decimal when set: 45.26 shows, and is read back, as 45.3.
        box->setDecimals(1);
        box->setSingleStep(0.5);
    }
    m_colourButton = new QPushButton(this);
    connect(m_colourButton, &QPushButton::clicked, this, [this] {
        // A cancelled colour dialog returns an invalid colour, and the earlier one stays.
        const QColor chosen = QColorDialog::getColor(m_colour, this);
        if (chosen.isValid()) {
            m_colour = chosen;
            showColour();
        }
    });
    connect(m_mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &IsothermDialog::updateFields);
    connect(m_on, &QCheckBox::toggled, this, &IsothermDialog::updateFields);

    auto *form = new QFormLayout;
    form->addRow(m_on);
    form->addRow(QCoreApplication::translate("ImageViewer", "Mark temperatures"), m_mode);
    form->addRow(QCoreApplication::translate("ImageViewer", "Threshold"), m_first);
    form->addRow(QCoreApplication::translate("ImageViewer", "and"), m_second);
    form->addRow(QCoreApplication::translate("ImageViewer", "Colour"), m_colourButton);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    showColour();
    updateFields();
}

void IsothermDialog::setIsotherm(const ThermalStats::Isotherm &isotherm, const QColor &colour, bool on,
                                 const QString &unit, double low, double high)
{
    // The thresholds in force always fit: one chosen on a hotter photo, or
    // before the plate's range was narrowed, is shown as it is, not cut to
    // the range and then taken over by OK.
    const double lowest = qMin(qMin(low, high), qMin(isotherm.first, isotherm.second));
    // With a plate range of 20 to 30 and thresholds of 45 and 50, lowest is 20 and highest 50, so
    // the fields accept -80 to 150.
    const double highest = qMax(qMax(low, high), qMax(isotherm.first, isotherm.second));
    for (QDoubleSpinBox *box : {m_first, m_second}) {
        // The range goes in before the values, because a spin box clamps setValue to its current
        // range.
        box->setRange(lowest - 100, highest + 100);
        box->setSuffix(QLatin1Char(' ') + unit);
    }
    m_first->setValue(isotherm.first);
    m_second->setValue(isotherm.second);
    m_mode->setCurrentIndex(m_mode->findData(isotherm.mode));
    if (colour.isValid())
        m_colour = colour;
    m_on->setChecked(on);
    showColour();
    // Called outright, as the signals fire only when a value really changes.
    updateFields();
}

ThermalStats::Isotherm IsothermDialog::isotherm() const
{
    ThermalStats::Isotherm i;
    i.mode = ThermalStats::Isotherm::Mode(m_mode->currentData().toInt());
    // The thresholds are returned as typed, so first may be the larger one.
    i.first = m_first->value();
    i.second = m_second->value();
    return i;
}

bool IsothermDialog::isOn() const
{
    return m_on->isChecked();
}

void IsothermDialog::showColour()
{
    m_colourButton->setText(m_colour.name());
    // The text colour follows the lightness to stay readable: white on a dark blue of lightness
    // 64, black on a grey of 200.
    m_colourButton->setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                                      .arg(m_colour.name(), m_colour.lightness() < 128 ? "white" : "black"));
}

void IsothermDialog::updateFields()
{
    const bool on = m_on->isChecked();
    m_mode->setEnabled(on);
    m_first->setEnabled(on);
    // Above and Below use the first threshold alone.
    m_second->setEnabled(on && m_mode->currentData().toInt() == ThermalStats::Isotherm::Between);
    m_colourButton->setEnabled(on);
}
