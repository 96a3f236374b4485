#ifndef OBJECTPARAMETERSDIALOG_H
#define OBJECTPARAMETERSDIALOG_H

#include <QDialog>

#include <cmath>

#include "conditions.h"
#include "figures.h"
#include "objectparameters.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

// Asks for object parameters: the emissivity, the reflected temperature in
// the unit shown and, for a whole photo, the ambient temperature (may stay
// empty). OK refuses values out of their limits with a message in the
// dialog, and nothing changes; "Reset" offers the values to fall back on
// (the camera's for a photo, the photo's for a shape). A radiometric
// photo's dialog also offers the atmosphere: object distance, air
// temperature and humidity, and the IR window's (or external optics')
// temperature and transmission, showing the file's values where the
// parameters leave them to the file. The photo's dialog also asks for the
// building's air, its "Conditions": indoor temperature and humidity and
// outdoor temperature, each may stay empty; it shows what follows from them.
// Both offer the materials table: choosing a material fills in ε.
class ObjectParametersDialog : public QDialog
{
    Q_OBJECT

public:
    // withAmbient: the photo's dialog; else a shape's.
    ObjectParametersDialog(bool withAmbient, bool fahrenheit, QWidget *parent = nullptr);

    // ambientC NaN: none.
    void setValues(const ObjectParameters &parameters, double ambientC = std::nan(""));
    void setResetValues(const ObjectParameters &parameters);
    // The photo's conditions shown; none in a shape's dialog.
    void setConditions(const Conditions &conditions);
    // The conditions read when OK was accepted.
    Conditions conditions() const { return m_conditions; }

    // Adds the atmosphere's and the window's fields, with the file's values
    // for parameters that leave them to the file (NaN); call before setValues().
    void offerAtmosphere(double fileDistanceM, double fileAtmosphericC, double fileHumidity,
                         double fileWindowC = 20.0, double fileWindowTransmission = 1.0);

    // The values read when OK was accepted; ambient NaN when left empty.
    ObjectParameters parameters() const { return m_parameters; }
    double ambientC() const { return m_ambientC; }
    // True when the user chose Reset (and OK): the shape follows the photo
    // again, the photo the camera.
    bool isReset() const { return m_reset; }

    // The fields' texts, and what OK does with them; false with the reason
    // shown when a value is refused.
    QLineEdit *emissivityField() const { return m_emissivity; }
    // Its first entry chooses nothing; the others are the table's materials.
    QComboBox *materialField() const { return m_material; }
    // Names the user's materials file when it cannot be used; else empty.
    QString materialNote() const;
    QLineEdit *reflectedField() const { return m_reflected; }
    QLineEdit *ambientField() const { return m_ambient; }
    // Null unless the atmosphere is offered.
    QLineEdit *distanceField() const { return m_distance; }
    QLineEdit *atmosphericField() const { return m_atmospheric; }
    QLineEdit *humidityField() const { return m_humidity; }
    QLineEdit *windowField() const { return m_window; }
    QLineEdit *windowTransmissionField() const { return m_windowTransmission; }
    // Null in a shape's dialog.
    QLineEdit *indoorField() const { return m_indoor; }
    QLineEdit *indoorHumidityField() const { return m_indoorHumidity; }
    QLineEdit *outdoorField() const { return m_outdoor; }
    // The dew point, mould temperature and f_Rsi's state the typed conditions give.
    QString derivedText() const;
    QString message() const;
    bool acceptValues();
    void resetValues();

private:
    QString number(double value, int decimals) const;
    // What a field shows for a parameter of this kind (temperatures in
    // Celsius, shown in the unit): as every table prints it, so a value
    // taken back unchanged is the one shown.
    QString shown(Figures::Parameter kind, double value) const;
    // What an atmosphere field shows for a parameter, the file's value for NaN.
    QString atmosphereText(double value, double fileValue, Figures::Parameter kind) const;
    // The parameter a field's text stands for: unchanged text keeps the
    // value shown, the file's value shown goes back to NaN.
    double atmosphereValue(const QString &text, double read, double shown, double fileValue,
                           Figures::Parameter kind) const;
    // The text a condition's field shows; empty for NaN.
    QString conditionText(double value, bool temperature) const;
    // The conditions the fields hold; false with the reason shown when one is refused.
    bool readConditions(Conditions *read);
    void showDerived();

    bool m_fahrenheit;
    QFormLayout *m_form;
    QComboBox *m_material;
    QLabel *m_materialNote;
    QLineEdit *m_emissivity;
    QLineEdit *m_reflected;
    QLineEdit *m_ambient = nullptr;
    QLineEdit *m_distance = nullptr;
    QLineEdit *m_atmospheric = nullptr;
    QLineEdit *m_humidity = nullptr;
    double m_fileDistanceM = std::nan("");
    double m_fileAtmosphericC = std::nan("");
    double m_fileHumidity = std::nan("");
    QLineEdit *m_window = nullptr;
    QLineEdit *m_windowTransmission = nullptr;
    double m_fileWindowC = std::nan("");
    double m_fileWindowTransmission = std::nan("");
    QLineEdit *m_indoor = nullptr;
    QLineEdit *m_indoorHumidity = nullptr;
    QLineEdit *m_outdoor = nullptr;
    QLabel *m_derived = nullptr;
    QLabel *m_message;
    ObjectParameters m_parameters;
    ObjectParameters m_resetTo;
    double m_ambientC = std::nan("");
    Conditions m_conditions;
    bool m_reset = false;
};

#endif // OBJECTPARAMETERSDIALOG_H
