#include "objectparametersdialog.h"

#include "objectcorrection.h"
#include "thermalpicture.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A number as typed, in the user's locale or with a full stop.
bool readNumber(const QString &text, double *value)
{
    bool ok = false;
    const QString t = text.trimmed();
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

} // namespace

ObjectParametersDialog::ObjectParametersDialog(bool withAmbient, bool fahrenheit, QWidget *parent)
    : QDialog(parent), m_fahrenheit(fahrenheit)
{
    setWindowTitle(withAmbient ? tr("Object Parameters") : tr("Shape Parameters"));
    const QString unit = fahrenheit ? QStringLiteral("℉") : QStringLiteral("℃");
    auto *form = new QFormLayout;
    m_form = form;
    m_emissivity = new QLineEdit(this);
    m_reflected = new QLineEdit(this);
    form->addRow(tr("Emissivity (0.01 to 1.00):"), m_emissivity);
    form->addRow(tr("Reflected temperature (%1):").arg(unit), m_reflected);
    if (withAmbient) {
        m_ambient = new QLineEdit(this);
        m_ambient->setPlaceholderText(tr("none"));
        form->addRow(tr("Ambient temperature (%1):").arg(unit), m_ambient);
    }
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #b00020"));
    m_message->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *reset = buttons->addButton(withAmbient ? tr("Reset to the Photo's Values")
                                                        : tr("Follow the Photo's Values"),
                                            QDialogButtonBox::ResetRole);
    connect(reset, &QPushButton::clicked, this, &ObjectParametersDialog::resetValues);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (acceptValues())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_message);
    layout->addWidget(buttons);
}

QString ObjectParametersDialog::number(double value, int decimals) const
{
    return QLocale().toString(value, 'f', decimals);
}

void ObjectParametersDialog::offerAtmosphere(double fileDistanceM, double fileAtmosphericC, double fileHumidity)
{
    if (m_distance)
        return;
    const QString unit = m_fahrenheit ? QStringLiteral("℉") : QStringLiteral("℃");
    m_fileDistanceM = fileDistanceM;
    m_fileAtmosphericC = fileAtmosphericC;
    m_fileHumidity = fileHumidity;
    m_distance = new QLineEdit(this);
    m_atmospheric = new QLineEdit(this);
    m_humidity = new QLineEdit(this);
    m_form->addRow(tr("Object distance (m):"), m_distance);
    m_form->addRow(tr("Atmospheric temperature (%1):").arg(unit), m_atmospheric);
    m_form->addRow(tr("Relative humidity (%):"), m_humidity);
    setValues(m_parameters, m_ambientC);
}

QString ObjectParametersDialog::shown(Figures::Parameter kind, double value) const
{
    if (std::isnan(value))
        return QString();
    return Figures::parameter(kind, kind == Figures::Parameter::Temperature ? ThermalPicture::inUnit(value, m_fahrenheit)
                                                                             : value);
}

QString ObjectParametersDialog::atmosphereText(double value, double fileValue, Figures::Parameter kind) const
{
    return shown(kind, std::isnan(value) ? fileValue : value);
}

double ObjectParametersDialog::atmosphereValue(const QString &text, double read, double shown, double fileValue,
                                               Figures::Parameter kind) const
{
    if (text == atmosphereText(shown, fileValue, kind))
        return shown;
    if (text == atmosphereText(std::nan(""), fileValue, kind))
        return std::nan("");
    return kind == Figures::Parameter::Temperature ? ThermalPicture::toCelsius(read, m_fahrenheit) : read;
}

void ObjectParametersDialog::setValues(const ObjectParameters &parameters, double ambientC)
{
    m_parameters = parameters;
    m_ambientC = ambientC;
    m_emissivity->setText(shown(Figures::Parameter::Emissivity, parameters.emissivity));
    m_reflected->setText(shown(Figures::Parameter::Temperature, parameters.reflectedC));
    if (m_ambient)
        m_ambient->setText(shown(Figures::Parameter::Temperature, ambientC));
    if (m_distance) {
        m_distance->setText(atmosphereText(parameters.distanceM, m_fileDistanceM, Figures::Parameter::Distance));
        m_atmospheric->setText(atmosphereText(parameters.atmosphericC, m_fileAtmosphericC,
                                              Figures::Parameter::Temperature));
        m_humidity->setText(atmosphereText(parameters.humidity, m_fileHumidity, Figures::Parameter::Humidity));
    }
    m_reset = false;
}

void ObjectParametersDialog::setResetValues(const ObjectParameters &parameters)
{
    m_resetTo = parameters;
}

void ObjectParametersDialog::resetValues()
{
    const double ambient = m_ambientC;
    setValues(m_resetTo, ambient);
    m_reset = true;
    m_message->hide();
}

QString ObjectParametersDialog::message() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

bool ObjectParametersDialog::acceptValues()
{
    auto refuse = [this](const QString &why, QLineEdit *field) {
        m_message->setText(why);
        m_message->show();
        field->setFocus();
        field->selectAll();
        return false;
    };
    ObjectParameters read = m_parameters;
    double e = 0.0;
    if (!readNumber(m_emissivity->text(), &e) || e < ObjectCorrection::MinEmissivity
        || e > ObjectCorrection::MaxEmissivity)
        return refuse(tr("The emissivity must be a number from 0.01 to 1.00."), m_emissivity);
    double r = 0.0;
    const double low = ThermalPicture::inUnit(ObjectCorrection::MinReflectedC, m_fahrenheit);
    const double high = ThermalPicture::inUnit(ObjectCorrection::MaxReflectedC, m_fahrenheit);
    if (!readNumber(m_reflected->text(), &r) || r < low || r > high)
        return refuse(tr("The reflected temperature must be a number from %1 to %2.")
                          .arg(number(low, 0), number(high, 0)), m_reflected);
    double ambient = std::nan("");
    if (m_ambient && !m_ambient->text().trimmed().isEmpty()) {
        if (!readNumber(m_ambient->text(), &ambient) || ambient < low || ambient > high)
            return refuse(tr("The ambient temperature must be a number from %1 to %2, or empty.")
                              .arg(number(low, 0), number(high, 0)), m_ambient);
        ambient = ThermalPicture::toCelsius(ambient, m_fahrenheit);
    }
    double distance = 0.0, air = 0.0, humidity = 0.0;
    // A value left as shown passes: a file may hold conditions beyond what
    // the user may type, and must not stop other changes.
    const auto kept = [this](QLineEdit *field, double value, double fileValue, Figures::Parameter kind) {
        return field->text() == atmosphereText(value, fileValue, kind);
    };
    if (m_distance) {
        if (!kept(m_distance, m_parameters.distanceM, m_fileDistanceM, Figures::Parameter::Distance)
            && (!readNumber(m_distance->text(), &distance) || distance < ObjectCorrection::MinDistanceM
                || distance > ObjectCorrection::MaxDistanceM))
            return refuse(tr("The object distance must be a number from %1 to %2 m.")
                              .arg(number(ObjectCorrection::MinDistanceM, 0), number(ObjectCorrection::MaxDistanceM, 0)),
                          m_distance);
        const double airLow = ThermalPicture::inUnit(ObjectCorrection::MinAtmosphericC, m_fahrenheit);
        const double airHigh = ThermalPicture::inUnit(ObjectCorrection::MaxAtmosphericC, m_fahrenheit);
        if (!kept(m_atmospheric, m_parameters.atmosphericC, m_fileAtmosphericC, Figures::Parameter::Temperature)
            && (!readNumber(m_atmospheric->text(), &air) || air < airLow || air > airHigh))
            return refuse(tr("The atmospheric temperature must be a number from %1 to %2.")
                              .arg(number(airLow, 0), number(airHigh, 0)), m_atmospheric);
        if (!kept(m_humidity, m_parameters.humidity, m_fileHumidity, Figures::Parameter::Humidity)
            && (!readNumber(m_humidity->text(), &humidity) || humidity < ObjectCorrection::MinHumidity
                || humidity > ObjectCorrection::MaxHumidity))
            return refuse(tr("The relative humidity must be a number from %1 to %2 %.")
                              .arg(number(ObjectCorrection::MinHumidity, 0), number(ObjectCorrection::MaxHumidity, 0)),
                          m_humidity);
    }
    // What was shown, taken back unchanged, keeps its exact value: a field
    // shows a value converted to the other unit to three decimals only.
    if (m_emissivity->text() != shown(Figures::Parameter::Emissivity, m_parameters.emissivity))
        read.emissivity = e;
    if (m_reflected->text() != shown(Figures::Parameter::Temperature, m_parameters.reflectedC))
        read.reflectedC = ThermalPicture::toCelsius(r, m_fahrenheit);
    if (m_distance) {
        read.distanceM = atmosphereValue(m_distance->text(), distance, m_parameters.distanceM, m_fileDistanceM,
                                         Figures::Parameter::Distance);
        read.atmosphericC = atmosphereValue(m_atmospheric->text(), air, m_parameters.atmosphericC,
                                            m_fileAtmosphericC, Figures::Parameter::Temperature);
        read.humidity = atmosphereValue(m_humidity->text(), humidity, m_parameters.humidity, m_fileHumidity,
                                        Figures::Parameter::Humidity);
    }
    if (m_ambient && !(std::isnan(m_ambientC) && std::isnan(ambient))
        && m_ambient->text() != shown(Figures::Parameter::Temperature, m_ambientC))
        m_ambientC = ambient;
    m_parameters = read;
    if (m_reset && m_parameters != m_resetTo)
        m_reset = false;   // changed again after the reset
    m_message->hide();
    return true;
}
