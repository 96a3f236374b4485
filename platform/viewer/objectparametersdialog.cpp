/*
 * Edits emissivity, temperatures and, where offered, atmosphere and room conditions in text
 * fields, while the numbers behind them stay in Celsius. setValues() and setConditions() fill the
 * fields and keep the exact numbers as a baseline. On OK, acceptValues() checks the fields in turn
 * and stores the result only when all of them pass. A text equal to what its baseline number shows
 * counts as untouched, so rounding on display does not reach the stored value. NaN stands for a
 * value not given; in the atmosphere fields it means that the file's own value is followed.
 */
#include "objectparametersdialog.h"

#include "buildingphysics.h"
#include "materialtable.h"
#include "objectcorrection.h"
#include "thermalpicture.h"
#include "typednumber.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

using TypedNumber::readNumber;

ObjectParametersDialog::ObjectParametersDialog(bool withAmbient, bool fahrenheit, QWidget *parent)
    : QDialog(parent), m_fahrenheit(fahrenheit)
{
    // withAmbient picks between two forms. Without it the ambient and conditions fields are not
    // created, and the methods below test m_ambient and m_indoor before they use them.
    setWindowTitle(withAmbient ? tr("Object Parameters") : tr("Shape Parameters"));
    const QString unit = fahrenheit ? QStringLiteral("℉") : QStringLiteral("℃");
    auto *form = new QFormLayout;
    m_form = form;
    m_emissivity = new QLineEdit(this);
    m_reflected = new QLineEdit(this);
    m_material = new QComboBox(this);
    m_material->addItem(tr("Choose to fill in the emissivity"));
    QString problem;
    const MaterialTable materials = MaterialTable::forUser(&problem);
    for (int i = 0; i < materials.count(); ++i) {
        const MaterialTable::Material &m = materials.at(i);
        // The number travels as item data, so choosing a material does not have to parse it back
        // out of the label.
        m_material->addItem(QStringLiteral("%1 (%2)").arg(m.name, Figures::parameter(Figures::Parameter::Emissivity, m.emissivity)),
                             m.emissivity);
    }
    // activated comes only from a choice by the user, also when the same entry is picked again, so
    // a material can be applied once more after the field was edited. Entry 0 is the prompt and
    // leaves the field alone.
    connect(m_material, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (index > 0)
            m_emissivity->setText(Figures::parameter(Figures::Parameter::Emissivity, m_material->itemData(index).toDouble()));
    });
    m_materialNote = new QLabel(this);
    m_materialNote->setWordWrap(true);
    m_materialNote->setText(problem.isEmpty() ? QString()
                                              : tr("%1 cannot be used; the built-in materials are offered.")
                                                    .arg(QDir::toNativeSeparators(MaterialTable::userPath())));
    m_materialNote->setVisible(!problem.isEmpty());
    form->addRow(tr("Material:"), m_material);
    form->addRow(m_materialNote);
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
    // The dialog closes only when acceptValues() has stored everything; after a refusal it stays
    // open with the message showing.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (acceptValues())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    if (withAmbient) {
        auto *group = new QGroupBox(tr("Conditions"), this);
        auto *air = new QFormLayout(group);
        m_indoor = new QLineEdit(group);
        m_indoorHumidity = new QLineEdit(group);
        m_outdoor = new QLineEdit(group);
        // Connected before m_derived exists, and showDerived() writes to that label without a
        // test, so no text may be set in these fields until the label is created below.
        for (QLineEdit *field : {m_indoor, m_indoorHumidity, m_outdoor}) {
            field->setPlaceholderText(tr("none"));
            connect(field, &QLineEdit::textChanged, this, &ObjectParametersDialog::showDerived);
        }
        air->addRow(tr("Indoor air temperature (%1):").arg(unit), m_indoor);
        air->addRow(tr("Indoor relative humidity (%):"), m_indoorHumidity);
        air->addRow(tr("Outdoor temperature (%1):").arg(unit), m_outdoor);
        m_derived = new QLabel(group);
        m_derived->setWordWrap(true);
        air->addRow(m_derived);
        layout->addWidget(group);
        // The fields are still empty and have sent no change, so the label gets its first state
        // here.
        showDerived();
    }
    layout->addWidget(m_message);
    layout->addWidget(buttons);
}

QString ObjectParametersDialog::materialNote() const
{
    // isHidden() tells whether the label itself was hidden, so the answer is also right before the
    // dialog is on screen.
    return m_materialNote->isHidden() ? QString() : m_materialNote->text();
}

QString ObjectParametersDialog::number(double value, int decimals) const
{
    return QLocale().toString(value, 'f', decimals);
}

// Adds the atmosphere rows once; on a later call the early return drops the new file values too.
// From then on a set m_distance tells the other methods that all five fields exist.
void ObjectParametersDialog::offerAtmosphere(double fileDistanceM, double fileAtmosphericC, double fileHumidity,
                                             double fileWindowC, double fileWindowTransmission)
{
    if (m_distance)
        return;
    const QString unit = m_fahrenheit ? QStringLiteral("℉") : QStringLiteral("℃");
    m_fileDistanceM = fileDistanceM;
    m_fileAtmosphericC = fileAtmosphericC;
    m_fileHumidity = fileHumidity;
    m_fileWindowC = fileWindowC;
    m_fileWindowTransmission = fileWindowTransmission;
    m_distance = new QLineEdit(this);
    m_atmospheric = new QLineEdit(this);
    m_humidity = new QLineEdit(this);
    m_form->addRow(tr("Object distance (m):"), m_distance);
    m_form->addRow(tr("Atmospheric temperature (%1):").arg(unit), m_atmospheric);
    m_form->addRow(tr("Relative humidity (%):"), m_humidity);
    m_window = new QLineEdit(this);
    m_windowTransmission = new QLineEdit(this);
    m_form->addRow(tr("IR window temperature (%1):").arg(unit), m_window);
    m_form->addRow(tr("IR window transmission (0 to 1):"), m_windowTransmission);
    // Fills the new rows from the values already held, so this call may come before or after
    // setValues(). It rewrites the older fields as well, and text typed into them until now is
    // lost.
    setValues(m_parameters, m_ambientC);
}

// The text of a stored number, empty for NaN. Only temperatures are converted: 20 ℃ is formatted
// as 68 when Fahrenheit is shown, while a ratio or distance passes as it is. The tests for
// untouched fields compare with this very text, so a change of format here must apply to filling
// and comparing alike.
QString ObjectParametersDialog::shown(Figures::Parameter kind, double value) const
{
    if (std::isnan(value))
        return QString();
    return Figures::parameter(kind, kind == Figures::Parameter::Temperature ? ThermalPicture::inUnit(value, m_fahrenheit)
                                                                             : value);
}

// With 2 m in the file, a stored NaN shows the text of 2 and a stored 5 shows the text of 5. The
// field itself does not tell a followed value from an equal one of its own; atmosphereValue()
// settles that.
QString ObjectParametersDialog::atmosphereText(double value, double fileValue, Figures::Parameter kind) const
{
    return shown(kind, std::isnan(value) ? fileValue : value);
}

// Turns a field's text back into the number to store, in an order that matters. Text unchanged
// since it was shown gives back the stored value, exact or NaN. Text equal to the file's gives
// NaN, so that the file is followed again. Anything else gives read, converted to Celsius if a
// temperature. With 5 stored and 2 in the file, the text of 5 keeps 5, the text of 2 gives NaN,
// and a typed 3 gives 3.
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
    // These two are the baseline that acceptValues() compares the texts with, so they have to
    // change together with the fields.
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
        m_window->setText(atmosphereText(parameters.windowC, m_fileWindowC, Figures::Parameter::Temperature));
        // A ratio like the emissivity, written with the decimals it has.
        m_windowTransmission->setText(atmosphereText(parameters.windowTransmission, m_fileWindowTransmission,
                                                     Figures::Parameter::Emissivity));
    }
    // Fresh values are not a reset; resetValues() sets the mark again after calling this.
    m_reset = false;
}

QString ObjectParametersDialog::conditionText(double value, bool temperature) const
{
    // As the object parameters are shown: the decimals the value has.
    return shown(temperature ? Figures::Parameter::Temperature : Figures::Parameter::Humidity, value);
}

void ObjectParametersDialog::setConditions(const Conditions &conditions)
{
    // Kept even when the form has no fields for them, so that readConditions() can hand them back
    // unchanged.
    m_conditions = conditions;
    if (!m_indoor)
        return;
    // Each text that changes runs showDerived(), so the derived lines pass through mixtures of old
    // and new values; the last change leaves them right.
    m_indoor->setText(conditionText(conditions.indoorC, true));
    m_indoorHumidity->setText(conditionText(conditions.indoorHumidity, false));
    m_outdoor->setText(conditionText(conditions.outdoorC, true));
}

// Starts from the stored conditions and replaces only those whose text was changed. It stops at
// the first refusal, having shown the message and moved the focus itself; *read may then be partly
// filled and is to be used only when this returns true.
bool ObjectParametersDialog::readConditions(Conditions *read)
{
    using namespace BuildingPhysics;
    *read = m_conditions;
    if (!m_indoor)
        return true;
    // One row per field: the member it fills, its limits and its refusal. The texts are only
    // marked for translation here and are translated where they are shown.
    const struct {
        QLineEdit *field;
        double Conditions::*value;
        bool temperature;
        double low, high;   // °C or percent
        const char *refusal;
    } fields[] = {
        {m_indoor, &Conditions::indoorC, true, MinIndoorC, MaxIndoorC,
         QT_TR_NOOP("The indoor air temperature must be a number from %1 to %2, or empty.")},
        {m_indoorHumidity, &Conditions::indoorHumidity, false, 0.0, MaxHumidity,
         QT_TR_NOOP("The indoor relative humidity must be a number above %1 and at most %2 %, or empty.")},
        {m_outdoor, &Conditions::outdoorC, true, MinOutdoorC, MaxOutdoorC,
         QT_TR_NOOP("The outdoor temperature must be a number from %1 to %2, or empty.")},
    };
    for (const auto &f : fields) {
        const QString text = f.field->text().trimmed();
        // Unchanged text keeps the exact value it shows rounded.
        if (f.field->text() == conditionText(m_conditions.*f.value, f.temperature))
            continue;
        // A field left empty over a stored NaN has already matched above, so this is a value the
        // user has cleared, or a field holding nothing but spaces.
        if (text.isEmpty()) {
            read->*f.value = std::nan("");
            continue;
        }
        // The limits go to the unit shown, so that the comparison and the message both speak of
        // the number the user typed.
        const double low = f.temperature ? ThermalPicture::inUnit(f.low, m_fahrenheit) : f.low;
        const double high = f.temperature ? ThermalPicture::inUnit(f.high, m_fahrenheit) : f.high;
        double v = 0.0;
        // The lower limit belongs to the range for temperatures but not for humidity: 0 % is
        // refused. The limits are compared only once the text has been read as a number.
        const bool inRange = readNumber(text, &v) && v <= high && (f.temperature ? v >= low : v > low);
        if (!inRange) {
            m_message->setText(tr(f.refusal).arg(number(low, 0), number(high, 0)));
            m_message->show();
            f.field->setFocus();
            f.field->selectAll();
            return false;
        }
        read->*f.value = f.temperature ? ThermalPicture::toCelsius(v, m_fahrenheit) : v;
    }
    return true;
}

QString ObjectParametersDialog::derivedText() const
{
    return m_derived ? m_derived->text() : QString();
}

// Works from the texts and not from m_conditions, so the lines follow the typing before anything
// is accepted. A field that cannot be read counts as NaN, just like an empty one.
void ObjectParametersDialog::showDerived()
{
    // What the fields hold now, read quietly: a refusal waits for OK.
    const auto value = [this](QLineEdit *field, bool temperature) {
        double v = 0.0;
        if (!readNumber(field->text(), &v))
            return std::nan("");
        return temperature ? ThermalPicture::toCelsius(v, m_fahrenheit) : v;
    };
    Conditions c;
    c.indoorC = value(m_indoor, true);
    c.indoorHumidity = value(m_indoorHumidity, false);
    c.outdoorC = value(m_outdoor, true);
    const QString unit = m_fahrenheit ? QStringLiteral("℉") : QStringLiteral("℃");
    const auto degrees = [&](double celsius) {
        return number(ThermalPicture::inUnit(celsius, m_fahrenheit), 1) + QLatin1Char(' ') + unit;
    };
    QStringList lines;
    const double dew = BuildingPhysics::dewPointC(c);
    if (!std::isnan(dew))
        lines.append(tr("Dew point: %1 · Mould temperature: %2").arg(degrees(dew), degrees(BuildingPhysics::mouldC(c))));
    if (c.hasIndoor() || c.hasOutdoor()) {
        // An empty reason means that the factor can be given; otherwise the reason takes the place
        // of the line. The limit temperature is worked out in either case but shown only in the
        // first. With 20 ℃ inside and 0 ℃ outside it is 20 times InsulationLimit.
        const QString why = BuildingPhysics::noFactorReason(c);
        // The surface temperature below which f_Rsi falls short of the limit.
        const double limitC = c.outdoorC + BuildingPhysics::InsulationLimit * (c.indoorC - c.outdoorC);
        lines.append(why.isEmpty()
                         ? tr("f_Rsi %1 at a surface of %2").arg(number(BuildingPhysics::InsulationLimit, 2), degrees(limitC))
                         : why);
    }
    m_derived->setText(lines.join(QLatin1Char('\n')));
    // With nothing to tell, the label is hidden and not just left blank.
    m_derived->setVisible(!lines.isEmpty());
}

// Only remembered here: the fields change when the reset button is pressed, and acceptValues()
// compares with these values to see whether a reset still stands.
void ObjectParametersDialog::setResetValues(const ObjectParameters &parameters)
{
    m_resetTo = parameters;
}

// Puts the reset values into the fields and makes them the baseline at once. The stored ambient
// temperature is passed through, so ambient text typed but not yet accepted goes back to it, while
// the conditions are left as typed. The mark has to be set after setValues(), which clears it.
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

// Checks all the fields first and collects the values afterwards. Members are written only past
// the last check, so a refusal leaves the stored values as they were.
bool ObjectParametersDialog::acceptValues()
{
    // Returns false so that each check can show its message, select the field at fault and leave
    // in one statement.
    auto refuse = [this](const QString &why, QLineEdit *field) {
        m_message->setText(why);
        m_message->show();
        field->setFocus();
        field->selectAll();
        return false;
    };
    ObjectParameters read = m_parameters;
    double e = 0.0;
    // Emissivity and reflected temperature are checked even when untouched, unlike the atmosphere
    // fields below. Both limits are allowed values.
    if (!readNumber(m_emissivity->text(), &e) || e < ObjectCorrection::MinEmissivity
        || e > ObjectCorrection::MaxEmissivity)
        return refuse(tr("The emissivity must be a number from 0.01 to 1.00."), m_emissivity);
    double r = 0.0;
    // The ambient temperature below shares these limits.
    const double low = ThermalPicture::inUnit(ObjectCorrection::MinReflectedC, m_fahrenheit);
    const double high = ThermalPicture::inUnit(ObjectCorrection::MaxReflectedC, m_fahrenheit);
    if (!readNumber(m_reflected->text(), &r) || r < low || r > high)
        return refuse(tr("The reflected temperature must be a number from %1 to %2.")
                          .arg(number(low, 0), number(high, 0)), m_reflected);
    // Stays NaN, meaning none, when the field is missing or blank.
    double ambient = std::nan("");
    if (m_ambient && !m_ambient->text().trimmed().isEmpty()) {
        if (!readNumber(m_ambient->text(), &ambient) || ambient < low || ambient > high)
            return refuse(tr("The ambient temperature must be a number from %1 to %2, or empty.")
                              .arg(number(low, 0), number(high, 0)), m_ambient);
        ambient = ThermalPicture::toCelsius(ambient, m_fahrenheit);
    }
    // Read into a local, because a refusal halfway through leaves it partly filled; the message is
    // then already on show.
    Conditions conditions;
    if (!readConditions(&conditions))
        return false;
    // A field left as shown is not parsed and leaves its number here at 0. That does no harm:
    // atmosphereValue() makes the same comparison first and returns the stored value instead.
    double distance = 0.0, air = 0.0, humidity = 0.0, windowC = 0.0, transmission = 0.0;
    // A value left as shown passes: a file may hold conditions beyond what
    // the user may type, and must not stop other changes.
    const auto kept = [this](QLineEdit *field, double value, double fileValue, Figures::Parameter kind) {
        return field->text() == atmosphereText(value, fileValue, kind);
    };
    if (m_distance) {
        // kept() comes first, so text left as shown skips both the reading and the range. A
        // distance in the file above MaxDistanceM therefore passes while it stands untouched, but
        // a new one that large is refused.
        if (!kept(m_distance, m_parameters.distanceM, m_fileDistanceM, Figures::Parameter::Distance)
            && (!readNumber(m_distance->text(), &distance) || distance < ObjectCorrection::MinDistanceM
                || distance > ObjectCorrection::MaxDistanceM))
            return refuse(tr("The object distance must be a number from %1 to %2 m.")
                              .arg(number(ObjectCorrection::MinDistanceM, 0), number(ObjectCorrection::MaxDistanceM, 0)),
                          m_distance);
        // Converted to the unit shown, as the typed number is compared before it goes back to
        // Celsius.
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
        const double windowLow = ThermalPicture::inUnit(ObjectCorrection::MinWindowC, m_fahrenheit);
        const double windowHigh = ThermalPicture::inUnit(ObjectCorrection::MaxWindowC, m_fahrenheit);
        if (!kept(m_window, m_parameters.windowC, m_fileWindowC, Figures::Parameter::Temperature)
            && (!readNumber(m_window->text(), &windowC) || windowC < windowLow || windowC > windowHigh))
            return refuse(tr("The IR window temperature must be a number from %1 to %2.")
                              .arg(number(windowLow, 0), number(windowHigh, 0)), m_window);
        // Zero is refused here, while the lower limits of the other atmosphere fields are allowed
        // values. Written as a negated comparison, the test turns away NaN too.
        if (!kept(m_windowTransmission, m_parameters.windowTransmission, m_fileWindowTransmission,
                  Figures::Parameter::Emissivity)
            && (!readNumber(m_windowTransmission->text(), &transmission) || !(transmission > 0.0)
                || transmission > ObjectCorrection::MaxWindowTransmission))
            return refuse(tr("The IR window transmission must be a number above 0 and at most 1."),
                          m_windowTransmission);
    }
    // What was shown, taken back unchanged, keeps its exact value: a field
    // shows a value converted to the other unit to three decimals only.
    if (m_emissivity->text() != shown(Figures::Parameter::Emissivity, m_parameters.emissivity))
        read.emissivity = e;
    // Without this test 21.2345 ℃, shown as 70.222 in Fahrenheit, would come back as 21.2344 on a
    // plain OK.
    if (m_reflected->text() != shown(Figures::Parameter::Temperature, m_parameters.reflectedC))
        read.reflectedC = ThermalPicture::toCelsius(r, m_fahrenheit);
    // Has to run before m_parameters is replaced below, since the old values decide which texts
    // count as untouched.
    if (m_distance) {
        read.distanceM = atmosphereValue(m_distance->text(), distance, m_parameters.distanceM, m_fileDistanceM,
                                         Figures::Parameter::Distance);
        read.atmosphericC = atmosphereValue(m_atmospheric->text(), air, m_parameters.atmosphericC,
                                            m_fileAtmosphericC, Figures::Parameter::Temperature);
        read.humidity = atmosphereValue(m_humidity->text(), humidity, m_parameters.humidity, m_fileHumidity,
                                        Figures::Parameter::Humidity);
        read.windowC = atmosphereValue(m_window->text(), windowC, m_parameters.windowC, m_fileWindowC,
                                       Figures::Parameter::Temperature);
        read.windowTransmission = atmosphereValue(m_windowTransmission->text(), transmission,
                                                  m_parameters.windowTransmission, m_fileWindowTransmission,
                                                  Figures::Parameter::Emissivity);
    }
    // When there was no ambient temperature and none is given, nothing changes, even if the field
    // holds spaces. Clearing a stored one brings NaN through here and removes it.
    if (m_ambient && !(std::isnan(m_ambientC) && std::isnan(ambient))
        && m_ambient->text() != shown(Figures::Parameter::Temperature, m_ambientC))
        m_ambientC = ambient;
    m_parameters = read;
    m_conditions = conditions;
    // The mark outlives OK only if the values accepted equal the reset ones. Ambient temperature
    // and conditions are not compared, so a change to them alone leaves it standing.
    if (m_reset && m_parameters != m_resetTo)
        m_reset = false;   // changed again after the reset
    m_message->hide();
    return true;
}
