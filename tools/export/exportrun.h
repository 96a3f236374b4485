#ifndef EXPORTRUN_H
#define EXPORTRUN_H

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>

#include "csvwriter.h"
#include "findingcriteria.h"
#include "keptphoto.h"
#include "picturespan.h"
#include "surveyreport.h"

class QTextStream;
struct ImageFileData;

// One run of pyrelle-export: takes the photos of the files and folders it
// is given, newest first per folder, and writes what the options ask for.
// Each photo is decoded, written out and dropped before the next, so a run
// of a thousand photos needs the memory of one (and the report's pictures).
class ExportRun
{
public:
    // Exit statuses.
    enum Status { Success = 0, SomeFailed = 1, UsageError = 2 };

    struct Options
    {
        QString csvDir;
        QString measurementsFile;
        QString pngDir;
        QString reportFile;
        int unit = -1;          // -1: each photo's own unit, 0 Celsius, 1 Fahrenheit
        bool recursive = false;
        bool german = false;    // texts of the report
        QStringList inputs;
        // Object parameters for every photo of the run, degrees Celsius;
        // NaN: each photo's own.
        double emissivity = std::nan("");
        double reflectedC = std::nan("");
        double ambientC = std::nan("");
        FindingCriteria criteria;
        SurveyReport::JobDetails job;   // page 1 of the report
        PictureSpan span;               // the range the pictures are drawn at
    };

    ExportRun(const Options &options, QTextStream &err);

    // Checks the outputs (creating their folders), then does the work.
    // progress: a line on err that is rewritten as photos are done.
    Status run(bool progress);

    // Asks a running run to stop after the file it is writing (safe to call
    // from a signal handler): what was written stays whole, nothing more is.
    static void interrupt();

private:
    struct Input
    {
        QFileInfo file;
        QString problem;   // why it cannot be read, when known before reading
        // Its path under the folder it was found in ("100/IR_0001.bmp"), else
        // its file name: how the outputs name it.
        QString name;
    };

    bool prepareOutputs();
    QVector<Input> collect();
    void nameUnreadableFolders(const QString &folder);
    bool exportPhoto(const Input &input);
    // Reads every photo once for the range common to them all.
    void findCommonSpan(const QVector<Input> &inputs);
    // What is kept for the photo, with the run's parameters put in.
    KeptPhoto keptPhoto(const ImageFileData *data) const;
    QString uniqueName(const QString &photoName);
    // A message on err about path; failed() also makes the run's status 1.
    void failed(const QString &path, const QString &reason);
    void say(const QString &path, const QString &reason);
    void showProgress(int done, int total, bool last);

    Options m_options;
    QTextStream &m_err;
    bool m_failed = false;
    bool m_progressShown = false;
    CsvWriter m_measurements;
    SurveyReport m_report;
    QSet<QString> m_names;   // output names used so far
    QElapsedTimer m_clock;
};

#endif // EXPORTRUN_H
