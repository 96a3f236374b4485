/*
 * Asks for the details of an inspection report on three tabbed pages and writes the report for the
 * photos given. The constructor builds the fields and fills them from a JSON file in the user's
 * configuration, which saveDetails() writes. OK runs readDetails(), which checks the typed
 * conditions and loads the logo and signature picture; the first refused value keeps the dialog
 * open with its field in focus. writeReport() reads the fields again, gathers the photos with
 * their kept shapes, builds an entry for each and writes the report. Photos are held with their
 * object, so that photosKept() can tell when one has gone while events ran.
 */
#include "surveyreportdialog.h"

#include "atomicwrite.h"
#include "buildingphysics.h"
#include "camerashapes.h"
#include "figures.h"
#include "findings.h"
#include "iimagefile.h"
#include "imagefiledata.h"
#include "picturespan.h"
#include "reportdate.h"
#include "shapestore.h"
#include "thermalpicture.h"
#include "typednumber.h"
#include "outputcheck.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTranslator>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Paired by index with the fields arrays of loadDetails() and saveDetails(): a key added here
// needs its field at the same place in both, and their loop counts of 6 raised.
const char *const DetailKeys[] = {"company", "inspector", "customer", "site", "job", "logo"};
// Kept as a details file for the command line keeps them.
const char *const ConditionKeys[] = {"wind", "sun", "weather", "pressure"};
// Paired by index with the signer arrays in the same way. The signature date has no key: it is not
// kept and starts at the current day whenever the dialog is made.
const char *const SignatureKeys[] = {"name", "qualification", "place", "picture"};

using TypedNumber::readNumber;

// The report's own texts as written, whatever language the program shows.
class SourceTexts : public QTranslator
{
public:
    // A QTranslator with no catalogue loaded calls itself empty, which installTranslator() does
    // not count as a success; this one has answers without a catalogue.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        const QByteArray c(context);
        // Qt asks the translator installed last first and takes the first answer that is not null,
        // so for these contexts the source text hides the program's own translation.
        if (c == "SurveyReport" || c == "SelModel" || c == "Widget" || c == "FindingCriteria")
            return QString::fromUtf8(sourceText);
        // A null string passes the question on to the translators installed earlier, so texts of
        // other contexts stay in the program's language.
        return QString();
    }
};

// The program's German catalogue, beside the program or where it is installed.
bool loadGerman(QTranslator &translator)
{
    const QString app = QCoreApplication::applicationDirPath();
    // The first folder with a catalogue that loads wins. When none has one, false leaves
    // writeReport() with the source texts.
    for (const QString &dir : {app, app + QStringLiteral("/../lib/pyrelle"), app + QStringLiteral("/..")}) {
        if (translator.load(QStringLiteral("GER.qm"), dir))
            return true;
    }
    return false;
}

// Installed for as long as the report is written.
class ScopedTranslator
{
public:
    // The pointer is not owned: the translator has to outlive this object. Removal in the
    // destructor covers the early returns of writeReport() as well.
    explicit ScopedTranslator(QTranslator *t) : m_t(t) { QCoreApplication::installTranslator(m_t); }
    ~ScopedTranslator() { QCoreApplication::removeTranslator(m_t); }
    // A copy would remove the translator at its own end, while the first object still counts on
    // it.
    ScopedTranslator(const ScopedTranslator &) = delete;
    ScopedTranslator &operator=(const ScopedTranslator &) = delete;

private:
    QTranslator *m_t;
};

} // namespace

// current may be null: then the temperatures are in °C and photosKept() looks at the listed photos
// alone. The kept photo given here stands for the one on show, ahead of what the store holds for
// it.
SurveyReportDialog::SurveyReportDialog(const QList<IImageFile *> &photos, IImageFile *current,
                                               const KeptPhoto &kept, const FindingCriteria &criteria,
                                               QWidget *parent)
    : QDialog(parent), m_current(current), m_currentObject(current ? current->object() : nullptr),
      m_kept(kept), m_criteria(criteria)
{
    // Null photos are passed over. The object is stored beside the interface pointer because the
    // interface pointer alone cannot show that the photo has been deleted.
    for (IImageFile *photo : photos) {
        if (photo)
            m_photos.append({photo, photo->object()});
    }
    setWindowTitle(tr("Inspection Report"));
    // Three pages: all of it one under the other is taller than a laptop's
    // screen, and OK would be out of reach. Made first, so that the tab bar
    // leads the focus chain and each page's fields follow in their order.
    m_pages = new QTabWidget(this);
    auto *reportPage = new QWidget(m_pages);
    auto *conditionsPage = new QWidget(m_pages);
    auto *signaturePage = new QWidget(m_pages);
    allPhotos = new QRadioButton(tr("All photos of the folder (%n)", nullptr, photos.size()), reportPage);
    photosWithShapes = new QRadioButton(tr("Only photos with shapes or notes"), reportPage);
    allPhotos->setChecked(true);
    company = new QLineEdit(reportPage);
    inspector = new QLineEdit(reportPage);
    customer = new QLineEdit(reportPage);
    site = new QLineEdit(reportPage);
    job = new QLineEdit(reportPage);
    logo = new QLineEdit(reportPage);
    auto *browse = new QPushButton(tr("Choose…"), reportPage);
    connect(browse, &QPushButton::clicked, this, &SurveyReportDialog::chooseLogo);
    auto *logoRow = new QHBoxLayout;
    logoRow->addWidget(logo);
    logoRow->addWidget(browse);
    language = new QComboBox(reportPage);
    language->addItems({tr("English"), tr("German")});
    // Index 1 is what writeReport() reads as German; the order of the two items is part of that
    // agreement.
    if (QLocale().language() == QLocale::German)
        language->setCurrentIndex(1);
    span = new QComboBox(reportPage);
    // writeReport() goes by these positions: 0 gives each photo its own range, 1 one range for
    // all, and 2 takes the text of spanRange, which is enabled for that choice alone.
    span->addItems({tr("Each photo its own range"), tr("One range for all photos"), tr("This range:")});
    spanRange = new QLineEdit(reportPage);
    spanRange->setPlaceholderText(tr("low:high"));
    spanRange->setEnabled(false);
    connect(span, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { spanRange->setEnabled(index == 2); });
    auto *spanRow = new QHBoxLayout;
    spanRow->addWidget(span);
    spanRow->addWidget(spanRange);
    auto *form = new QFormLayout(reportPage);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(tr("Photos:"), allPhotos);
    form->addRow(QString(), photosWithShapes);
    form->addRow(tr("Company:"), company);
    form->addRow(tr("Inspector:"), inspector);
    form->addRow(tr("Customer:"), customer);
    form->addRow(tr("Site:"), site);
    form->addRow(tr("Job number:"), job);
    form->addRow(tr("Logo:"), logoRow);
    form->addRow(tr("Language:"), language);
    form->addRow(tr("Picture range:"), spanRow);

    // The unit of the photo on show decides how the temperature fields are labelled, filled and
    // read back. It has to be known before loadDetails() runs, which turns the remembered °C
    // values into text with it.
    m_fahrenheit = current && current->unit() == 1;
    const QString unit = m_fahrenheit ? QStringLiteral("℉") : QStringLiteral("℃");
    auto *conditionsForm = new QFormLayout(conditionsPage);
    conditionsForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    indoor = new QLineEdit(conditionsPage);
    indoorHumidity = new QLineEdit(conditionsPage);
    outdoor = new QLineEdit(conditionsPage);
    outdoorHumidity = new QLineEdit(conditionsPage);
    wind = new QLineEdit(conditionsPage);
    sun = new QLineEdit(conditionsPage);
    weather = new QLineEdit(conditionsPage);
    pressure = new QLineEdit(conditionsPage);
    for (QLineEdit *field : {indoor, indoorHumidity, outdoor, outdoorHumidity})
        field->setPlaceholderText(tr("none"));
    conditionsForm->addRow(tr("Indoor air temperature (%1):").arg(unit), indoor);
    conditionsForm->addRow(tr("Indoor relative humidity (%):"), indoorHumidity);
    conditionsForm->addRow(tr("Outdoor temperature (%1):").arg(unit), outdoor);
    conditionsForm->addRow(tr("Outdoor relative humidity (%):"), outdoorHumidity);
    conditionsForm->addRow(tr("Wind:"), wind);
    conditionsForm->addRow(tr("Sun in the last 12 hours:"), sun);
    conditionsForm->addRow(tr("Weather in the 24 hours before:"), weather);
    conditionsForm->addRow(tr("Pressure difference across the envelope:"), pressure);

    auto *signatureForm = new QFormLayout(signaturePage);
    signatureForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    signatureName = new QLineEdit(signaturePage);
    qualification = new QLineEdit(signaturePage);
    place = new QLineEdit(signaturePage);
    signatureDate = new QDateEdit(QDate::currentDate(), signaturePage);
    signatureDate->setCalendarPopup(true);
    signatureDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    signaturePicture = new QLineEdit(signaturePage);
    auto *pictureBrowse = new QPushButton(tr("Choose…"), signaturePage);
    connect(pictureBrowse, &QPushButton::clicked, this,
            [this] { choosePicture(signaturePicture, tr("Signature Picture")); });
    auto *pictureRow = new QHBoxLayout;
    pictureRow->addWidget(signaturePicture);
    pictureRow->addWidget(pictureBrowse);
    signatureForm->addRow(tr("Name:"), signatureName);
    signatureForm->addRow(tr("Qualification or certificate:"), qualification);
    signatureForm->addRow(tr("Place:"), place);
    signatureForm->addRow(tr("Date:"), signatureDate);
    signatureForm->addRow(tr("Signature picture:"), pictureRow);

    m_pages->addTab(reportPage, tr("Report"));
    m_pages->addTab(conditionsPage, tr("Conditions"));
    m_pages->addTab(signaturePage, tr("Signature"));
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #b00020"));
    m_message->hide();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SurveyReportDialog::acceptDetails);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The message and the buttons stay in sight whichever page is shown.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(m_message);
    layout->addWidget(buttons);
    // Last, since it sets texts in fields of all three pages and needs them all to exist.
    loadDetails();
}

QString SurveyReportDialog::detailsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/pyrelle/report-details.json");
}

void SurveyReportDialog::loadDetails()
{
    QFile file(detailsPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // At most 64 KiB are read. Text that does not parse gives an empty object, which the lines
    // below treat like a file with no keys: the fields come out empty and no error is raised.
    const QJsonObject o = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    QLineEdit *const fields[] = {company, inspector, customer, site, job, logo};
    for (int i = 0; i < 6; ++i)
        fields[i]->setText(o.value(QLatin1String(DetailKeys[i])).toString());
    // Numbers out of their limits are not shown: the field stays empty.
    const auto number = [&o](const char *key, bool (*valid)(double)) {
        // NaN stands for "not given" throughout the conditions. A missing key, a value that is no
        // number and a number outside its limits all end as NaN, which conditionText() shows as an
        // empty field.
        const QJsonValue v = o.value(QLatin1String(key));
        return v.isDouble() && valid(v.toDouble()) ? v.toDouble() : std::nan("");
    };
    // The exact values are remembered in °C and percent beside the text in the fields, because
    // readConditions() needs them to tell an untouched field from an edited one.
    m_keptConditions.indoorC = number("indoor", BuildingPhysics::validIndoor);
    m_keptConditions.indoorHumidity = number("indoorHumidity", BuildingPhysics::validHumidity);
    m_keptConditions.outdoorC = number("outdoor", BuildingPhysics::validOutdoor);
    m_keptOutdoorHumidity = number("outdoorHumidity", BuildingPhysics::validHumidity);
    indoor->setText(conditionText(m_keptConditions.indoorC, true));
    indoorHumidity->setText(conditionText(m_keptConditions.indoorHumidity, false));
    outdoor->setText(conditionText(m_keptConditions.outdoorC, true));
    outdoorHumidity->setText(conditionText(m_keptOutdoorHumidity, false));
    const QJsonObject conditions = o.value(QStringLiteral("conditions")).toObject();
    QLineEdit *const texts[] = {wind, sun, weather, pressure};
    for (int i = 0; i < 4; ++i)
        texts[i]->setText(conditions.value(QLatin1String(ConditionKeys[i])).toString());
    const QJsonObject signature = o.value(QStringLiteral("signature")).toObject();
    QLineEdit *const signer[] = {signatureName, qualification, place, signaturePicture};
    for (int i = 0; i < 4; ++i)
        signer[i]->setText(signature.value(QLatin1String(SignatureKeys[i])).toString());
}

bool SurveyReportDialog::saveDetails() const
{
    QJsonObject o;
    const QLineEdit *const fields[] = {company, inspector, customer, site, job, logo};
    for (int i = 0; i < 6; ++i)
        o.insert(QLatin1String(DetailKeys[i]), fields[i]->text());
    Conditions c;
    double outdoorRh = std::nan("");
    QString ignored;
    // Values refused by OK are not kept; the others are.
    if (readConditions(&c, &outdoorRh, &ignored, nullptr)) {
        const struct { const char *key; double value; } numbers[] = {
            {"indoor", c.indoorC}, {"indoorHumidity", c.indoorHumidity}, {"outdoor", c.outdoorC},
            {"outdoorHumidity", outdoorRh}};
        for (const auto &n : numbers) {
            // JSON has no NaN, so a value not given is left out; loadDetails() turns the missing
            // key back into NaN.
            if (!std::isnan(n.value))
                o.insert(QLatin1String(n.key), n.value);
        }
    }
    QJsonObject conditions;
    const QLineEdit *const texts[] = {wind, sun, weather, pressure};
    for (int i = 0; i < 4; ++i)
        conditions.insert(QLatin1String(ConditionKeys[i]), texts[i]->text());
    o.insert(QStringLiteral("conditions"), conditions);
    QJsonObject signature;
    const QLineEdit *const signer[] = {signatureName, qualification, place, signaturePicture};
    for (int i = 0; i < 4; ++i)
        signature.insert(QLatin1String(SignatureKeys[i]), signer[i]->text());
    o.insert(QStringLiteral("signature"), signature);
    const QString path = detailsPath();
    // The folder may not exist yet on first use; mkpath() also succeeds when it is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return AtomicWrite::writeFile(path, QJsonDocument(o).toJson());
}

// Takes temperatures in °C whatever unit is shown. The result is both the text put into the field
// and the one readConditions() compares with, so both have to come from here: a second way of
// formatting would make untouched fields look edited.
QString SurveyReportDialog::conditionText(double value, bool temperature) const
{
    if (std::isnan(value))
        return QString();
    return temperature ? Figures::parameter(Figures::Parameter::Temperature, ThermalPicture::inUnit(value, m_fahrenheit))
                       : Figures::parameter(Figures::Parameter::Humidity, value);
}

// Goes through the four number fields in order and stops at the first one refused. By then the
// earlier values are already written and the later ones are not, so a caller has to drop the
// results when this returns false. On success a value is either NaN or in °C or percent. refused
// may be null when the field is of no interest.
bool SurveyReportDialog::readConditions(Conditions *conditions, double *outdoorHumidityValue, QString *error,
                                        QWidget **refused) const
{
    using namespace BuildingPhysics;
    // One row a field: where its value goes, what it was filled with, and its limits. The
    // temperature flag chooses the unit conversion and also how the lower limit counts.
    const struct {
        QLineEdit *field;
        double *value;
        double kept;
        bool temperature;
        double low, high;   // °C or percent
        const char *refusal;
    } fields[] = {
        {indoor, &conditions->indoorC, m_keptConditions.indoorC, true, MinIndoorC, MaxIndoorC,
         QT_TR_NOOP("The indoor air temperature must be a number from %1 to %2, or empty.")},
        {indoorHumidity, &conditions->indoorHumidity, m_keptConditions.indoorHumidity, false, 0.0, MaxHumidity,
         QT_TR_NOOP("The indoor relative humidity must be a number above %1 and at most %2 %, or empty.")},
        {outdoor, &conditions->outdoorC, m_keptConditions.outdoorC, true, MinOutdoorC, MaxOutdoorC,
         QT_TR_NOOP("The outdoor temperature must be a number from %1 to %2, or empty.")},
        {outdoorHumidity, outdoorHumidityValue, m_keptOutdoorHumidity, false, 0.0, MaxHumidity,
         QT_TR_NOOP("The outdoor relative humidity must be a number above %1 and at most %2 %, or empty.")},
    };
    for (const auto &f : fields) {
        const QString text = f.field->text().trimmed();
        *f.value = std::nan("");
        // The value has already been set to NaN, so an empty field means "not given" and is not an
        // error.
        if (text.isEmpty())
            continue;
        // Left as shown, a remembered value is kept exactly, not as rounded.
        if (f.field->text() == conditionText(f.kept, f.temperature)) {
            *f.value = f.kept;
            // The limits need no test here, as loadDetails() let none but valid numbers into the
            // remembered values. If 21.37 were shown as 21.4, an untouched field would still give
            // 21.37, and saving again and again would not shift it.
            continue;
        }
        // The limits are brought into the unit of the field, not the typed number into °C, so that
        // the refusal names them in the unit the user types. A lower limit of 0 °C would read 32
        // in a Fahrenheit dialog.
        const double low = f.temperature ? ThermalPicture::inUnit(f.low, m_fahrenheit) : f.low;
        const double high = f.temperature ? ThermalPicture::inUnit(f.high, m_fahrenheit) : f.high;
        double v = 0.0;
        // The upper limit itself is accepted for both kinds. The lower one is accepted for a
        // temperature but not for a humidity, whose low is 0: 0 % is refused, 0.5 % passes.
        if (!readNumber(text, &v) || v > high || (f.temperature ? v < low : v <= low)) {
            *error = tr(f.refusal).arg(QLocale().toString(low, 'f', 0), QLocale().toString(high, 'f', 0));
            if (refused)
                *refused = f.field;
            return false;
        }
        *f.value = f.temperature ? ThermalPicture::toCelsius(v, m_fahrenheit) : v;
    }
    return true;
}

// The same reading and checks as OK, for callers that have no use for the refused field.
bool SurveyReportDialog::jobDetails(SurveyReport::JobDetails *details, QString *error) const
{
    return readDetails(details, error, nullptr);
}

// Collects everything in a local copy and hands it over at the end, so that a refusal leaves
// *details untouched. On false *error holds the text for the user, and *refused, when asked for,
// the field it is about.
bool SurveyReportDialog::readDetails(SurveyReport::JobDetails *details, QString *error, QWidget **refused) const
{
    SurveyReport::JobDetails d;
    d.company = company->text();
    d.inspector = inspector->text();
    d.customer = customer->text();
    d.site = site->text();
    d.job = job->text();
    // A blank path means no logo. The picture is loaded here, not merely noted, so that a wrong
    // path is refused at OK and not halfway through the report.
    if (!logo->text().trimmed().isEmpty()) {
        QString why;
        if (!d.loadLogo(logo->text().trimmed(), &why)) {
            *error = tr("The logo %1 cannot be read: %2").arg(logo->text().trimmed(), why);
            if (refused)
                *refused = logo;
            return false;
        }
    }
    // Error and refused field come from readConditions() as they are. The numbers go straight into
    // d, which is dropped on failure, so half-filled conditions do not get out.
    if (!readConditions(&d.conditions, &d.outdoorHumidity, error, refused))
        return false;
    d.wind = wind->text().trimmed();
    d.sun = sun->text().trimmed();
    d.weather = weather->text().trimmed();
    d.pressure = pressure->text().trimmed();
    d.signature.name = signatureName->text().trimmed();
    d.signature.qualification = qualification->text().trimmed();
    d.signature.place = place->text().trimmed();
    d.signature.date = signatureDate->date();
    const QString picture = signaturePicture->text().trimmed();
    // As with the logo, blank means none, and a picture that cannot be read refuses the whole set
    // of details.
    if (!picture.isEmpty()) {
        QString why;
        if (!d.signature.loadPicture(picture, &why)) {
            *error = tr("The signature picture %1 cannot be read: %2").arg(picture, why);
            if (refused)
                *refused = signaturePicture;
            return false;
        }
    }
    *details = d;
    return true;
}

void SurveyReportDialog::acceptDetails()
{
    // Refused values are named before the report is asked for, and the
    // dialog stays with what was typed.
    SurveyReport::JobDetails details;
    QString error;
    QWidget *refused = nullptr;
    if (!readDetails(&details, &error, &refused)) {
        m_message->setText(error);
        m_message->show();
        // The refused field in sight, whichever page it is on.
        for (int i = 0; refused && i < m_pages->count(); ++i) {
            // The fields have their page as parent, not the layout they sit in, so asking the
            // pages for their descendants finds the right tab without a table of fields and pages.
            if (m_pages->widget(i)->isAncestorOf(refused))
                m_pages->setCurrentIndex(i);
        }
        // After the page switch: a field on a hidden tab cannot show the focus it is given.
        if (refused)
            refused->setFocus();
        return;
    }
    m_message->hide();
    // This closes the dialog with a result; the report itself is written by writeReport().
    accept();
}

QString SurveyReportDialog::message() const
{
    // isHidden() tells whether the label itself was hidden, whereas isVisible() would also be
    // false while the dialog is not on screen. A refusal can thus be read from a dialog that was
    // not shown.
    return m_message->isHidden() ? QString() : m_message->text();
}

void SurveyReportDialog::chooseLogo()
{
    choosePicture(logo, tr("Logo"));
}

void SurveyReportDialog::choosePicture(QLineEdit *field, const QString &title)
{
    const QString path = QFileDialog::getOpenFileName(this, title, field->text(), tr("Pictures (*.png *.jpg *.jpeg)"));
    // A cancelled file dialog returns an empty path; the field then keeps what it had.
    if (!path.isEmpty())
        field->setText(path);
}

bool SurveyReportDialog::photosKept(QString *error) const
{
    // With no photo on show there is nothing to lose. m_current stays set when its photo goes, so
    // it is the stored object that shows the loss; the listed photos are judged by theirs in the
    // same way.
    bool kept = !m_current || m_currentObject;
    for (const auto &photo : m_photos)
        kept = kept && photo.second;
    if (!kept)
        *error = tr("The photos are no longer open: the card was removed. Nothing was written.");
    return kept;
}

// Returns true once the report is written. On false, *cancelled tells a cancel by the user, which
// sets no error text here, from a failure. The photos have to be checked before anything reads
// them, which is why photosKept() comes before the first look at m_current.
bool SurveyReportDialog::writeReport(const QString &path, QString *error, bool *cancelled)
{
    m_cancelled = false;
    *cancelled = false;
    if (!photosKept(error))
        return false;
    // A name typed over one of the user's photos must not replace it.
    const QFileInfo target(path);
    if (!OutputCheck::fileRefusal(path).isEmpty()) {
        *error = tr("%1 is a photo; it is not written over.").arg(target.fileName());
        return false;
    }
    // Read anew from the fields with the checks of OK, so a logo file that has vanished since then
    // is still reported here.
    SurveyReport::JobDetails details;
    if (!jobDetails(&details, error))
        return false;
    const bool fahrenheit = m_current && m_current->unit() == 1;
    PictureSpan pictureSpan;
    // The first two choices are turned into the words parse() is given for them; the third passes
    // the typed text on, such as 20:80, in the unit of the photo on show.
    const QString spanText = span->currentIndex() == 0 ? QStringLiteral("auto")
        : span->currentIndex() == 1 ? QStringLiteral("common") : spanRange->text();
    if (!pictureSpan.parse(spanText, fahrenheit, nullptr)) {
        *error = tr("The picture range wants a low and a high temperature, such as 20:80.");
        return false;
    }

    // The photos with what is kept for them; the one on show as it is now.
    struct Entry { IImageFile *photo; KeptPhoto kept; };
    QVector<Entry> entries;
    ShapeStore store;
    for (const auto &listed : qAsConst(m_photos)) {
        IImageFile *photo = listed.first;
        // A photo that cannot be loaded is passed over without an error; the report is refused
        // only when no photo at all is left.
        if (!photo->load())
            continue;
        const ImageFileData *data = photo->data();
        // The photo on show comes with the state handed to the constructor, the others with what
        // the store has under the key of their bytes.
        KeptPhoto kept = photo == m_current ? m_kept : store.photo(ShapeStore::keyOf(data->raw));
        // A photo never changed has the tools set on the camera, as the viewer opens it.
        if (photo != m_current)
            kept.shapes = CameraShapes::shapesOf(kept, data->radiometric);
        kept.shapes = ShapeStore::onPicture(kept.shapes, QSize(data->width, data->height));
        // The survey's air stands in for what a photo was not given of its
        // own; a photo's own conditions, set for its room, stay.
        for (double Conditions::*field : {&Conditions::indoorC, &Conditions::indoorHumidity, &Conditions::outdoorC}) {
            // Filled field by field: a photo with 19 °C indoors and no outdoor value, in a survey
            // with 21 and -5, ends up with 19 and -5. A value the survey lacks too stays NaN.
            if (std::isnan(kept.conditions.*field))
                kept.conditions.*field = details.conditions.*field;
        }
        // A photo the inspector wrote notes on is as much part of the job.
        if (photosWithShapes->isChecked() && kept.shapes.isEmpty() && kept.notes.isEmpty())
            continue;
        // Reached after the filter above, so a photo left out of the report does not widen a
        // common range. All photos have to be included before the second pass paints the first
        // one, hence the two loops.
        pictureSpan.include(data, Findings::photoParameters(data, kept));
        entries.append({photo, kept});
    }
    if (entries.isEmpty()) {
        *error = tr("There is no photo for the report.");
        return false;
    }

    const bool german = language->currentIndex() == 1;
    QTranslator germanTexts;
    SourceTexts englishTexts;
    // The source texts are the fallback, also when German was chosen and its catalogue cannot be
    // loaded.
    QTranslator *texts = &englishTexts;
    if (german && loadGerman(germanTexts))
        texts = &germanTexts;
    // Declared after both translators so that it is destroyed before them: the translator is taken
    // out of the application while it still exists.
    const ScopedTranslator scoped(texts);
    const QLocale locale = ReportDate::localeFor(german);
    // The built-in classes named in the report's language, the user's own as written.
    const FindingCriteria criteria = QFile::exists(FindingCriteria::userPath()) ? m_criteria : FindingCriteria();

    QProgressDialog progress(tr("Writing the inspection report…"), tr("Cancel"), 0, entries.size(), parentWidget());
    // Being modal also makes setValue() process events, which is how a click on Cancel gets
    // through while the loop below runs.
    progress.setWindowModality(Qt::WindowModal);
    // A report done within about half a second shows no progress window.
    progress.setMinimumDuration(500);
    connect(&progress, &QProgressDialog::canceled, this, &SurveyReportDialog::cancelReport);

    SurveyReport report;
    report.setLocale(locale);
    report.setJobDetails(details);
    for (int i = 0; i < entries.size(); ++i) {
        // The progress runs events: a card pulled there takes the photos.
        if (m_cancelled || !photosKept(error))
            break;
        IImageFile *photo = entries.at(i).photo;
        // Loaded again, since a reader may have let go of the bytes of a photo not on show after
        // the first pass.
        if (!photo->load())
            continue;
        // The picture in the viewer's palette; the figures are the record's own.
        const ImageFileData coloured = ColourPalette::recoloured(*photo->data(), m_palette);
        const ImageFileData *data = &coloured;
        const int unit = photo->unit() == 1 ? 1 : 0;
        // The alarms' pixels found once, for the entry and a picture at the common range alike.
        const QByteArray alarmMask = m_alarms.isEmpty() ? QByteArray() : Alarms::mask(data, entries.at(i).kept, m_alarms);
        SurveyReport::Photo entry = SurveyReport::photo(photo->fileInfo(), data, unit, entries.at(i).kept,
                                                        criteria, locale, m_alarms, alarmMask);
        // The entry comes with a picture in the photo's own range. For a fixed span that picture
        // is replaced, and the new one has to be given the shapes, notes and alarms again.
        if (pictureSpan.isFixed()) {
            entry.picture = pictureSpan.painter(data, unit, Findings::photoParameters(data, entries.at(i).kept));
            entry.picture.setShapes(entries.at(i).kept.shapes);
            entry.picture.setNotes(entries.at(i).kept.notes);
            if (!m_alarms.isEmpty())
                entry.picture.setAlarms(alarmMask, entries.at(i).kept.conditions, m_alarms, locale);
        }
        report.addPhoto(entry);
        // Events run in here, so a cancel or a removed card shows up at the test that opens the
        // next turn, or after the last photo at the tests below the loop.
        progress.setValue(i + 1);
        emit photoDone(i + 1, entries.size());
    }
    // Asked before the photos are checked, so a cancelled report ends as cancelled even when a
    // card was pulled as well. Nothing has been written up to here.
    if (m_cancelled) {
        *cancelled = true;
        return false;
    }
    // The entries read their photos' records while the report is written.
    if (!photosKept(error) || !report.write(path, error))
        return false;
    // A loop ended by a missing photo does not get this far: the check just above fails again and
    // returns false with its text in *error.
    return true;
}
