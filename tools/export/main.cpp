// pyrelle-export: temperature matrices, measurement tables, pictures and
// inspection reports of thermal photos, from the command line.
#include "exportrun.h"
#include "optionsfile.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

const char Usage[] =
    "Usage: pyrelle-export [options] PHOTO-OR-FOLDER...\n"
    "  --csv DIR          DIR/<photo name without .bmp>.csv for each photo: the temperature matrix\n"
    "  --measurements F   all kept shapes of all photos in one measurements CSV\n"
    "  --png DIR          DIR/<name>.png for each photo\n"
    "  --tiff DIR         DIR/<name>.tif for each photo: temperatures as 32-bit floats\n"
    "  --report F.pdf     one inspection report of all photos\n"
    "  --unit c|f         unit of every figure (default: each photo's own unit)\n"
    "  --recursive        take the photos of sub-folders too\n"
    "  --language en|de   texts of the report (default: the user's Language option)\n";

const char Formats[] =
    "\n"
    "Folders are taken newest photo first; sub-folders only with --recursive.\n"
    "Output folders are created; every file is written whole or not at all.\n"
    "A photo of a sub-folder is named with its folders: 100/IR_0001.bmp gives\n"
    "100_IR_0001.csv and .png, and 100/IR_0001.bmp in the measurements and the\n"
    "report. Photos of the same name given apart get -2, -3, ... in the order given.\n"
    "\n"
    "Temperature matrix: one line per picture row, top row first; one value per\n"
    "pixel, left to right, separated by commas; each the pixel's temperature in\n"
    "the unit, with two decimals and a full stop; no header; lines end with LF.\n"
    "A photo without decoded temperatures has no matrix.\n"
    "\n"
    "Measurements: the header file,name,type,high,low,avg,pixels,unit, then one\n"
    "line per kept shape; temperatures with one decimal and a full stop (empty\n"
    "when the shape covers no pixel), pixels the count of covered pixels, unit C\n"
    "or F; fields quoted as RFC 4180 asks when they hold a comma or a quote.\n"
    "\n"
    "Picture: the photo as shown, enlarged twice without smoothing, with the kept\n"
    "shapes and their names and a colour scale with temperature ticks.\n"
    "\n"
    "Temperature TIFF: one band of 32-bit floats, the pixel's temperature in the\n"
    "unit, NaN where it has none; the photo's EXIF date, camera and GPS position\n"
    "and its XMP, with XMP Camera:BandName LWIR, for photogrammetry engines.\n"
    "\n"
    "Exit status: 0 all done; 1 a photo, a folder or a file could not be read or\n"
    "written (named on stderr, the others are still done); 2 usage error, or an\n"
    "output that is an existing .bmp photo: nothing is written.\n";

int usageError(QTextStream &err, const QString &message)
{
    err << "pyrelle-export: " << message << "\n" << Usage;
    return ExportRun::UsageError;
}

// The Language option of the program's options file: the user's own file
// first, else the one beside the installed program.
QString languageOption()
{
    const QString app = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        OptionsFile::userPath(),
        app + QStringLiteral("/options.xml"),
        app + QStringLiteral("/../lib/pyrelle/options.xml"),
    };
    for (const QString &path : candidates) {
        if (!QFileInfo(path).isReadable())
            continue;
        for (const auto &value : OptionsFile::values(path)) {
            if (value.first == QLatin1String("Language"))
                return value.second.trimmed();
        }
        return QString();
    }
    return QString();
}

// The program's German catalogue: beside this program in the build tree,
// in the program's own folder when installed.
bool loadGerman(QTranslator &translator)
{
    const QString app = QCoreApplication::applicationDirPath();
    for (const QString &dir : {app, app + QStringLiteral("/../lib/pyrelle")}) {
        if (translator.load(QStringLiteral("GER.qm"), dir))
            return true;
    }
    return false;
}

// Qt's and the shape store's messages go to stderr under the program's
// name; the offscreen platform's complaint about a missing runtime folder
// says nothing to the user and is left out. On a terminal a message first
// clears the progress line it would otherwise run on from.
void messageHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    QTextStream(stderr) << (isatty(STDERR_FILENO) ? "\r\033[K" : "") << "pyrelle-export: " << message << "\n";
}

} // namespace

int main(int argc, char *argv[])
{
    // Runs on servers and in scripts: without a display, draw offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A full disk or a file size limit makes a write fail, not the program die.
    std::signal(SIGXFSZ, SIG_IGN);
    // Ctrl+C stops between two files rather than in the middle of one.
    for (int sig : {SIGINT, SIGTERM})
        std::signal(sig, [](int) { ExportRun::interrupt(); });
    qInstallMessageHandler(messageHandler);

    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pyrelle-export"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption csv(QStringLiteral("csv"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption measurements(QStringLiteral("measurements"), QString(), QStringLiteral("F"));
    const QCommandLineOption png(QStringLiteral("png"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption tiff(QStringLiteral("tiff"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption report(QStringLiteral("report"), QString(), QStringLiteral("F.pdf"));
    const QCommandLineOption unit(QStringLiteral("unit"), QString(), QStringLiteral("c|f"));
    const QCommandLineOption recursive(QStringLiteral("recursive"), QString());
    const QCommandLineOption language(QStringLiteral("language"), QString(), QStringLiteral("en|de"));
    parser.addOptions({help, csv, measurements, png, tiff, report, unit, recursive, language});
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(err, parser.errorText());
    if (parser.isSet(help)) {
        out << Usage << Formats;
        return ExportRun::Success;
    }

    ExportRun::Options options;
    options.csvDir = parser.value(csv);
    options.measurementsFile = parser.value(measurements);
    options.pngDir = parser.value(png);
    options.tiffDir = parser.value(tiff);
    options.reportFile = parser.value(report);
    options.recursive = parser.isSet(recursive);
    options.inputs = parser.positionalArguments();

    if (parser.isSet(unit)) {
        const QString u = parser.value(unit).toLower();
        if (u != QLatin1String("c") && u != QLatin1String("f"))
            return usageError(err, QStringLiteral("--unit wants c or f"));
        options.unit = u == QLatin1String("c") ? 0 : 1;
    }
    if (parser.isSet(language)) {
        const QString l = parser.value(language).toLower();
        if (l != QLatin1String("en") && l != QLatin1String("de"))
            return usageError(err, QStringLiteral("--language wants en or de"));
        options.german = l == QLatin1String("de");
    } else {
        options.german = languageOption() == QLatin1String("GER");
    }
    for (const QCommandLineOption *o : {&csv, &measurements, &png, &tiff, &report}) {
        if (parser.isSet(*o) && parser.value(*o).isEmpty())
            return usageError(err, QStringLiteral("--%1 wants a name").arg(o->names().constFirst()));
    }
    if (options.csvDir.isEmpty() && options.measurementsFile.isEmpty() && options.pngDir.isEmpty()
        && options.tiffDir.isEmpty() && options.reportFile.isEmpty())
        return usageError(err, QStringLiteral("nothing to do: give --csv, --measurements, --png, --tiff or --report"));
    if (options.inputs.isEmpty())
        return usageError(err, QStringLiteral("no photo or folder given"));

    QTranslator translator;
    if (options.german) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        if (loadGerman(translator))
            app.installTranslator(&translator);
        else
            err << "pyrelle-export: the German catalogue GER.qm is missing; the report stays English\n";
    }

    ExportRun run(options, err);
    const ExportRun::Status status = run.run(isatty(STDERR_FILENO));
    if (status == ExportRun::UsageError)
        err << Usage;
    return status;
}
