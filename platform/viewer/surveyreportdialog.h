#ifndef SURVEYREPORTDIALOG_H
#define SURVEYREPORTDIALOG_H

#include <QDialog>
#include <QList>
#include <QPointer>

#include "alarms.h"
#include "findingcriteria.h"
#include "keptphoto.h"

class IImageFile;
class QComboBox;
class QLineEdit;
class QRadioButton;

// Asks what goes into an inspection report of the photos of a folder: all
// of them or those with kept shapes, the job's details (remembered between
// sessions), the language and the range the pictures are drawn at; then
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

    // The alarms drawn over the pictures and measured per shape: the viewer's.
    void setAlarms(const Alarms::Choice &alarms) { m_alarms = alarms; }

    // Where the job's details are kept: $XDG_CONFIG_HOME/pyrelle/report-details.json.
    static QString detailsPath();
    // Keeps the job's details for the next time; false when they could not be written.
    bool saveDetails() const;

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

    // Each photo with its object, which tells when the collection has
    // deleted it: the dialog and its progress run event loops.
    QList<QPair<IImageFile *, QPointer<QObject>>> m_photos;
    IImageFile *m_current;
    QPointer<QObject> m_currentObject;
    KeptPhoto m_kept;
    FindingCriteria m_criteria;
    Alarms::Choice m_alarms;
    bool m_cancelled = false;
};

#endif // SURVEYREPORTDIALOG_H
