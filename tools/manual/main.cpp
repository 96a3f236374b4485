// Renders the user manual: pyrelle-manual <manual.md> <output.pdf>

#include "manualrenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

// The exit status tells the caller what happened: 2 for a wrong number of arguments, 1 when the
// source cannot be read or the PDF cannot be written, 0 on success.
int main(int argc, char *argv[])
{
    // Qt's fonts and text layout need a QGuiApplication, so it is created before any rendering.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: pyrelle-manual <manual.md> <output.pdf>\n";
        return 2;
    }

    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        err << "Can not read " << args.at(1) << ": " << source.errorString() << '\n';
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());

    QString error;
    // Screenshots lie beside the source, under pictures/.
    if (!ManualRenderer::render(markdown, args.at(2), &error, QFileInfo(args.at(1)).absolutePath())) {
        err << "Can not write " << args.at(2) << ": " << error << '\n';
        return 1;
    }
    return 0;
}
