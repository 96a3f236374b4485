// Filling both photo listers with a large folder, against a loop that only
// makes the same Qt objects (items, the shared placeholder, one label per
// row, the same ten pictures) in the same run. The fill must stay within
// three times that loop.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPluginLoader>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <unistd.h>

#include "benchcollection.h"
#include "iiconara.h"
#include "iiconara2.h"
#include "itemroles.h"
#include "photogen.h"

namespace {

constexpr int FolderPhotos = 5000;
constexpr int PicturedRows = 10;
constexpr double Limit = 3.0;
const char *const FillName = "BM_FillBothListers";
const char *const BaselineName = "BM_CreateObjectsOnly";

// Ten generated photos, then hard links to one of them: 5,000 photo files
// without 1.1 GB on the disk.
const QStringList &folderPaths()
{
    // Built before the path list, whose lambda writes into it, and kept until the process ends, so
    // both benchmarks read the same files and the folder is removed at exit.
    static QTemporaryDir dir;
    static const QStringList paths = [] {
        QStringList out;
        PhotoGen::PhotoSpec recipe;
        for (int i = 0; i < FolderPhotos; ++i) {
            const QString path = dir.filePath(QStringLiteral("IMG_%1.bmp").arg(i, 5, 10, QLatin1Char('0')));
            recipe.seed = quint32(i + 1);
            // Indexes 0 to 10 are written, each with its own seed, and 11 to 4999 are links to
            // index 10. The link source is already in the list by then, because each path is
            // appended before the next turn.
            const bool written = i <= PicturedRows
                ? PhotoGen::writePhoto(path, recipe)
                : ::link(QFile::encodeName(out.at(PicturedRows)).constData(), QFile::encodeName(path).constData()) == 0;
            if (!written)
                qFatal("cannot write %s", qPrintable(path));
            out.append(path);
        }
        return out;
    }();
    return paths;
}

template<typename Interface>
Interface *plugin(const char *name)
{
    // The loader going out of scope does not unload the library, so the returned pointer stays
    // good. A later call for the same name gets the same root object again.
    QPluginLoader loader(QStringLiteral(PYRELLE_PLUGIN_DIR "/lib%1.so").arg(QLatin1String(name)));
    auto *found = qobject_cast<Interface *>(loader.instance());
    if (!found)
        qFatal("cannot load %s: %s", name, qPrintable(loader.errorString()));
    return found;
}

void fillBoth(benchmark::State &state)
{
    BenchCollection collection(folderPaths());
    IIconara *icons = plugin<IIconara>("Iconara");
    IIconara2 *table = plugin<IIconara2>("Iconara2");
    for (auto _ : state) {
        state.PauseTiming();
        // Done with the clock stopped, so making 5,000 new photo objects does not count towards
        // the fill.
        collection.reset();
        state.ResumeTiming();
        icons->setFiles(&collection);
        table->setFiles(&collection);
    }
    // Each widget counts its own rows, so a complete fill reports 5000 + 5000 = 10000.
    state.counters["rows"] = qobject_cast<QListWidget *>(icons->object())->count()
                             + qobject_cast<QTableWidget *>(table->object())->rowCount();
    // The plugin objects outlive this function but the collection does not, so both listers are
    // handed null before it is destroyed.
    icons->setFiles(nullptr);
    table->setFiles(nullptr);
}

// The same objects with ready-made texts: what any fill has to pay for.
void createObjectsOnly(benchmark::State &state)
{
    const QStringList &paths = folderPaths();
    QStringList names, folders;
    for (const QString &path : paths) {
        names.append(QFileInfo(path).fileName());
        folders.append(QFileInfo(path).absolutePath());
    }
    const QString time = QStringLiteral("01/02/24 10:00 AM");
    const QString size = QStringLiteral(" 225.6KB");

    QListWidget icons;
    icons.setViewMode(QListView::IconMode);
    icons.setIconSize(QSize(144, 192));
    QTableWidget table;
    table.setColumnCount(5);
    // QPointer turns null when its label is deleted elsewhere, and it owns nothing, so parentless
    // labels have to be deleted by hand.
    QList<QPointer<QLabel>> labels;
    for (auto _ : state) {
        icons.clear();
        table.clearContents();
        for (const QPointer<QLabel> &label : qAsConst(labels)) {
            // The ten labels put into cells have a parent and are left to the table. The other
            // 4,990 have none and would leak.
            if (label && !label->parent())
                delete label.data();
        }
        labels.clear();
        table.setRowCount(0);

        // Scaled once a pass. The 4,990 rows without a picture share this icon's data instead of
        // each holding a pixmap.
        const QIcon placeholder(QPixmap(QStringLiteral(":/image/image2.png"))
                                    .scaled(144, 192, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        // The rows must exist before the loop, since setItem() and setCellWidget() only work on
        // cells inside the table.
        table.setRowCount(paths.size());
        for (int row = 0; row < paths.size(); ++row) {
            auto *item = new QListWidgetItem;
            item->setData(PhotoFileRole, QVariant::fromValue(quintptr(row + 1)));
            auto *label = new QLabel;
            labels.append(label);
            if (row < PicturedRows) {
                // Decoded from disk once per row and scaled twice, for the list icon and for the
                // table label.
                const QImage picture(paths.at(row));
                item->setIcon(QPixmap::fromImage(picture.scaled(144, 192, Qt::KeepAspectRatio, Qt::FastTransformation)));
                label->setPixmap(QPixmap::fromImage(picture.scaled(34, 34, Qt::KeepAspectRatio, Qt::FastTransformation)));
                table.setCellWidget(row, 0, label);
            } else {
                item->setIcon(placeholder);
            }
            item->setText(names.at(row));
            icons.addItem(item);

            auto *name = new QTableWidgetItem(names.at(row));
            name->setData(PhotoFileRole, QVariant::fromValue(quintptr(row + 1)));
            table.setItem(row, 1, name);
            table.setItem(row, 2, new QTableWidgetItem(time));
            table.setItem(row, 3, new QTableWidgetItem(size));
            table.setItem(row, 4, new QTableWidgetItem(folders.at(row)));
        }
    }
    // The last pass has no following pass to clear up after it, so its parentless labels go here.
    for (const QPointer<QLabel> &label : qAsConst(labels)) {
        if (label && !label->parent())
            delete label.data();
    }
}

// Remembers the times per iteration of every run, for the check at the end.
class CheckingReporter : public benchmark::ConsoleReporter
{
public:
    struct Times
    {
        double real = 0;
        double cpu = 0;
    };
    std::map<std::string, Times> times;   // by the benchmark's own name

    // Tabular output without the colour flag, which the default options would include.
    CheckingReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // Skips aggregate rows such as mean or median, and keeps the division below away from
            // zero iterations. With repetitions the last one overwrites the earlier ones.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.run_name.function_name] = {run.real_accumulated_time / double(run.iterations),
                                                     run.cpu_accumulated_time / double(run.iterations)};
        }
        // The base class still prints the usual table.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// MinTime adds a suffix to the printed name but not to function_name, so looking up the plain
// FillName works.
BENCHMARK(fillBoth)->Name(FillName)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(createObjectsOnly)->Name(BaselineName)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform while being constructed. A value
    // already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CheckingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto fill = reporter.times.find(FillName);
    const auto base = reporter.times.find(BaselineName);
    // A filter on the command line can leave one benchmark out. Without both times there is no
    // ratio, and the run counts as passed.
    if (fill == reporter.times.end() || base == reporter.times.end())
        return 0;
    // CPU time decides: on a shared machine the wall clock also counts waiting for a core.
    const double cpuRatio = fill->second.cpu / base->second.cpu;
    const double realRatio = fill->second.real / base->second.real;
    std::printf("fill / objects only: CPU %.2f, real %.2f (limit %.1f)\n", cpuRatio, realRatio, Limit);
    // With 90 ms against 36 ms the ratio is 2.5 and the exit code 0; 120 ms against 30 ms gives
    // 4.0 and 1.
    return cpuRatio <= Limit ? 0 : 1;
}
