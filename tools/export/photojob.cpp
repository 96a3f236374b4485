/*
 * Turns one photo into the outputs its settings ask for: temperature CSV, PNG, TIFF, measurement
 * rows and report entry. run() decodes the photo, looks up its kept shapes where they are needed,
 * and lets withRunParameters() lay the run's values over them; the merged KeptPhoto then feeds the
 * later steps. Files are prepared here but not committed: Result carries them to the caller along
 * with the messages. Once the photo is decoded, a failed output adds a fault and the remaining
 * steps still run.
 */
#include "photojob.h"

#include "atomicfile.h"
#include "atomicwrite.h"
#include "closedthermal.h"
#include "csvwriter.h"
#include "findings.h"
#include "imagefile.h"
#include "imagefiledata.h"
#include "measurementcsv.h"
#include "picturepainter.h"
#include "pictora.h"
#include "radiometricfile.h"
#include "regularfile.h"
#include "camerashapes.h"
#include "shapestore.h"
#include "temperaturecsv.h"
#include "temperaturetiff.h"
#include "thermalpicture.h"
#include "reportdate.h"
#include "visualalignment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>

#include <memory>

namespace {

constexpr qint64 ShortSize = 230995;
constexpr qint64 LongSize = 231013;

// Why a photo did not load, found out after the reader said no.
QString loadProblem(const QFileInfo &info)
{
    // QFileInfo caches what it has read, so a new one is made to notice a file that was removed or
    // replaced since info was filled.
    const QFileInfo fresh(info.absoluteFilePath());
    if (!fresh.exists())
        return QStringLiteral("no such file");
    const bool jpeg = RadiometricFile::hasJpegSuffix(fresh);
    if (!jpeg && fresh.suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("not a .bmp or radiometric .jpg photo");
    QFile file;
    QString error;
    if (!RegularFile::open(file, fresh.absoluteFilePath(), &error))
        return error;
    // Both ways out of this branch return, so the size test below applies to .bmp files alone.
    if (jpeg) {
        QString maker;
        if (RadiometricFile::classify(fresh, &maker) == RadiometricFile::Closed)
            return ClosedThermal::reason(maker);
        return QStringLiteral("not a radiometric JPEG, or its raw data or calibration is damaged");
    }
    if (file.size() != ShortSize && file.size() != LongSize)
        return QStringLiteral("not a thermal photo (%1 bytes; a photo has %2 or %3)")
            .arg(file.size()).arg(ShortSize).arg(LongSize);
    return QStringLiteral("cannot be decoded");
}

} // namespace

// The suffix comes without its dot and is appended, so dots inside outputName survive:
// "100_IR_0001" with "csv" gives "100_IR_0001.csv" under folder.
QString PhotoJob::outputPath(const QString &folder, const QString &outputName, const char *suffix)
{
    return QDir(folder).filePath(outputName + QLatin1Char('.') + QLatin1String(suffix));
}

PhotoJob::Result PhotoJob::run(const Input &input, const Settings &settings)
{
    Result result;
    const QFileInfo &file = input.file;
    const auto fault = [&result](const QString &path, const QString &reason) {
        result.messages.append({path, reason, true});
    };
    if (!input.problem.isEmpty()) {
        fault(file.filePath(), input.problem);
        return result;
    }
    // A photo object of its own, gone with its record once the photo is written.
    const std::unique_ptr<QObject> owner(Pictora::createPhoto(file));
    IImageFile &photo = *qobject_cast<IImageFile *>(owner.get());
    // Watched while it is worked on: the reader's keeper of decoded records
    // then never takes its arrays for another job's photo.
    if (auto *bmp = qobject_cast<ImageFile *>(owner.get()))
        QObject::connect(bmp, &ImageFile::updateUnit, [](int) {});
    else if (auto *jpeg = qobject_cast<RadiometricFile *>(owner.get()))
        QObject::connect(jpeg, &RadiometricFile::updateUnit, [](int) {});
    if (settings.unit >= 0)
        photo.setUnit(settings.unit);
    if (!photo.load()) {
        fault(file.filePath(), loadProblem(file));
        return result;
    }
    result.read = true;
    const ImageFileData *data = photo.data();
    const int unit = photo.unit() == 0 ? 0 : 1;
    // These outputs make missing temperatures a fault. The job still goes on, so that a picture
    // can be written; the TIFF is not counted here because it adds a note of its own below.
    const bool figures = !settings.csvDir.isEmpty() || settings.measurements || settings.report;
    if (figures && !ThermalPicture::hasTemperatures(data))
        fault(file.filePath(), QStringLiteral("the photo has no temperatures (camera model %1 is not known), "
                                              "so it has no figures").arg(data->modelCode));

    // The photo's key is a hash of all its bytes: made only when its kept
    // shapes are drawn, measured or reported.
    KeptPhoto kept;
    if (!settings.pngDir.isEmpty() || settings.measurements || settings.report) {
        QString problem;
        kept = settings.store->photo(ShapeStore::keyOf(data->raw), &problem);
        // As the viewer opens it: with nothing kept, the camera's own tools.
        kept.shapes = ShapeStore::onPicture(CameraShapes::shapesOf(kept, data->radiometric),
                                            QSize(data->width, data->height));
        if (!problem.isEmpty())
            fault(file.filePath(), QStringLiteral("its kept shapes cannot be read: %1").arg(problem));
    }
    // This has to follow the filling in of kept.shapes: the run's window values also go into
    // shapes with parameters of their own, and shapes put in later would miss them.
    kept = withRunParameters(data, kept, settings);
    const QVector<KeptShape> &shapes = kept.shapes;
    const ObjectParameters parameters = Findings::photoParameters(data, kept);
    const FindingCriteria builtIn;
    const FindingCriteria &criteria = settings.criteria ? *settings.criteria : builtIn;
    QString error;
    // Takes what AtomicWrite::prepare() returns. A null pointer becomes a fault with the text left
    // in error, which is up to date because the argument is evaluated before this body reads it.
    // The shared_ptr lets Output be copied.
    const auto keep = [&](const QString &out, std::unique_ptr<AtomicFile> written) {
        if (written)
            result.outputs.push_back({out, std::shared_ptr<AtomicFile>(std::move(written))});
        else
            fault(out, error);
    };
    if (!settings.csvDir.isEmpty() && ThermalPicture::hasTemperatures(data)) {
        const QString out = outputPath(settings.csvDir, input.outputName, "csv");
        const QByteArray matrix = TemperatureCsv::matrix(data, unit, parameters);
        if (matrix.isEmpty())
            fault(out, QStringLiteral("the photo has no temperatures"));
        else
            keep(out, AtomicWrite::prepare(out, matrix, &error));
    }
    // The pictures in the palette asked for; every figure from the record itself.
    const ImageFileData coloured = ColourPalette::recoloured(*data, settings.palette);
    // Alarms need the building's air: a photo whose conditions cannot decide one is told of.
    QByteArray alarmMask;
    // One mask serves both the picture and the report entry. It stays empty when no alarm is set,
    // neither output is wanted or the photo has no temperatures. kept.conditions already holds the
    // run's values, so the reasons are judged on photo and run together.
    if (!settings.alarms.isEmpty() && (!settings.pngDir.isEmpty() || settings.report)
        && ThermalPicture::hasTemperatures(data)) {
        alarmMask = Alarms::mask(data, kept, settings.alarms);
        for (Alarms::Kind kind : Alarms::kindsOf(settings.alarms.kinds)) {
            const QString why = Alarms::noAlarmReason(kind, kept.conditions);
            if (!why.isEmpty())
                result.messages.append({file.filePath(), why, false});
        }
    }
    if (!settings.pngDir.isEmpty()) {
        PicturePainter painter = settings.span ? settings.span->painter(&coloured, unit, parameters)
                                               : PicturePainter(&coloured, unit, parameters);
        painter.setShapes(shapes);
        painter.setNotes(kept.notes);
        if (settings.view != VisualComposer::Thermal)
            drawView(painter, file.filePath(), data, kept, settings.view, &result);
        if (!alarmMask.isEmpty())
            painter.setAlarms(alarmMask, kept.conditions, settings.alarms);
        const QImage image = painter.image(2);
        const QString out = outputPath(settings.pngDir, input.outputName, "png");
        if (image.isNull())
            fault(file.filePath(), QStringLiteral("no picture to draw"));
        else
            keep(out, AtomicWrite::prepare(out, [&image](QIODevice *d) { return image.save(d, "PNG"); }, &error));
    }
    if (!settings.tiffDir.isEmpty()) {
        if (!ThermalPicture::hasTemperatures(data)) {
            result.messages.append({file.filePath(), QStringLiteral("no temperatures, so no TIFF"), false});
        } else {
            TemperatureTiff::Facts facts;
            facts.sourcePath = file.absoluteFilePath();
            facts.make = data->radiometric.cameraMake;
            facts.model = data->radiometric.isPresent() ? data->radiometric.cameraModel : QString();
            // The recorded time comes first, then the file's birth time, then its last change.
            // Some file systems keep no birth time, and Qt then returns an invalid date, hence the
            // second test.
            facts.taken = data->radiometric.taken.isValid() ? data->radiometric.taken
                : file.birthTime().isValid() ? file.birthTime() : file.lastModified();
            const QString out = outputPath(settings.tiffDir, input.outputName, "tif");
            const QByteArray tiff = TemperatureTiff::bytes(data, unit, parameters, facts, &error);
            if (tiff.isEmpty())
                fault(out, error);
            else
                keep(out, AtomicWrite::prepare(out, tiff, &error));
        }
    }
    if (settings.measurements) {
        CsvWriter rows;
        MeasurementCsv::appendRows(rows, {input.rowName, data, unit, shapes, kept.ownParameters, kept.parameters,
                                           kept.ambientC, kept.conditions}, criteria);
        result.rows = rows.data();
    }
    if (settings.report) {
        const QLocale locale = ReportDate::localeFor(settings.german);
        result.entry = SurveyReport::photo(file, &coloured, unit, kept, criteria, locale, settings.alarms, alarmMask);
        result.entry.info[0] = input.rowName;
        // A fixed span replaces the entry's picture with one drawn at the shared range. That
        // painter is new, so shapes, notes and alarms have to be set on it again. Otherwise the
        // picture made by SurveyReport stays.
        if (settings.span && settings.span->isFixed()) {
            result.entry.picture = settings.span->painter(&coloured, unit, parameters);
            result.entry.picture.setShapes(shapes);
            result.entry.picture.setNotes(kept.notes);
            if (!alarmMask.isEmpty())
                result.entry.picture.setAlarms(alarmMask, kept.conditions, settings.alarms, locale);
        }
        result.entry.picture.squeeze();
        result.hasEntry = true;
    }
    return result;
}

// Composes the painter's thermal picture with the visual photo and hands the result back to the
// painter. If the view cannot be shown, or the picture's size differs from the record's, it
// returns before setViewPicture() and the painter keeps its thermal picture. For a 320 x 240
// record, a null picture (0 x 0) goes that way too.
void PhotoJob::drawView(PicturePainter &painter, const QString &path, const ImageFileData *data,
                        const KeptPhoto &kept, VisualComposer::View view, Result *result)
{
    VisualComposer composer;
    composer.setPhoto(data->radiometric.visualPicture, VisualAlignment::inForce(data->radiometric.pip, kept),
                      QSize(data->width, data->height));
    const QImage thermal = painter.picture();
    if (!composer.canShow(view) || thermal.size() != QSize(data->width, data->height)) {
        // A note, not a fault: the picture is still written, as the thermal view.
        result->messages.append({path, QStringLiteral("no visual photo, so the picture is drawn as thermal"),
                                 false});
        return;
    }
    painter.setViewPicture(composer.compose(thermal, view));
}

// Uses the same withRunParameters() and Findings::photoParameters() as run(). A null store counts
// as nothing kept, and a problem in reading the store is not reported from here.
ObjectParameters PhotoJob::pictureParameters(const ImageFileData *data, const Settings &settings)
{
    const KeptPhoto kept = settings.store ? settings.store->photo(ShapeStore::keyOf(data->raw)) : KeptPhoto();
    return Findings::photoParameters(data, withRunParameters(data, kept, settings));
}

// Changes its own copy of kept and returns it. NaN marks a value the run does not give; it needs
// std::isnan(), since NaN compares unequal even to itself.
KeptPhoto PhotoJob::withRunParameters(const ImageFileData *data, KeptPhoto kept, const Settings &settings)
{
    // The photo's parameters are copied whole before single fields are replaced. With emissivity
    // 0.9 and no reflectedC, just the emissivity changes; setting the flag without the copy would
    // leave the other fields at whatever kept.parameters held. Shapes with parameters of their own
    // are not touched by these two values.
    if (!std::isnan(settings.emissivity) || !std::isnan(settings.reflectedC)) {
        kept.parameters = Findings::photoParameters(data, kept);
        kept.ownParameters = true;
        if (!std::isnan(settings.emissivity))
            kept.parameters.emissivity = settings.emissivity;
        if (!std::isnan(settings.reflectedC))
            kept.parameters.reflectedC = settings.reflectedC;
    }
    const struct { double ObjectParameters::*field; double value; } window[] = {
        {&ObjectParameters::windowC, settings.windowC},
        {&ObjectParameters::windowTransmission, settings.windowTransmission}};
    for (const auto &w : window) {
        if (std::isnan(w.value))
            continue;
        // If the photo itself, the block above or the first window value has set ownParameters,
        // kept.parameters is already the base to build on.
        if (!kept.ownParameters) {
            kept.parameters = Findings::photoParameters(data, kept);
            kept.ownParameters = true;
        }
        kept.parameters.*w.field = w.value;
        // The window stands before the whole picture: a shape's own
        // parameters take it unless they name a window of their own.
        for (KeptShape &shape : kept.shapes) {
            if (shape.ownParameters && std::isnan(shape.parameters.*w.field))
                shape.parameters.*w.field = w.value;
        }
    }
    // The ambient temperature is a field of kept itself, so it is replaced without setting
    // ownParameters.
    if (!std::isnan(settings.ambientC))
        kept.ambientC = settings.ambientC;
    // Fields are replaced one by one: a run that gives just outdoorC as -5 keeps the photo's
    // indoorC and indoorHumidity.
    for (double Conditions::*field : {&Conditions::indoorC, &Conditions::indoorHumidity, &Conditions::outdoorC}) {
        if (!std::isnan(settings.conditions.*field))
            kept.conditions.*field = settings.conditions.*field;
    }
    return kept;
}
