#ifndef PHOTOJOB_H
#define PHOTOJOB_H

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QVector>

#include <cmath>
#include <memory>
#include <vector>

#include "colourpalette.h"
#include "alarms.h"
#include "findingcriteria.h"
#include "keptphoto.h"
#include "picturespan.h"
#include "surveyreport.h"
#include "visualcomposer.h"

class AtomicFile;
class PicturePainter;
class ShapeStore;
struct ImageFileData;

// The work on one photo of a pyrelle-export run: decodes it, writes its
// matrix and its picture, and makes its measurement rows and its report
// entry. It touches nothing shared but the files it writes, so that several
// jobs run at once on different photos and the run puts their results
// together in the order of the photos.
class PhotoJob
{
public:
    struct Input
    {
        QFileInfo file;
        QString problem;      // why it cannot be read, when known before reading
        QString outputName;   // base name of its matrix and picture ("100_IR_0001")
        QString rowName;      // its name in the measurements and the report
    };

    struct Settings
    {
        QString csvDir;
        QString pngDir;
        QString tiffDir;
        bool measurements = false;
        bool report = false;
        int unit = -1;        // -1: the photo's own unit, 0 Celsius, 1 Fahrenheit
        bool german = false;
        const ShapeStore *store = nullptr;
        // Object parameters for every photo of the run, degrees Celsius;
        // NaN: each photo's own.
        double emissivity = std::nan("");
        double reflectedC = std::nan("");
        double ambientC = std::nan("");
        // The IR window of every radiometric photo, its shapes' too where
        // they have none of their own; NaN: the photo's.
        double windowC = std::nan("");
        double windowTransmission = std::nan("");
        // The building's air for every photo; a field not given: each photo's own.
        Conditions conditions;
        const FindingCriteria *criteria = nullptr;   // null: the built-in classes
        const PictureSpan *span = nullptr;           // null: each picture at its own range
        ColourPalette::Choice palette = ColourPalette::Camera;   // the pictures' colours
        // The view the pictures are drawn in, at the alignment kept for each photo.
        VisualComposer::View view = VisualComposer::Thermal;
        // Drawn over the pictures and the report's, and measured per shape in the report.
        Alarms::Choice alarms;
    };

    struct Message
    {
        QString path;
        QString reason;
        bool fault = true;    // a fault makes the run's status 1; a note does not
    };

    // A matrix or picture written whole beside its place; the run commits
    // it, so that the wait for the disk is not the job's.
    struct Output
    {
        QString path;
        std::shared_ptr<AtomicFile> file;
    };

    struct Result
    {
        QVector<Message> messages;
        std::vector<Output> outputs;
        bool read = false;    // the photo was decoded
        QByteArray rows;      // its measurement rows, when asked for
        bool hasEntry = false;
        SurveyReport::Photo entry;
    };

    static Result run(const Input &input, const Settings &settings);

    // The object parameters the photo of a decoded record is drawn under:
    // what is kept for it, with the run's parameters put in.
    static ObjectParameters pictureParameters(const ImageFileData *data, const Settings &settings);

    // The file of the photo's matrix or picture under folder.
    static QString outputPath(const QString &folder, const QString &outputName, const char *suffix);

private:
    // The picture in a view with the visual photo; a photo without one
    // stays thermal, with a note in result.
    static void drawView(PicturePainter &painter, const QString &path, const ImageFileData *data,
                         const KeptPhoto &kept, VisualComposer::View view, Result *result);
    // What is kept for the photo, with the run's parameters put in.
    static KeptPhoto withRunParameters(const ImageFileData *data, KeptPhoto kept, const Settings &settings);
};

#endif // PHOTOJOB_H
