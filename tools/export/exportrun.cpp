#include "exportrun.h"

#include "atomicfile.h"
#include "atomicwrite.h"
#include "closedthermal.h"
#include "findings.h"
#include "csvwriter.h"
#include "imagefile.h"
#include "imagefiledata.h"
#include "measurementcsv.h"
#include "outputcheck.h"
#include "photometadata.h"
#include "pictora.h"
#include "regularfile.h"
#include "shapestore.h"
#include "reportdate.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QHash>
#include <QLocale>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Set by a signal handler and read by the job threads: a lock-free atomic
// is safe in both places, where a volatile flag is a data race between threads.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

// A photo's output name from its path under the folder it was found in: a
// camera starts its numbers again in each folder of a card, so a photo of
// a sub-folder carries the folder in its name ("100/IR_0001.bmp" gives
// "100_IR_0001") and the same photo always gets the same name.
QString baseName(const QString &relative)
{
    const QFileInfo info(relative);
    QString base = info.completeBaseName();
    if (info.path() != QLatin1String("."))
        base = QString(info.path()).replace(QLatin1Char('/'), QLatin1Char('_')) + QLatin1Char('_') + base;
    return base;
}

} // namespace

ExportRun::ExportRun(const Options &options, QTextStream &err)
    : m_options(options), m_err(err)
{
    // The same language prints the same figures and dates as the window's reports.
    m_report.setLocale(ReportDate::localeFor(options.german));
}

bool ExportRun::checkOutputs()
{
    // Nothing is made yet: a usage error leaves no trace.
    bool ok = true;
    const auto refuse = [this, &ok](const QString &option, const QString &path, const QString &reason) {
        m_err << "pyrelle-export: --" << option << " " << path << ": " << reason << "\n";
        ok = false;
    };
    const QString cannotWrite = QStringLiteral("the folder cannot be made or written into");
    if (!m_options.csvDir.isEmpty() && !OutputCheck::canBeFolder(m_options.csvDir))
        refuse(QStringLiteral("csv"), m_options.csvDir, cannotWrite);
    if (!m_options.pngDir.isEmpty() && !OutputCheck::canBeFolder(m_options.pngDir))
        refuse(QStringLiteral("png"), m_options.pngDir, cannotWrite);
    if (!m_options.tiffDir.isEmpty() && !OutputCheck::canBeFolder(m_options.tiffDir))
        refuse(QStringLiteral("tiff"), m_options.tiffDir, cannotWrite);
    const QPair<QString, QString> files[] = {{QStringLiteral("measurements"), m_options.measurementsFile},
                                             {QStringLiteral("report"), m_options.reportFile}};
    for (const auto &file : files) {
        if (file.second.isEmpty())
            continue;
        const QFileInfo info(OutputCheck::realPath(file.second));
        const QString refusal = OutputCheck::fileRefusal(file.second);
        if (!refusal.isEmpty())
            refuse(file.first, file.second, refusal);
        else if (info.isDir())
            refuse(file.first, file.second, QStringLiteral("a folder of that name is in the way"));
        else if (!OutputCheck::canBeFolder(info.absolutePath()) || (info.exists() && !info.isWritable()))
            refuse(file.first, file.second, QStringLiteral("the file cannot be written"));
    }
    return ok;
}

QVector<ExportRun::Input> ExportRun::collect()
{
    QVector<Input> inputs;
    QVector<int> argument;       // which argument each photo came from
    QStringList given;           // each photo's path as given
    QSet<QString> seen;
    Pictora collection;
    collection.setStopCheck([] { return interrupted.load(); });
    const auto add = [&](const QFileInfo &file, const QString &problem, const QString &relative, int arg,
                         const QString &asGiven) {
        if (seen.contains(file.absoluteFilePath()))
            return;
        seen.insert(file.absoluteFilePath());
        inputs.append({file, problem, QString(), relative});
        argument.append(arg);
        given.append(QDir::cleanPath(asGiven));
    };
    for (int arg = 0; arg < m_options.inputs.size(); ++arg) {
        const QString &path = m_options.inputs.at(arg);
        if (interrupted)
            break;
        const QFileInfo info(path);
        if (info.isDir()) {
            // The program's own listing: photos newest first.
            const QDir folder(info.absoluteFilePath());
            collection.setFolder(folder.path(), !m_options.recursive);
            // The listing passes over a folder it cannot open without a word,
            // and its photos would be missing from a run that says all was done.
            for (const QString &unreadable : collection.unreadableFolders())
                failed(unreadable, QStringLiteral("the folder cannot be read"));
            // Thermal photos we cannot read are no photos of the listing, but named.
            for (const auto &closed : collection.closedPhotos())
                failed(closed.first, ClosedThermal::reason(closed.second));
            for (IImageFile *photo : collection.files()) {
                const QFileInfo file = photo->fileInfo();
                const QString relative = folder.relativeFilePath(file.absoluteFilePath());
                add(file, QString(), relative, arg, path + QLatin1Char('/') + relative);
            }
        } else {
            add(info, info.exists() ? QString() : QStringLiteral("no such file or folder"), info.fileName(), arg, path);
        }
    }
    nameInputs(inputs, argument);
    // Photos of several arguments may share their names: each is then named
    // by its path as given in the measurements and the report.
    if (std::any_of(argument.cbegin(), argument.cend(), [&argument](int a) { return a != argument.first(); })) {
        for (int i = 0; i < inputs.size(); ++i)
            inputs[i].rowName = given.at(i);
    }
    return inputs;
}

void ExportRun::nameInputs(QVector<Input> &inputs, const QVector<int> &argument)
{
    // rowName holds each photo's path under its argument here.
    // Names that meet after mapping are told apart in the order the photos
    // were given (by argument, then by path), never by their times: the
    // same command always names the same photo the same.
    QVector<int> order(inputs.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (argument.at(a) != argument.at(b))
            return argument.at(a) < argument.at(b);
        return inputs.at(a).rowName < inputs.at(b).rowName;
    });
    QSet<QString> used;   // lower case: a memory card's file system ignores case
    for (int i : qAsConst(order)) {
        Input &input = inputs[i];
        const QString base = baseName(input.rowName);
        QString name = base;
        for (int n = 2; used.contains(name.toLower()); ++n)
            name = QStringLiteral("%1-%2").arg(base).arg(n);
        used.insert(name.toLower());
        input.outputName = name;
    }
}

bool ExportRun::checkCollisions(const QVector<Input> &inputs)
{
    // Every output has one owner: two outputs of one name would leave only
    // the later one, and an output over a photo would destroy it.
    QHash<QString, QString> owners;   // real path in lower case -> what it is
    bool ok = true;
    const auto claim = [&](const QString &realPath, const QString &what) {
        const QString key = realPath.toLower();
        const auto it = owners.constFind(key);
        if (it != owners.constEnd()) {
            m_err << "pyrelle-export: " << what << " would be " << it.value() << "\n";
            ok = false;
            return;
        }
        owners.insert(key, what);
    };
    for (const Input &input : inputs) {
        if (input.file.exists())
            claim(input.file.canonicalFilePath(), QStringLiteral("the photo %1").arg(input.file.filePath()));
    }
    if (!m_options.measurementsFile.isEmpty())
        claim(OutputCheck::realPath(m_options.measurementsFile),
              QStringLiteral("--measurements %1").arg(m_options.measurementsFile));
    if (!m_options.reportFile.isEmpty())
        claim(OutputCheck::realPath(m_options.reportFile), QStringLiteral("--report %1").arg(m_options.reportFile));
    const struct { QString folder; const char *suffix; const char *what; } kinds[] = {
        {m_options.csvDir, "csv", "the matrix"}, {m_options.pngDir, "png", "the picture"},
        {m_options.tiffDir, "tif", "the TIFF"}};
    for (const auto &kind : kinds) {
        if (kind.folder.isEmpty())
            continue;
        // The folder's real path once; a file in it only when it is a link.
        const QString folder = OutputCheck::realPath(kind.folder);
        for (const Input &input : inputs) {
            const QString path = PhotoJob::outputPath(kind.folder, input.outputName, kind.suffix);
            const QString real = QFileInfo(path).isSymLink()
                ? OutputCheck::realPath(path)
                : folder + QLatin1Char('/') + input.outputName + QLatin1Char('.') + QLatin1String(kind.suffix);
            if (OutputCheck::hasPhotoSuffix(real)) {
                m_err << "pyrelle-export: " << path << " is a link to " << real << "; a photo is never written over\n";
                ok = false;
            } else {
                claim(real, QStringLiteral("%1 of %2").arg(QLatin1String(kind.what), input.file.filePath()));
            }
        }
    }
    return ok;
}

bool ExportRun::makeFolders()
{
    QStringList folders{m_options.csvDir, m_options.pngDir, m_options.tiffDir};
    for (const QString &file : {m_options.measurementsFile, m_options.reportFile}) {
        if (!file.isEmpty())
            folders.append(QFileInfo(OutputCheck::realPath(file)).absolutePath());
    }
    bool ok = true;
    for (const QString &folder : qAsConst(folders)) {
        if (!folder.isEmpty() && !QDir().mkpath(folder)) {
            failed(folder, QStringLiteral("the folder cannot be made"));
            ok = false;
        }
    }
    return ok;
}

void ExportRun::findCommonSpan(const QVector<Input> &inputs)
{
    // Only the range is taken, of the temperatures the pictures will show;
    // each record goes before the next is read.
    const ShapeStore store;
    const PhotoJob::Settings settings = jobSettings(&store);
    for (const Input &input : inputs) {
        if (interrupted)
            return;
        if (!input.problem.isEmpty())
            continue;
        const std::unique_ptr<QObject> owner(Pictora::createPhoto(input.file));
        IImageFile *photo = qobject_cast<IImageFile *>(owner.get());
        if (photo && photo->load())
            m_options.span.include(photo->data(), PhotoJob::pictureParameters(photo->data(), settings));
    }
}

void ExportRun::interrupt()
{
    interrupted = true;
}

ExportRun::Status ExportRun::run(bool progress)
{
    if (!checkOutputs())
        return UsageError;
    m_clock.start();
    const QVector<Input> inputs = collect();
    if (interrupted) {
        failed(QStringLiteral("interrupted"), QStringLiteral("while looking for photos; nothing was written"));
        return SomeFailed;
    }
    if (inputs.isEmpty()) {
        m_err << "pyrelle-export: no photos found\n";
        return SomeFailed;
    }
    if (!checkCollisions(inputs))
        return UsageError;
    if (!makeFolders())
        return SomeFailed;
    if (m_options.span.mode == PictureSpan::Common && (!m_options.pngDir.isEmpty() || !m_options.reportFile.isEmpty()))
        findCommonSpan(inputs);

    // The jobs write the temperature TIFFs' metadata through Exiv2, whose
    // setup must be done before they start.
    PhotoMetadata::initializeLibrary();
    const int done = work(inputs, progress);
    if (done < inputs.size()) {
        failed(QStringLiteral("interrupted"),
               QStringLiteral("%1 of %2 photos done; the files written are complete").arg(done).arg(inputs.size()));
        return SomeFailed;
    }
    if (progress)
        showProgress(inputs.size(), inputs.size(), true);
    if (interrupted) {
        failed(QStringLiteral("interrupted"), QStringLiteral("all photos done; the measurements and the report not written"));
        return SomeFailed;
    }
    // Page 1 tells the air every photo was judged under: the options over the details file.
    SurveyReport::JobDetails job = m_options.job;
    job.conditions = m_options.conditions;
    m_report.setJobDetails(job);
    writeSummaries();
    return m_failed ? SomeFailed : Success;
}

PhotoJob::Settings ExportRun::jobSettings(const ShapeStore *store) const
{
    PhotoJob::Settings settings;
    settings.csvDir = m_options.csvDir;
    settings.pngDir = m_options.pngDir;
    settings.tiffDir = m_options.tiffDir;
    settings.measurements = !m_options.measurementsFile.isEmpty();
    settings.report = !m_options.reportFile.isEmpty();
    settings.unit = m_options.unit;
    settings.german = m_options.german;
    settings.store = store;
    settings.emissivity = m_options.emissivity;
    settings.reflectedC = m_options.reflectedC;
    settings.windowC = m_options.windowC;
    settings.windowTransmission = m_options.windowTransmission;
    settings.ambientC = m_options.ambientC;
    settings.conditions = m_options.conditions;
    settings.criteria = &m_options.criteria;
    settings.span = &m_options.span;
    settings.palette = m_options.palette;
    settings.view = m_options.view;
    settings.alarms = m_options.alarms;
    return settings;
}

int ExportRun::work(const QVector<Input> &inputs, bool progress)
{
    const ShapeStore store;
    const PhotoJob::Settings settings = jobSettings(&store);
    const int total = inputs.size();
    const int jobs = qBound(1, m_options.jobs, total);

    // The jobs take photos in their order; this thread takes in the results
    // in the same order, so the tables and the report are those of one job,
    // and puts the jobs' files in their places: the waits for the disk are
    // then this thread's, while the jobs go on. A job starts no photo more
    // than `ahead` in front of the last one taken in: that bounds the open files.
    const int ahead = 4 * jobs + 4;
    std::vector<std::optional<PhotoJob::Result>> results(static_cast<size_t>(total));
    std::mutex lock;
    std::condition_variable ready;
    std::condition_variable taken;
    std::atomic<int> next{0};
    int done = 0;
    int running = jobs;
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j) {
        threads.emplace_back([&] {
            for (int i; !interrupted && (i = next.fetch_add(1)) < total;) {
                {
                    std::unique_lock<std::mutex> guard(lock);
                    taken.wait(guard, [&] { return i < done + ahead || interrupted; });
                }
                if (interrupted)
                    break;
                PhotoJob::Result result = PhotoJob::run(inputs.at(i), settings);
                std::lock_guard<std::mutex> guard(lock);
                results[size_t(i)] = std::move(result);
                ready.notify_all();
            }
            std::lock_guard<std::mutex> guard(lock);
            --running;
            ready.notify_all();
        });
    }
    while (done < total) {
        if (progress)
            showProgress(done, total, false);
        std::optional<PhotoJob::Result> result;
        {
            std::unique_lock<std::mutex> guard(lock);
            // A stop signal wakes nobody: look again now and then.
            while (!ready.wait_for(guard, std::chrono::milliseconds(200),
                                   [&] { return results[size_t(done)].has_value() || running == 0; })) {
                if (interrupted)
                    taken.notify_all();
            }
            if (!results[size_t(done)])
                break;   // stopped before this photo
            result.swap(results[size_t(done)]);
        }
        takeResult(*result);
        {
            std::lock_guard<std::mutex> guard(lock);
            ++done;
        }
        taken.notify_all();
    }
    taken.notify_all();
    for (std::thread &thread : threads)
        thread.join();
    // Whatever was taken in is whole, an interrupted run's too.
    commitWritten();
    return done;
}

void ExportRun::takeResult(PhotoJob::Result &result)
{
    for (const PhotoJob::Message &message : result.messages) {
        if (message.fault)
            failed(message.path, message.reason);
        else
            say(message.path, message.reason);
    }
    // The files go in in the order of the photos, each whole, a batch at a
    // time: one sync for many files is far less waiting than one each.
    for (PhotoJob::Output &output : result.outputs)
        m_written.push_back(std::move(output));
    if (m_written.size() >= WrittenBatch)
        commitWritten();
    if (!result.read)
        return;
    ++m_photosRead;
    m_measurements.append(result.rows);
    if (result.hasEntry)
        m_report.addPhoto(result.entry);
}

void ExportRun::commitWritten()
{
    std::vector<AtomicFile *> files;
    for (const PhotoJob::Output &output : m_written)
        files.push_back(output.file.get());
    AtomicFile::syncTogether(files);
    for (PhotoJob::Output &output : m_written) {
        if (!output.file->commit())
            failed(output.path, output.file->errorString());
    }
    m_written.clear();
}

void ExportRun::writeSummaries()
{
    QString error;
    if (!m_options.measurementsFile.isEmpty()) {
        // A run that read no photo has no table, and an older one stays.
        if (m_photosRead == 0) {
            failed(m_options.measurementsFile, QStringLiteral("not written, as no photo could be read"));
        } else {
            CsvWriter header;
            MeasurementCsv::appendHeader(header);
            if (!AtomicWrite::writeFile(m_options.measurementsFile, header.data() + m_measurements, &error))
                failed(m_options.measurementsFile, error);
        }
    }
    if (!m_options.reportFile.isEmpty()) {
        if (m_report.photoCount() == 0) {
            failed(m_options.reportFile, QStringLiteral("not written, as no photo could be read"));
        } else {
            // Ctrl+C while the pages are painted drops the report.
            m_report.setStopRequest([] { return interrupted.load(); });
            if (!m_report.write(m_options.reportFile, &error))
                failed(m_options.reportFile, error);
        }
    }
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
