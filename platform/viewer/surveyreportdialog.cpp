#include "surveyreportdialog.h"

#include "atomicwrite.h"
#include "findings.h"
#include "iimagefile.h"
#include "imagefiledata.h"
#include "picturespan.h"
#include "reportdate.h"
#include "shapestore.h"
#include "surveyreport.h"
#include "outputcheck.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

const char *const DetailKeys[] = {"company", "inspector", "customer", "site", "job", "logo"};

// The report's own texts as written, whatever language the program shows.
class SourceTexts : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        const QByteArray c(context);
        if (c == "SurveyReport" || c == "SelModel" || c == "Widget" || c == "FindingCriteria")
            return QString::fromUtf8(sourceText);
        return QString();
    }
};

// The program's German catalogue, beside the program or where it is installed.
bool loadGerman(QTranslator &translator)
{
    const QString app = QCoreApplication::applicationDirPath();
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
    explicit ScopedTranslator(QTranslator *t) : m_t(t) { QCoreApplication::installTranslator(m_t); }
    ~ScopedTranslator() { QCoreApplication::removeTranslator(m_t); }
    ScopedTranslator(const ScopedTranslator &) = delete;
    ScopedTranslator &operator=(const ScopedTranslator &) = delete;

private:
    QTranslator *m_t;
};

} // namespace

SurveyReportDialog::SurveyReportDialog(const QList<IImageFile *> &photos, IImageFile *current,
                                               const KeptPhoto &kept, const FindingCriteria &criteria,
                                               QWidget *parent)
    : QDialog(parent), m_current(current), m_currentObject(current ? current->object() : nullptr),
      m_kept(kept), m_criteria(criteria)
{
    for (IImageFile *photo : photos) {
        if (photo)
            m_photos.append({photo, photo->object()});
    }
    setWindowTitle(tr("Inspection Report"));
    allPhotos = new QRadioButton(tr("All photos of the folder (%n)", nullptr, photos.size()), this);
    photosWithShapes = new QRadioButton(tr("Only photos with shapes"), this);
    allPhotos->setChecked(true);
    company = new QLineEdit(this);
    inspector = new QLineEdit(this);
    customer = new QLineEdit(this);
    site = new QLineEdit(this);
    job = new QLineEdit(this);
    logo = new QLineEdit(this);
    auto *browse = new QPushButton(tr("Choose…"), this);
    connect(browse, &QPushButton::clicked, this, &SurveyReportDialog::chooseLogo);
    auto *logoRow = new QHBoxLayout;
    logoRow->addWidget(logo);
    logoRow->addWidget(browse);
    language = new QComboBox(this);
    language->addItems({tr("English"), tr("German")});
    if (QLocale().language() == QLocale::German)
        language->setCurrentIndex(1);
    span = new QComboBox(this);
    span->addItems({tr("Each photo its own range"), tr("One range for all photos"), tr("This range:")});
    spanRange = new QLineEdit(this);
    spanRange->setPlaceholderText(tr("low:high"));
    spanRange->setEnabled(false);
    connect(span, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { spanRange->setEnabled(index == 2); });
    auto *spanRow = new QHBoxLayout;
    spanRow->addWidget(span);
    spanRow->addWidget(spanRange);

    auto *form = new QFormLayout;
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
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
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
    const QJsonObject o = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    QLineEdit *const fields[] = {company, inspector, customer, site, job, logo};
    for (int i = 0; i < 6; ++i)
        fields[i]->setText(o.value(QLatin1String(DetailKeys[i])).toString());
}

bool SurveyReportDialog::saveDetails() const
{
    QJsonObject o;
    const QLineEdit *const fields[] = {company, inspector, customer, site, job, logo};
    for (int i = 0; i < 6; ++i)
        o.insert(QLatin1String(DetailKeys[i]), fields[i]->text());
    const QString path = detailsPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return AtomicWrite::writeFile(path, QJsonDocument(o).toJson());
}

void SurveyReportDialog::chooseLogo()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Logo"), logo->text(),
                                                      tr("Pictures (*.png *.jpg *.jpeg)"));
    if (!path.isEmpty())
        logo->setText(path);
}

bool SurveyReportDialog::photosKept(QString *error) const
{
    bool kept = !m_current || m_currentObject;
    for (const auto &photo : m_photos)
        kept = kept && photo.second;
    if (!kept)
        *error = tr("The photos are no longer open: the card was removed. Nothing was written.");
    return kept;
}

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
    SurveyReport::JobDetails details;
    details.company = company->text();
    details.inspector = inspector->text();
    details.customer = customer->text();
    details.site = site->text();
    details.job = job->text();
    if (!logo->text().trimmed().isEmpty()) {
        QString why;
        if (!details.loadLogo(logo->text().trimmed(), &why)) {
            *error = tr("The logo %1 cannot be read: %2").arg(logo->text().trimmed(), why);
            return false;
        }
    }
    const bool fahrenheit = m_current && m_current->unit() == 1;
    PictureSpan pictureSpan;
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
        if (!photo->load())
            continue;
        const ImageFileData *data = photo->data();
        KeptPhoto kept = photo == m_current ? m_kept : store.photo(ShapeStore::keyOf(data->raw));
        kept.shapes = ShapeStore::onPicture(kept.shapes, QSize(data->width, data->height));
        if (photosWithShapes->isChecked() && kept.shapes.isEmpty())
            continue;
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
    QTranslator *texts = &englishTexts;
    if (german && loadGerman(germanTexts))
        texts = &germanTexts;
    const ScopedTranslator scoped(texts);
    const QLocale locale = ReportDate::localeFor(german);
    // The built-in classes named in the report's language, the user's own as written.
    const FindingCriteria criteria = QFile::exists(FindingCriteria::userPath()) ? m_criteria : FindingCriteria();

    QProgressDialog progress(tr("Writing the inspection report…"), tr("Cancel"), 0, entries.size(), parentWidget());
    progress.setWindowModality(Qt::WindowModal);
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
        if (!photo->load())
            continue;
        const ImageFileData *data = photo->data();
        const int unit = photo->unit() == 1 ? 1 : 0;
        SurveyReport::Photo entry = SurveyReport::photo(photo->fileInfo(), data, unit, entries.at(i).kept,
                                                        criteria, locale, m_alarms);
        if (pictureSpan.isFixed()) {
            entry.picture = pictureSpan.painter(data, unit, Findings::photoParameters(data, entries.at(i).kept));
            entry.picture.setShapes(entries.at(i).kept.shapes);
            if (!m_alarms.isEmpty())
                entry.picture.setAlarms(Alarms::mask(data, entries.at(i).kept, m_alarms), entries.at(i).kept.conditions,
                                        m_alarms, locale);
        }
        report.addPhoto(entry);
        progress.setValue(i + 1);
        emit photoDone(i + 1, entries.size());
    }
    if (m_cancelled) {
        *cancelled = true;
        return false;
    }
    // The entries read their photos' records while the report is written.
    if (!photosKept(error) || !report.write(path, error))
        return false;
    return true;
}
