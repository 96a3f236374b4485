// The collection over deep folder trees and many re-listings, each against
// a yardstick measured in the same run.
#include "imagefile.h"
#include "photogen.h"
#include "pictora.h"
#include "processmemory.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int ChainDepth = 2000;
constexpr int FolderPhotos = 300;
constexpr int Switches = 200;

// A photo-sized file holding only the picture header: a scan reads no content.
bool writeSparsePhoto(const QString &path)
{
    static const QByteArray header = PhotoGen::photoBytes(PhotoGen::PhotoSpec()).left(4096);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(header) == header.size() && f.resize(PhotoGen::ShortSize);
}

// root/d/d/.../d, ChainDepth folders, with a photo at the top and at the
// bottom; made once, one level at a time from each folder's handle.
QString chainTree()
{
    const QString root = QStringLiteral("/tmp/pyrelle-bench-chain-%1").arg(ChainDepth);
    const QString done = root + QStringLiteral("/.complete");
    if (QFile::exists(done))
        return root;
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < ChainDepth && fd >= 0; ++i) {
        const int next = ::mkdirat(fd, "d", 0700) == 0 ? ::openat(fd, "d", O_RDONLY | O_DIRECTORY) : -1;
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        qFatal("cannot make the folder chain under %s", qPrintable(root));
    ::close(fd);
    QString bottom = root;
    for (int i = 0; i < ChainDepth; ++i)
        bottom += QStringLiteral("/d");
    if (!writeSparsePhoto(root + QStringLiteral("/IR_0001.bmp")) || !writeSparsePhoto(bottom + QStringLiteral("/IR_0002.bmp")))
        qFatal("cannot write the chain's photos under %s", qPrintable(root));
    QFile(done).open(QIODevice::WriteOnly);
    return root;
}

// Two folders of FolderPhotos photos each, made once.
QString twoFolders()
{
    const QString root = QStringLiteral("/tmp/pyrelle-bench-relist-%1").arg(FolderPhotos);
    const QString done = root + QStringLiteral("/.complete");
    if (QFile::exists(done))
        return root;
    QDir(root).removeRecursively();
    for (const char *folder : {"a", "b"}) {
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder));
        for (int i = 0; i < FolderPhotos; ++i) {
            if (!writeSparsePhoto(root + QStringLiteral("/%1/IR_%2.bmp").arg(QLatin1String(folder)).arg(i, 4, 10, QLatin1Char('0'))))
                qFatal("cannot write the folders under %s", qPrintable(root));
        }
    }
    QFile(done).open(QIODevice::WriteOnly);
    return root;
}

void BM_ScanDeepChain(benchmark::State &state)
{
    const QString root = chainTree();
    Pictora pictora;
    int found = 0;
    for (auto _ : state) {
        pictora.setFolder(root, false);
        found = pictora.files().size();
    }
    state.counters["photos"] = found;
}
BENCHMARK(BM_ScanDeepChain)->Unit(benchmark::kMillisecond);

int posixWalk(const std::string &folder)
{
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    int photos = 0;
    while (dirent *e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string path = folder + '/' + e->d_name;
        struct statx st;
        if (statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE | STATX_BTIME, &st) != 0)
            continue;
        if (S_ISDIR(st.stx_mode))
            photos += posixWalk(path);
        else if (S_ISREG(st.stx_mode))
            ++photos;
    }
    closedir(dir);
    return photos;
}

// The yardstick: readdir and statx of every entry, by path, nothing remembered.
void BM_ScanDeepChainPosix(benchmark::State &state)
{
    const std::string root = chainTree().toStdString();
    int found = 0;
    for (auto _ : state)
        found = posixWalk(root);
    state.counters["photos"] = found;
}
BENCHMARK(BM_ScanDeepChainPosix)->Unit(benchmark::kMillisecond);

// Resident memory added by Switches re-listings that alternate between two
// folders of FolderPhotos photos. Argument 1, the yardstick: every photo
// stays held by a listener, so none is reclaimed, as the collection kept
// every photo it made before.
void BM_ResidentAfterRelists(benchmark::State &state)
{
    const QString root = twoFolders();
    const bool holdAll = state.range(0) == 1;
    for (auto _ : state) {
        Pictora pictora;
        QObject holder;
        pictora.setFolder(root + QStringLiteral("/a"), true);
        pictora.setFolder(root + QStringLiteral("/b"), true);
        malloc_trim(0);
        const size_t before = ProcessMemory::residentBytes();
        for (int i = 0; i < Switches; ++i) {
            pictora.setFolder(root + ((i % 2) ? QStringLiteral("/b") : QStringLiteral("/a")), true);
            if (!holdAll)
                continue;
            for (IImageFile *photo : pictora.files())
                QObject::connect(qobject_cast<ImageFile *>(photo->object()), &ImageFile::updateUnit, &holder, [] {});
        }
        const size_t after = ProcessMemory::residentBytes();
        state.counters["resident_MB"] = after > before ? double(after - before) / 1e6 : 0.0;
    }
}
BENCHMARK(BM_ResidentAfterRelists)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
