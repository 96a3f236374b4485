// Writes the pictures of the resource bundle into app/resources/image and the
// desktop icons into app/resources/icons (or into the folders given as the
// first and second argument).

#include "artwork.h"
#include "icowriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

// Stops at the first failure with exit code 1; pictures saved before it stay in place.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The arguments go by position: a single one replaces the picture folder only, and the icon
    // folder keeps its built-in path.
    const QDir dir(args.size() > 1 ? args.at(1) : QStringLiteral(PYRELLE_IMAGE_DIR));
    const QDir iconDir(args.size() > 2 ? args.at(2) : QStringLiteral(PYRELLE_ICON_DIR));
    QTextStream err(stderr);
    // Both folders are checked before anything is written, so a missing icon folder does not leave
    // the pictures half updated. Neither folder is created here.
    for (const QDir &folder : {dir, iconDir}) {
        if (!folder.exists()) {
            err << "No such folder: " << folder.path() << '\n';
            return 1;
        }
    }

    const QVector<Artwork::Picture> pictures = Artwork::pictures();
    for (const Artwork::Picture &picture : pictures) {
        if (!picture.image.save(dir.filePath(picture.fileName), "PNG")) {
            err << "Can not write " << dir.filePath(picture.fileName) << '\n';
            return 1;
        }
    }

    QFile ico(dir.filePath(QStringLiteral("app2.ico")));
    // QFile buffers its writes, so an error such as a full disk may show only at the flush;
    // testing it here keeps the run from reporting success too early.
    if (!ico.open(QIODevice::WriteOnly)
        || ico.write(IcoWriter::encode(Artwork::appIcons())) < 0 || !ico.flush()) {
        err << "Can not write " << ico.fileName() << '\n';
        return 1;
    }
    const QVector<Artwork::Picture> icons = Artwork::desktopIcons();
    for (const Artwork::Picture &icon : icons) {
        if (!icon.image.save(iconDir.filePath(icon.fileName), "PNG")) {
            err << "Can not write " << iconDir.filePath(icon.fileName) << '\n';
            return 1;
        }
    }
    QFile svg(iconDir.filePath(QStringLiteral("pyrelle.svg")));
    if (!svg.open(QIODevice::WriteOnly) || svg.write(Artwork::scalableIcon()) < 0 || !svg.flush()) {
        err << "Can not write " << svg.fileName() << '\n';
        return 1;
    }
    // The added ones count app2.ico and pyrelle.svg, which are not in the two lists. This summary
    // goes to stderr too.
    err << "Wrote " << pictures.size() + 1 << " pictures to " << dir.path() << " and " << icons.size() + 1
        << " icons to " << iconDir.path() << '\n';
    return 0;
}
