#ifndef ISOTHERMDIALOG_H
#define ISOTHERMDIALOG_H

#include <QColor>
#include <QDialog>

#include "thermalstats.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;

// Chooses the isotherm: on or off, above, below or between thresholds in
// the unit shown, and the colour the matching pixels are painted in.
class IsothermDialog : public QDialog
{
    Q_OBJECT

public:
    explicit IsothermDialog(QWidget *parent = nullptr);

    // Thresholds in the unit whose sign is given; low .. high, the plate's
    // range, and the thresholds set the bounds the fields offer.
    void setIsotherm(const ThermalStats::Isotherm &isotherm, const QColor &colour, bool on,
                     const QString &unit, double low, double high);
    ThermalStats::Isotherm isotherm() const;
    QColor colour() const { return m_colour; }
    bool isOn() const;

private:
    void showColour();
    void updateFields();

    QCheckBox *m_on;
    QComboBox *m_mode;
    QDoubleSpinBox *m_first;
    QDoubleSpinBox *m_second;
    QPushButton *m_colourButton;
    QColor m_colour = QColor(0, 255, 255);
};

#endif // ISOTHERMDIALOG_H
