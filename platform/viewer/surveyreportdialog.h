#ifndef SURVEYREPORTDIALOG_H
#define SURVEYREPORTDIALOG_H

#include <QDialog>
#include <QList>
#include <QPointer>

#include "colourpalette.h"
#include "alarms.h"
#include "findingcriteria.h"
#include "keptphoto.h"

#include "surveyreport.h"

class IImageFile;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

// Asks what goes into an inspection report of the photos of a folder: all
// of them or those with kept shapes or notes, the job's details, the survey's
// conditions and the signature (remembered between sessions, but for the
// signature's date), the language and the range the pictures are drawn at; then
// writes it through the report the command line writes, photo by photo
// with a progress bar that can cancel.
class SurveyReportDialog : public QDialog
{
    Q_OBJECT

public:
    // photos: the folder's listed photos; current with kept: the photo on
    // show and its shapes as they are now (the others' come from the store).
    SurveyReportDialog(const QList<IImageFile *> &photos, IImageFile *current, const KeptPhoto &kept,
                           const FindingCriteria &criteria, QWidget *parent = nullptr);

    QLineEdit *company;
    QLineEdit *inspector;
    QLineEdit *customer;
    QLineEdit *site;
    QLineEdit *job;
    QLineEdit *logo;
    QRadioButton *allPhotos;
    QRadioButton *photosWithShapes;
    QComboBox *language;   // English, German
    QComboBox *span;       // each photo's own, common, the range given
    QLineEdit *spanRange;  // "LOW:HIGH" in the unit of the photo on show
    // The survey's conditions, temperatures in the unit of the photo on show;
    // each may stay empty.
    QLineEdit *indoor;
    QLineEdit *indoorHumidity;
    QLineEdit *outdoor;
    QLineEdit *outdoorHumidity;
    QLineEdit *wind;
    QLineEdit *sun;
    QLineEdit *weather;
    QLineEdit *pressure;
    // Who signs the report.
    QLineEdit *signatureName;
    QLineEdit *qualification;
    QLineEdit *place;
    QDateEdit *signatureDate;   // today when the dialog opens
    QLineEdit *signaturePicture;

    // The alarms drawn over the pictures and measured per shape: the viewer's.
    void setAlarms(const Alarms::Choice &alarms) { m_alarms = alarms; }

    // Where the job's details are kept: $XDG_CONFIG_HOME/pyrelle/report-details.json.
    static QString detailsPath();
    // The palette the pictures are drawn in, as the viewer shows each photo
    // (Camera: each photo's own colours, iron for one without). Camera unless set.
    void setPalette(ColourPalette::Choice choice) { m_palette = choice; }

    // Keeps the job's details for the next time; false when they could not be written.
    bool saveDetails() const;
    // The details as typed, the pictures read; false with the reason when a
    // value is refused or a picture cannot be read.
    bool jobDetails(SurveyReport::JobDetails *details, QString *error) const;
    // The refusal OK showed; empty when none.
    QString message() const;

    // Writes the report to path, whole or not at all. False with the reason
    // in error, or with cancelled set when the user cancelled. A photo whose
    // card is pulled meanwhile (also while the progress shows) fails it.
    bool writeReport(const QString &path, QString *error, bool *cancelled);

signals:
    // After each photo of a report is added, before the next.
    void photoDone(int done, int total);

public slots:
    // Stops a report being written; nothing is written.
    void cancelReport() { m_cancelled = true; }

private:
    void loadDetails();
    // False, with the reason, when any photo given has gone since.
    bool photosKept(QString *error) const;
    void chooseLogo();
    void choosePicture(QLineEdit *field, const QString &title);
    void acceptDetails();
    // The conditions typed; false with the reason when one is refused.
    // refused, when given, is set to the field named in the error.
    bool readConditions(Conditions *conditions, double *outdoorHumidityValue, QString *error,
                        QWidget **refused) const;
    // As jobDetails(), also telling which field was refused.
    bool readDetails(SurveyReport::JobDetails *details, QString *error, QWidget **refused) const;
    // What a condition's field shows of a value kept in °C or percent.
    QString conditionText(double value, bool temperature) const;

    // Each photo with its object, which tells when the collection has
    // deleted it: the dialog and its progress run event loops.
    QList<QPair<IImageFile *, QPointer<QObject>>> m_photos;
    IImageFile *m_current;
    QPointer<QObject> m_currentObject;
    KeptPhoto m_kept;
    FindingCriteria m_criteria;
    Alarms::Choice m_alarms;
    bool m_cancelled = false;
    bool m_fahrenheit = false;   // the unit the conditions are typed in
    // The conditions as remembered: a field left as shown keeps its exact value.
    Conditions m_keptConditions;
    double m_keptOutdoorHumidity = std::nan("");
    QLabel *m_message;
    QTabWidget *m_pages;   // the report's, the conditions' and the signature's fields
    ColourPalette::Choice m_palette = ColourPalette::Camera;
};

#endif // SURVEYREPORTDIALOG_H
