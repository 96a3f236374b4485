#ifndef EXPORTRUN_H
#define EXPORTRUN_H

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>
#include <vector>

#include "colourpalette.h"
#include "findingcriteria.h"
#include "photojob.h"
#include "picturespan.h"
#include "visualcomposer.h"
#include "surveyreport.h"

class QTextStream;
struct ImageFileData;

// One run of pyrelle-export: takes the photos of the files and folders it
// is given, newest first per folder, and writes what the options ask for.
// Each photo is decoded, written out and dropped by one of a few jobs
// running side by side, so a run of a thousand photos needs the memory of
// a few (and the report's pictures); the results are put together in the
// order of the photos, so any number of jobs writes the same files.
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
        QString tiffDir;        // 32-bit float temperature TIFFs for survey mosaics
        QString reportFile;
        int unit = -1;          // -1: each photo's own unit, 0 Celsius, 1 Fahrenheit
        bool recursive = false;
        bool german = false;    // texts of the report
        int jobs = 1;           // photos worked on at once
        QStringList inputs;
        // Object parameters for every photo of the run, degrees Celsius;
        // NaN: each photo's own.
        double emissivity = std::nan("");
        double reflectedC = std::nan("");
        double windowC = std::nan("");             // the IR window; NaN: each photo's
        double windowTransmission = std::nan("");
        double ambientC = std::nan("");
        // The building's air for every photo; a field not given: each photo's own.
        Conditions conditions;
        FindingCriteria criteria;
        SurveyReport::JobDetails job;   // page 1 of the report
        PictureSpan span;               // the range the pictures are drawn at
        // The colours of the pictures: each photo's own (iron for one without), or a standard palette.
        ColourPalette::Choice palette = ColourPalette::Camera;
        VisualComposer::View view = VisualComposer::Thermal;   // the view the pictures are drawn in
        Alarms::Choice alarms;          // over the pictures, with their limits
    };

    ExportRun(const Options &options, QTextStream &err);

    // Checks the outputs, then makes their folders and does the work.
    // progress: a line on err that is rewritten as photos are done.
    Status run(bool progress);

    // Asks a running run to stop after the files it is writing (safe to
    // call from a signal handler): what was written stays whole, nothing
    // more is, and a report being written is dropped.
    static void interrupt();

private:
    using Input = PhotoJob::Input;

    bool checkOutputs();
    QVector<Input> collect();
    void nameInputs(QVector<Input> &inputs, const QVector<int> &argument);
    bool checkCollisions(const QVector<Input> &inputs);
    bool makeFolders();
    // Runs the jobs and takes in their results in the order of inputs;
    // the number of photos done.
    int work(const QVector<Input> &inputs, bool progress);
    // What every job of this run is given; store: the kept shapes.
    PhotoJob::Settings jobSettings(const ShapeStore *store) const;
    void takeResult(PhotoJob::Result &result);
    void commitWritten();
    void writeSummaries();
    // Reads every photo once for the range common to them all.
    void findCommonSpan(const QVector<Input> &inputs);
    // A message on err about path; failed() also makes the run's status 1.
    void failed(const QString &path, const QString &reason);
    void say(const QString &path, const QString &reason);
    void showProgress(int done, int total, bool last);

    Options m_options;
    QTextStream &m_err;
    bool m_failed = false;
    bool m_progressShown = false;
    int m_photosRead = 0;
    QByteArray m_measurements;
    SurveyReport m_report;
    QElapsedTimer m_clock;
    // Files of photos taken in, written whole but not yet in their places.
    std::vector<PhotoJob::Output> m_written;
    static constexpr size_t WrittenBatch = 64;
};

#endif // EXPORTRUN_H
