// Writes the pictures of the resource bundle into app/resources/image (or
// into the folder given as the first argument).

#include "artwork.h"
#include "icowriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QDir dir(args.size() > 1 ? args.at(1) : QStringLiteral(PYRELLE_IMAGE_DIR));
    QTextStream err(stderr);
    if (!dir.exists()) {
        err << "No such folder: " << dir.path() << '\n';
        return 1;
    }

    const QVector<Artwork::Picture> pictures = Artwork::pictures();
    for (const Artwork::Picture &picture : pictures) {
        if (!picture.image.save(dir.filePath(picture.fileName), "PNG")) {
            err << "Can not write " << dir.filePath(picture.fileName) << '\n';
            return 1;
        }
    }

    QFile ico(dir.filePath(QStringLiteral("app2.ico")));
    if (!ico.open(QIODevice::WriteOnly)
        || ico.write(IcoWriter::encode(Artwork::appIcons())) < 0 || !ico.flush()) {
        err << "Can not write " << ico.fileName() << '\n';
        return 1;
    }
    err << "Wrote " << pictures.size() + 1 << " pictures to " << dir.path() << '\n';
    return 0;
}
