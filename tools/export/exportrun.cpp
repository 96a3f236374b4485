#include "exportrun.h"

#include "atomicwrite.h"
#include "findings.h"
#include "imagefile.h"
#include "imagefiledata.h"
#include "measurementcsv.h"
#include "picturepainter.h"
#include "pictora.h"
#include "shapestore.h"
#include "temperaturecsv.h"
#include "thermalpicture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTextStream>

#include <csignal>

namespace {

volatile std::sig_atomic_t interrupted = 0;

constexpr qint64 ShortSize = 230995;
constexpr qint64 LongSize = 231013;

// Why a photo did not load, found out after the reader said no.
QString loadProblem(const QFileInfo &info)
{
    const QFileInfo fresh(info.absoluteFilePath());
    if (!fresh.exists())
        return QStringLiteral("no such file");
    if (fresh.suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("not a .bmp photo");
    if (!fresh.isFile())
        return QStringLiteral("not a plain file");
    QFile file(fresh.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    if (file.size() != ShortSize && file.size() != LongSize)
        return QStringLiteral("not a thermal photo (%1 bytes; a photo has %2 or %3)")
            .arg(file.size()).arg(ShortSize).arg(LongSize);
    return QStringLiteral("cannot be decoded");
}

// A folder for output: made when missing; false when it cannot be written to.
bool makeFolder(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !QDir().mkpath(path))
        return false;
    const QFileInfo made(path);
    return made.isDir() && made.isWritable();
}

// An existing .bmp file: one of the user's photos, whatever its content.
bool isPhoto(const QFileInfo &info)
{
    return info.isFile() && info.suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
}

bool sameFile(const QFileInfo &a, const QFileInfo &b)
{
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

} // namespace

ExportRun::ExportRun(const Options &options, QTextStream &err)
    : m_options(options), m_err(err)
{
    if (options.german)
        m_report.setLocale(QLocale(QLocale::German, QLocale::Germany));
}

bool ExportRun::prepareOutputs()
{
    bool ok = true;
    for (const QString &dir : {m_options.csvDir, m_options.pngDir}) {
        if (!dir.isEmpty() && !makeFolder(dir)) {
            m_err << "pyrelle-export: cannot write into the folder " << dir << "\n";
            ok = false;
        }
    }
    for (const QString &file : {m_options.measurementsFile, m_options.reportFile}) {
        if (file.isEmpty())
            continue;
        const QFileInfo info(file);
        if (isPhoto(info)) {
            // A forgotten file name makes the shell's first photo the output.
            m_err << "pyrelle-export: " << file << " is a photo; it is not written over\n";
            ok = false;
        } else if (info.isDir() || !makeFolder(info.absolutePath()) || (info.exists() && !info.isWritable())) {
            m_err << "pyrelle-export: cannot write " << file << "\n";
            ok = false;
        }
    }
    if (!m_options.measurementsFile.isEmpty() && !m_options.reportFile.isEmpty()
        && sameFile(QFileInfo(m_options.measurementsFile), QFileInfo(m_options.reportFile))) {
        m_err << "pyrelle-export: --measurements and --report name the same file\n";
        ok = false;
    }
    return ok;
}

QVector<ExportRun::Input> ExportRun::collect()
{
    QVector<Input> inputs;
    QSet<QString> seen;
    Pictora collection;
    for (const QString &path : qAsConst(m_options.inputs)) {
        const QFileInfo info(path);
        if (info.isDir()) {
            nameUnreadableFolders(info.absoluteFilePath());
            // The program's own listing: photos newest first.
            const QDir folder(info.absoluteFilePath());
            collection.setFolder(folder.path(), !m_options.recursive);
            for (IImageFile *photo : collection.files()) {
                const QFileInfo file = photo->fileInfo();
                if (!seen.contains(file.absoluteFilePath())) {
                    seen.insert(file.absoluteFilePath());
                    inputs.append({file, QString(), folder.relativeFilePath(file.absoluteFilePath())});
                }
            }
        } else if (!seen.contains(info.absoluteFilePath())) {
            seen.insert(info.absoluteFilePath());
            inputs.append({info, info.exists() ? QString() : QStringLiteral("no such file or folder"), info.fileName()});
        }
    }
    return inputs;
}

void ExportRun::nameUnreadableFolders(const QString &folder)
{
    // The listing passes over a folder it cannot open without a word, and
    // its photos would be missing from a run that says all was done.
    QStringList folders{folder};
    if (m_options.recursive) {
        QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext())
            folders.append(it.next());
    }
    for (const QString &path : qAsConst(folders)) {
        const QFileInfo info(path);
        if (!info.isReadable() || !info.isExecutable())
            failed(path, QStringLiteral("the folder cannot be read"));
    }
}

void ExportRun::interrupt()
{
    interrupted = 1;
}

ExportRun::Status ExportRun::run(bool progress)
{
    if (!prepareOutputs())
        return UsageError;
    m_clock.start();
    const QVector<Input> inputs = collect();
    if (inputs.isEmpty()) {
        m_err << "pyrelle-export: no photos found\n";
        return SomeFailed;
    }
    if (!m_options.measurementsFile.isEmpty())
        MeasurementCsv::appendHeader(m_measurements);
    if (m_options.span.mode == PictureSpan::Common && (!m_options.pngDir.isEmpty() || !m_options.reportFile.isEmpty()))
        findCommonSpan(inputs);

    for (int i = 0; i < inputs.size(); ++i) {
        if (interrupted) {
            failed(QStringLiteral("interrupted"),
                   QStringLiteral("%1 of %2 photos done; the files written are complete").arg(i).arg(inputs.size()));
            return SomeFailed;
        }
        if (progress)
            showProgress(i, inputs.size(), false);
        if (!inputs.at(i).problem.isEmpty())
            failed(inputs.at(i).file.filePath(), inputs.at(i).problem);
        else
            exportPhoto(inputs.at(i));
    }
    if (progress)
        showProgress(inputs.size(), inputs.size(), true);

    QString error;
    if (!m_options.measurementsFile.isEmpty()
        && !AtomicWrite::writeFile(m_options.measurementsFile, m_measurements.data(), &error))
        failed(m_options.measurementsFile, error);
    m_report.setJobDetails(m_options.job);
    if (!m_options.reportFile.isEmpty() && m_report.photoCount() > 0
        && !m_report.write(m_options.reportFile, &error))
        failed(m_options.reportFile, error);
    return m_failed ? SomeFailed : Success;
}

bool ExportRun::exportPhoto(const Input &input)
{
    const QFileInfo &file = input.file;
    // A photo object of its own, gone with its record once the photo is written.
    ImageFile photo(file);
    if (m_options.unit >= 0)
        photo.setUnit(m_options.unit);
    if (!photo.load()) {
        failed(file.filePath(), loadProblem(file));
        return false;
    }
    const ImageFileData *data = photo.data();
    const int unit = photo.unit() == 0 ? 0 : 1;
    KeptPhoto kept = keptPhoto(data);
    kept.shapes = ShapeStore::onPicture(kept.shapes, QSize(data->width, data->height));
    const QVector<KeptShape> &shapes = kept.shapes;
    const ObjectParameters parameters = Findings::photoParameters(data, kept);
    const QString name = uniqueName(input.name);
    bool ok = true;
    QString error;

    if (!m_options.csvDir.isEmpty()) {
        if (!ThermalPicture::hasTemperatures(data)) {
            say(file.filePath(), QStringLiteral("no temperatures, so no matrix"));
        } else {
            const QString out = QDir(m_options.csvDir).filePath(name + QStringLiteral(".csv"));
            if (!TemperatureCsv::write(data, unit, parameters, out, &error)) {
                failed(out, error);
                ok = false;
            }
        }
    }
    if (!m_options.pngDir.isEmpty()) {
        PicturePainter painter = m_options.span.painter(data, unit);
        painter.setShapes(shapes);
        const QImage image = painter.image(2);
        const QString out = QDir(m_options.pngDir).filePath(name + QStringLiteral(".png"));
        if (image.isNull()) {
            failed(file.filePath(), QStringLiteral("no picture to draw"));
            ok = false;
        } else if (!AtomicWrite::writeWith(out, [&image](QIODevice *d) { return image.save(d, "PNG"); }, &error)) {
            failed(out, error);
            ok = false;
        }
    }
    if (!m_options.measurementsFile.isEmpty())
        MeasurementCsv::appendRows(m_measurements, {input.name, data, unit, shapes, kept.ownParameters,
                                                    kept.parameters, kept.ambientC}, m_options.criteria);
    if (!m_options.reportFile.isEmpty()) {
        SurveyReport::Photo entry = SurveyReport::photo(
            file, data, unit, kept, m_options.criteria,
            m_options.german ? QLocale(QLocale::German, QLocale::Germany) : QLocale());
        entry.info[0] = input.name;
        if (m_options.span.isFixed()) {
            entry.picture = m_options.span.painter(data, unit);
            entry.picture.setShapes(shapes);
        }
        m_report.addPhoto(entry);
    }
    return ok;
}

void ExportRun::findCommonSpan(const QVector<Input> &inputs)
{
    // Only the range is taken; each record goes before the next is read.
    for (const Input &input : inputs) {
        if (interrupted)
            return;
        if (!input.problem.isEmpty())
            continue;
        ImageFile photo(input.file);
        if (photo.load())
            m_options.span.include(photo.data());
    }
}

KeptPhoto ExportRun::keptPhoto(const ImageFileData *data) const
{
    KeptPhoto kept = ShapeStore().photo(ShapeStore::keyOf(data->raw));
    if (!std::isnan(m_options.emissivity) || !std::isnan(m_options.reflectedC)) {
        kept.parameters = Findings::photoParameters(data, kept);
        kept.ownParameters = true;
        if (!std::isnan(m_options.emissivity))
            kept.parameters.emissivity = m_options.emissivity;
        if (!std::isnan(m_options.reflectedC))
            kept.parameters.reflectedC = m_options.reflectedC;
    }
    if (!std::isnan(m_options.ambientC))
        kept.ambientC = m_options.ambientC;
    return kept;
}

QString ExportRun::uniqueName(const QString &photoName)
{
    // A camera starts its numbers again in each folder of a card: a photo of
    // a sub-folder carries the folder in its name ("100/IR_0001.bmp" gives
    // "100_IR_0001"), so the same photo always gets the same name. Photos of
    // the same name given apart get a number rather than overwrite the
    // earlier one's files.
    const QFileInfo relative(photoName);
    QString base = relative.completeBaseName();
    if (relative.path() != QLatin1String("."))
        base = QString(relative.path()).replace(QLatin1Char('/'), QLatin1Char('_')) + QLatin1Char('_') + base;
    QString name = base;
    for (int n = 2; m_names.contains(name.toLower()); ++n)
        name = QStringLiteral("%1-%2").arg(base).arg(n);
    m_names.insert(name.toLower());
    return name;
}

void ExportRun::failed(const QString &path, const QString &reason)
{
    say(path, reason);
    m_failed = true;
}

void ExportRun::say(const QString &path, const QString &reason)
{
    if (m_progressShown)
        m_err << "\r\033[K";   // the message replaces the progress line, which comes back after it
    m_err << "pyrelle-export: " << path << ": " << reason << "\n";
    m_err.flush();
}

void ExportRun::showProgress(int done, int total, bool last)
{
    m_progressShown = !last;
    m_err << "\r" << done << "/" << total << " photos, "
          << QString::number(m_clock.elapsed() / 1000.0, 'f', 1) << " s" << (last ? "\n" : "");
    m_err.flush();
}
