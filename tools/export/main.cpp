// pyrelle-export: temperature matrices, measurement tables, pictures and
// inspection reports of thermal photos, from the command line.
#include "alarms.h"
#include "buildingphysics.h"
#include "colourpalette.h"
#include "exportrun.h"
#include "objectcorrection.h"
#include "optionsfile.h"
#include "thermalpicture.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>
#include <QThread>
#include <QTranslator>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

// More jobs than this only fight over the disk.
constexpr int MaxJobs = 64;

// Printed on stdout by --help and on stderr after a usage error. The options are registered in
// main with empty descriptions, so this text is the only place where they are explained: an option
// added to the parser, or a limit changed in the checks, has to be changed here by hand as well.
const char Usage[] =
    "Usage: pyrelle-export [options] PHOTO-OR-FOLDER...\n"
    "  --csv DIR          DIR/<photo name without .bmp>.csv for each photo: the temperature matrix\n"
    "  --measurements F   all kept shapes of all photos in one measurements CSV\n"
    "  --png DIR          DIR/<name>.png for each photo\n"
    "  --view thermal|visual|blend|pip|edges\n"
    "                     the view the pictures are drawn in (default thermal), with the visual\n"
    "                     photo at the alignment kept for each photo\n"
    "  --tiff DIR         DIR/<name>.tif for each photo: temperatures as 32-bit floats\n"
    "  --report F.pdf     one inspection report of all photos\n"
    "  --unit c|f         unit of every figure (default: each photo's own unit)\n"
    "  --recursive        take the photos of sub-folders too\n"
    "  --language en|de   texts of the report (default: the user's Language option)\n"
    "  --jobs N           work on N photos at once (default: one per processor core)\n"
    "  --emissivity E     emissivity of every photo, 0.01 to 1.00 (shapes with their own keep theirs)\n"
    "  --reflected T      reflected temperature of every photo, in the unit of --unit (default C)\n"
    "  --ambient T        ambient temperature for the findings' dT, in the same unit\n"
    "  --window T         IR window (or external optics) temperature of every radiometric photo, in\n"
    "                     the same unit (-60 to 200 C)\n"
    "  --window-transmission TAU\n"
    "                     its transmission, above 0 and at most 1 (shapes with a window of their\n"
    "                     own keep theirs)\n"
    "  --indoor T         indoor air temperature of every photo, in the same unit\n"
    "  --indoor-humidity RH\n"
    "                     relative humidity of the indoor air, percent (above 0, at most 100)\n"
    "  --outdoor T        outdoor temperature of every photo, in the same unit\n"
    "  --criteria FILE    the classes of findings (default: the user's criteria.json, else built in)\n"
    "  --company TEXT, --inspector TEXT, --customer TEXT, --site TEXT, --job TEXT\n"
    "                     the job's details on the report's first page\n"
    "  --logo FILE        a PNG or JPEG logo for the first page (within 40 x 20 mm)\n"
    "  --details FILE     the job's details from a JSON file (keys as the options, \"logo\" a file name,\n"
    "                     \"indoor\" and \"outdoor\" in C, \"indoorHumidity\" and \"outdoorHumidity\" in\n"
    "                     percent, \"conditions\" {\"wind\", \"sun\", \"weather\", \"pressure\"} as texts,\n"
    "                     \"signature\" {\"name\", \"qualification\", \"place\", \"date\" YYYY-MM-DD,\n"
    "                     \"picture\" a file name}); options given as well win\n"
    "  --span auto|common|LOW:HIGH\n"
    "                     the range the pictures are drawn at: each photo's own (default), one\n"
    "                     common to all photos of the run, or LOW to HIGH in the unit of --unit\n"
    "  --palette camera|iron|grey|rainbow\n"
    "                     the colours of the pictures: each photo's own (default; iron for a photo\n"
    "                     without), or one palette for all\n"
    "  --alarm dewpoint|mould|insulation\n"
    "                     colour the pixels at the dew point plus a margin, at the mould\n"
    "                     temperature or below an f_Rsi limit in the pictures of --png and\n"
    "                     --report, and tell each shape's share of them in the report;\n"
    "                     repeated or a comma list; needs the indoor air (and --outdoor for\n"
    "                     insulation), given or kept; margin and limit as kept by the program\n";

// Printed after Usage for --help and not on a usage error, which keeps the error's reason close to
// the text that follows it. The blank first line separates the two blocks.
const char Formats[] =
    "\n"
    "Folders are taken newest photo first; sub-folders only with --recursive.\n"
    "A thermal JPEG in a maker's own closed format (a drone's, whose temperatures\n"
    "need the maker's library) cannot be read: it is named on stderr, status 1.\n"
    "Output folders are created once the work starts; every file is written whole\n"
    "or not at all, and a full disk is named as such.\n"
    "A photo of a sub-folder is named with its folders: 100/IR_0001.bmp gives\n"
    "100_IR_0001.csv and .png, and 100/IR_0001.bmp in the measurements and the\n"
    "report. Photos of the same name given apart get -2, -3, ... in the order given;\n"
    "photos of several arguments are named by their paths as given in the\n"
    "measurements and the report. Any number of jobs writes the same files.\n"
    "\n"
    "Temperature matrix: one line per picture row, top row first; one value per\n"
    "pixel, left to right, separated by commas; each the pixel's temperature in\n"
    "the unit, with two decimals and a full stop; no header; lines end with LF.\n"
    "A photo without decoded temperatures has no matrix.\n"
    "\n"
    "Measurements: the header file,name,type,high,low,avg,pixels,unit,emissivity,\n"
    "reflected,delta,class,comment,frsi,risk, then one line per kept shape; temperatures with\n"
    "one decimal and a full stop (empty when the shape has no pixel with a\n"
    "temperature), pixels the count of those pixels, unit C or F, the emissivity\n"
    "and reflected temperature in force as they are used (0.80, 0.055; 20.0,\n"
    "20.25), dT against the reference shape or the ambient with one decimal and\n"
    "its class as written (empty without either), the shape's comment, its lowest\n"
    "temperature factor f_Rsi (two decimals; empty without indoor and outdoor\n"
    "temperatures, or when indoors is no warmer) and its risk: condensation at or\n"
    "below the dew point of the indoor air, else mould at or below its mould\n"
    "temperature, else empty; fields\n"
    "quoted as RFC 4180 asks when they hold a comma or a quote; a text beginning\n"
    "with =, +, - or @ gets an apostrophe before it, so that a spreadsheet shows\n"
    "it as text. Halfway values round away from zero.\n"
    "\n"
    "Picture: the photo as shown, enlarged twice without smoothing, with the kept\n"
    "shapes and their names and a colour scale with temperature ticks. With --view\n"
    "the picture is the thermal picture's area in that view: the visual photo alone,\n"
    "blended half and half, the thermal picture inset in the camera's crop, or the\n"
    "visual photo's edges over the thermal colours; the scale and the shapes stay\n"
    "the thermal picture's. A photo without a visual photo is drawn as thermal, with\n"
    "a note on stderr that does not change the exit status.\n"
    "\n"
    "With --alarm, each picture carries a legend of its alarms and their\n"
    "thresholds; a photo whose conditions decide no alarm is named on stderr, and\n"
    "its picture is drawn without it.\n"
    "\n"
    "Temperature TIFF: one band of 32-bit floats, the pixel's temperature in the\n"
    "unit, NaN where it has none; the photo's EXIF date, camera and GPS position\n"
    "and its XMP, with XMP Camera:BandName LWIR, for photogrammetry engines.\n"
    "\n"
    "Exit status: 0 all done; 1 a photo, a folder or a file could not be read or\n"
    "written, a photo has no temperatures or its kept shapes cannot be read (named\n"
    "on stderr, the others are still done); 2 usage error, an output named like\n"
    "a photo or leading to one through a link, or two outputs of one name:\n"
    "nothing is written.\n";

// Returns the exit status as well as printing, so that a check in main can report and leave in one
// return statement. The message stands before the usage text, on a line of its own under the
// program's name.
int usageError(QTextStream &err, const QString &message)
{
    err << "pyrelle-export: " << message << "\n" << Usage;
    return ExportRun::UsageError;
}

// The Language option of the program's options file: the user's own file
// first, else the one beside the installed program.
QString languageOption()
{
    // The application object has to exist by now, because Qt works out the program's folder from
    // it. The paths below hang on that folder, not on the current directory, so the result does
    // not depend on where the command is started.
    const QString app = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        OptionsFile::userPath(),
        app + QStringLiteral("/options.xml"),
        app + QStringLiteral("/../lib/pyrelle/options.xml"),
    };
    // The first readable file settles the language alone; the files are not merged. An unreadable
    // or absent one is passed over and the next candidate is tried.
    for (const QString &path : candidates) {
        if (!QFileInfo(path).isReadable())
            continue;
        // The pairs are searched in file order and the first Language entry wins, should the file
        // hold several. Its value is trimmed because the caller compares it with GER exactly.
        for (const auto &value : OptionsFile::values(path)) {
            if (value.first == QLatin1String("Language"))
                return value.second.trimmed();
        }
        // A readable file without the entry ends the search here. If the user's own file has no
        // Language, the installed file is not asked, and the empty result means English in main.
        return QString();
    }
    // No candidate could be read. The empty string is not GER, so the caller falls back to English
    // just as for a file without the entry.
    return QString();
}

// The program's German catalogue: beside this program in the build tree,
// in the program's own folder when installed.
bool loadGerman(QTranslator &translator)
{
    // Like languageOption, this needs the application object for the program's folder.
    const QString app = QCoreApplication::applicationDirPath();
    // The build tree's place is tried before the installed one, and the first catalogue that loads
    // ends the loop. load returns false for a file that is absent or is no valid catalogue, which
    // simply moves on to the next folder.
    for (const QString &dir : {app, app + QStringLiteral("/../lib/pyrelle")}) {
        if (translator.load(QStringLiteral("GER.qm"), dir))
            return true;
    }
    // Not fatal to the run: main answers false with a note on stderr and carries on with the
    // English texts.
    return false;
}

// Qt's and the shape store's messages go to stderr under the program's
// name; the offscreen platform's complaint about a missing runtime folder
// says nothing to the user and is left out. On a terminal a message first
// clears the progress line it would otherwise run on from.
void messageHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // Matched by its beginning only, since the rest of the message varies. The test comes before
    // anything is written, so a dropped message does not wipe the progress line either.
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    // The carriage return goes to the start of the line and the escape sequence erases to its end.
    // When stderr is a file or a pipe neither is written, so logs hold plain text. The temporary
    // stream flushes when the statement ends, and because each call has its own, messages from
    // several threads share no stream state here.
    QTextStream(stderr) << (isatty(STDERR_FILENO) ? "\r\033[K" : "") << "pyrelle-export: " << message << "\n";
}

// A temperature option's value in degrees Celsius, given in the run's unit.
bool readTemperature(const QString &text, bool fahrenheit, double *celsius)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Qt's conversion accepts the words nan and inf as numbers, so ok alone is not enough. A NaN
    // let through would later read as an option that was not given. On failure celsius is left
    // untouched.
    if (!ok || !std::isfinite(value))
        return false;
    *celsius = ThermalPicture::toCelsius(value, fahrenheit);
    // The value is now in Celsius and its range is still unchecked: each caller compares it with
    // its own limits. With --unit f, 68 arrives as 20; with c or no unit it stays 68.
    return true;
}

// --emissivity, --reflected and --ambient into options; false with the
// reason when a value is not a number or out of its limits.
bool readParameters(const QCommandLineParser &parser, const QCommandLineOption &emissivity,
                    const QCommandLineOption &reflected, const QCommandLineOption &ambient,
                    ExportRun::Options &options, QString *error)
{
    // The unit must be in options before this is called. The default of -1, each photo's own unit,
    // counts as Celsius here, because one value given for the whole run cannot follow the photos.
    const bool fahrenheit = options.unit == 1;
    // An option that is not given leaves its field at NaN, which stands for each photo's own
    // value. The same holds for the other parameters below.
    if (parser.isSet(emissivity)) {
        bool ok = false;
        const double e = parser.value(emissivity).trimmed().toDouble(&ok);
        // The range is written as a negated "inside" test on purpose. Every comparison with NaN is
        // false, so the typed word nan fails the inner test and is refused; a plain e < Min || e >
        // Max would let it through.
        if (!ok || !(e >= ObjectCorrection::MinEmissivity && e <= ObjectCorrection::MaxEmissivity)) {
            *error = QStringLiteral("--emissivity wants a number from 0.01 to 1.00, not \"%1\"").arg(parser.value(emissivity));
            return false;
        }
        // Stored only after the check, so options never holds a refused emissivity. There is no
        // unit to convert.
        options.emissivity = e;
    }
    // A refused temperature makes the function return at once, so only the first bad option is
    // reported.
    if (parser.isSet(reflected)) {
        double c = 0.0;
        // The order matters: c is meaningful only once readTemperature has succeeded. The limits
        // are compared in Celsius, after the conversion, and are converted back to the run's unit
        // for the message, so the user sees them in the unit they typed.
        if (!readTemperature(parser.value(reflected), fahrenheit, &c)
            || !(c >= ObjectCorrection::MinReflectedC && c <= ObjectCorrection::MaxReflectedC)) {
            *error = QStringLiteral("--reflected wants a temperature from %1 to %2 %3, not \"%4\"")
                         .arg(ThermalPicture::inUnit(ObjectCorrection::MinReflectedC, fahrenheit))
                         .arg(ThermalPicture::inUnit(ObjectCorrection::MaxReflectedC, fahrenheit))
                         .arg(fahrenheit ? QStringLiteral("F") : QStringLiteral("C"), parser.value(reflected));
            return false;
        }
        // Kept in Celsius whatever --unit says; the unit from here on concerns only how figures
        // are shown.
        options.reflectedC = c;
    }
    // Ambient shares the limits of the reflected temperature; there is no separate pair of
    // constants for it.
    if (parser.isSet(ambient)) {
        double c = 0.0;
        if (!readTemperature(parser.value(ambient), fahrenheit, &c)
            || !(c >= ObjectCorrection::MinReflectedC && c <= ObjectCorrection::MaxReflectedC)) {
            *error = QStringLiteral("--ambient wants a temperature, not \"%1\"").arg(parser.value(ambient));
            return false;
        }
        options.ambientC = c;
    }
    return true;
}

// --window and --window-transmission into options; false with the reason
// when a value is not a number or out of its limits.
bool readWindow(const QCommandLineParser &parser, const QCommandLineOption &window,
                const QCommandLineOption &transmission, ExportRun::Options &options, QString *error)
{
    // As in readParameters, a unit of -1 is read as Celsius, so --unit must have been handled
    // before.
    const bool fahrenheit = options.unit == 1;
    // Temperature and transmission are checked independently. Giving just one is allowed and
    // leaves the other at NaN, which means each photo's own value for that one.
    if (parser.isSet(window)) {
        double c = 0.0;
        // Short-circuits like the checks above: the range is tested only on a value that was read.
        // The window has limits of its own, apart from those of the reflected temperature.
        if (!readTemperature(parser.value(window), fahrenheit, &c)
            || !(c >= ObjectCorrection::MinWindowC && c <= ObjectCorrection::MaxWindowC)) {
            *error = QStringLiteral("--window wants a temperature from %1 to %2 %3, not \"%4\"")
                         .arg(ThermalPicture::inUnit(ObjectCorrection::MinWindowC, fahrenheit))
                         .arg(ThermalPicture::inUnit(ObjectCorrection::MaxWindowC, fahrenheit))
                         .arg(fahrenheit ? QStringLiteral("F") : QStringLiteral("C"), parser.value(window));
            return false;
        }
        options.windowC = c;
    }
    if (parser.isSet(transmission)) {
        bool ok = false;
        const double t = parser.value(transmission).trimmed().toDouble(&ok);
        // The lower bound is strict: 0 is refused while any positive number up to the maximum
        // passes. The negated form refuses NaN as well.
        if (!ok || !(t > 0.0 && t <= ObjectCorrection::MaxWindowTransmission)) {
            *error = QStringLiteral("--window-transmission wants a number above 0 and at most 1, not \"%1\"")
                         .arg(parser.value(transmission));
            return false;
        }
        options.windowTransmission = t;
    }
    return true;
}

// --indoor, --indoor-humidity and --outdoor over the conditions of the
// details file; false with the reason when a value is not a number or out
// of its limits. A run whose air gives no temperature factor is said so.
bool readConditions(const QCommandLineParser &parser, const QCommandLineOption &indoor,
                    const QCommandLineOption &humidity, const QCommandLineOption &outdoor,
                    ExportRun::Options &options, QTextStream &err, QString *error)
{
    using namespace BuildingPhysics;
    // Fixes the unit for both temperatures below; the humidity is a percentage and is not
    // converted.
    const bool fahrenheit = options.unit == 1;
    Conditions &c = options.conditions;
    // Starts from what --details gave, so it must have been loaded already, and each option that
    // is set then overwrites one field. c refers to options.conditions, so the overrides land
    // there and job.conditions keeps the values of the file.
    c = options.job.conditions;
    // One row per temperature option: where the value goes, which test accepts it and which limits
    // the message quotes. With --outdoor 14 and --unit f, the second row reads 14, gets -10 C,
    // asks validOutdoor about -10 and stores it in outdoorC. Another temperature needs only
    // another row.
    const struct {
        const QCommandLineOption *option;
        double *field;
        bool (*valid)(double);
        double min, max;
    } temperatures[] = {
        {&indoor, &c.indoorC, validIndoor, MinIndoorC, MaxIndoorC},
        {&outdoor, &c.outdoorC, validOutdoor, MinOutdoorC, MaxOutdoorC}};
    // An option that is not set is skipped, so a value from the details file survives it.
    for (const auto &t : temperatures) {
        if (!parser.isSet(*t.option))
            continue;
        double value = 0.0;
        // The validity test gets Celsius, and only a value that was really read. The field is
        // written after both have passed, so a refused value does not replace the one from the
        // details file.
        if (!readTemperature(parser.value(*t.option), fahrenheit, &value) || !t.valid(value)) {
            *error = QStringLiteral("--%1 wants a temperature from %2 to %3 %4, not \"%5\"")
                         .arg(t.option->names().constFirst())
                         .arg(ThermalPicture::inUnit(t.min, fahrenheit))
                         .arg(ThermalPicture::inUnit(t.max, fahrenheit))
                         .arg(fahrenheit ? QStringLiteral("F") : QStringLiteral("C"), parser.value(*t.option));
            return false;
        }
        *t.field = value;
    }
    // Handled outside the table because it has no unit and needs no conversion. The percent figure
    // is stored as typed: 50 means 50 %, not 0.5.
    if (parser.isSet(humidity)) {
        bool ok = false;
        const double rh = parser.value(humidity).trimmed().toDouble(&ok);
        if (!ok || !validHumidity(rh)) {
            *error = QStringLiteral("--indoor-humidity wants a relative humidity above 0 and at most %1 %, not \"%2\"")
                         .arg(MaxHumidity).arg(parser.value(humidity));
            return false;
        }
        c.indoorHumidity = rh;
    }
    // Asked only when both indoor and outdoor air are known for the run; with one missing, the
    // photos' own values may still fill the gap. This is a note and not an error: the function
    // still returns true and the run goes on.
    if (c.hasIndoor() && c.hasOutdoor() && !noFactorReason(c).isEmpty())
        err << "pyrelle-export: " << noFactorReason(c) << "\n";
    return true;
}

} // namespace

// The steps depend on each other. The environment is set before the application object, which
// reads it; --unit comes before every option that holds a temperature; --details comes before the
// options that override it; the translator comes before the criteria. All options are checked
// before ExportRun is started, so a usage error found here leaves no output behind.
int main(int argc, char *argv[])
{
    // Runs on servers and in scripts: without a display, draw offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A full disk or a file size limit makes a write fail, not the program die.
    std::signal(SIGXFSZ, SIG_IGN);
    // Ctrl+C stops between two files rather than in the middle of one, and
    // drops a report being written.
    for (int sig : {SIGINT, SIGTERM})
        std::signal(sig, [](int) { ExportRun::interrupt(); });
    // Installed before the application object, because the platform plugin may already complain
    // while that is being built, and those lines should pass through the handler too.
    qInstallMessageHandler(messageHandler);

    // Takes argc by reference and removes the options that belong to Qt itself, such as -platform.
    // The parser below reads the arguments that remain, so it does not reject those as unknown.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pyrelle-export"));
    // Both streams buffer what they are given. They are flushed when they are destroyed as main
    // returns, so the early returns below need no flush of their own.
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    // Makes -csv mean the same as --csv. In Qt's default mode it would be read as the three short
    // options c, s and v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Declared by hand instead of with addHelpOption, since the help text is Usage and Formats and
    // not the one Qt would build. The empty descriptions here and below are therefore never shown.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption csv(QStringLiteral("csv"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption measurements(QStringLiteral("measurements"), QString(), QStringLiteral("F"));
    const QCommandLineOption png(QStringLiteral("png"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption tiff(QStringLiteral("tiff"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption report(QStringLiteral("report"), QString(), QStringLiteral("F.pdf"));
    const QCommandLineOption unit(QStringLiteral("unit"), QString(), QStringLiteral("c|f"));
    const QCommandLineOption recursive(QStringLiteral("recursive"), QString());
    const QCommandLineOption language(QStringLiteral("language"), QString(), QStringLiteral("en|de"));
    const QCommandLineOption jobs(QStringLiteral("jobs"), QString(), QStringLiteral("N"));
    const QCommandLineOption emissivity(QStringLiteral("emissivity"), QString(), QStringLiteral("E"));
    const QCommandLineOption reflected(QStringLiteral("reflected"), QString(), QStringLiteral("T"));
    const QCommandLineOption ambient(QStringLiteral("ambient"), QString(), QStringLiteral("T"));
    const QCommandLineOption window(QStringLiteral("window"), QString(), QStringLiteral("T"));
    const QCommandLineOption windowTransmission(QStringLiteral("window-transmission"), QString(), QStringLiteral("TAU"));
    const QCommandLineOption indoor(QStringLiteral("indoor"), QString(), QStringLiteral("T"));
    const QCommandLineOption indoorHumidity(QStringLiteral("indoor-humidity"), QString(), QStringLiteral("RH"));
    const QCommandLineOption outdoor(QStringLiteral("outdoor"), QString(), QStringLiteral("T"));
    const QCommandLineOption criteria(QStringLiteral("criteria"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption company(QStringLiteral("company"), QString(), QStringLiteral("TEXT"));
    const QCommandLineOption inspector(QStringLiteral("inspector"), QString(), QStringLiteral("TEXT"));
    const QCommandLineOption customer(QStringLiteral("customer"), QString(), QStringLiteral("TEXT"));
    const QCommandLineOption site(QStringLiteral("site"), QString(), QStringLiteral("TEXT"));
    const QCommandLineOption job(QStringLiteral("job"), QString(), QStringLiteral("TEXT"));
    const QCommandLineOption logo(QStringLiteral("logo"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption details(QStringLiteral("details"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption span(QStringLiteral("span"), QString(), QStringLiteral("auto|common|LOW:HIGH"));
    const QCommandLineOption palette(QStringLiteral("palette"), QString(), QStringLiteral("camera|iron|grey|rainbow"));
    const QCommandLineOption view(QStringLiteral("view"), QString(), QStringLiteral("thermal|visual|blend|pip|edges"));
    const QCommandLineOption alarm(QStringLiteral("alarm"), QString(), QStringLiteral("dewpoint|mould|insulation"));
    parser.addOptions({help, csv, measurements, png, tiff, report, unit, recursive, language,
                       emissivity, reflected, ambient, indoor, indoorHumidity, outdoor, criteria, company,
                       inspector, customer, site, job, logo,
                       details, jobs, span, palette, view, alarm});
    parser.addOptions({window, windowTransmission});
    // parse is used and not process, which would print Qt's own message and leave with status 1.
    // An unknown option or a missing value thus ends in usageError with status 2, like every other
    // usage error.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(err, parser.errorText());
    // Answered before any value is looked at, so --help succeeds even beside a wrong --unit or
    // without a photo.
    if (parser.isSet(help)) {
        out << Usage << Formats;
        return ExportRun::Success;
    }

    // The defaults of the struct stand for "not given". value returns an empty string for an
    // option that is not set, so an empty path means that this output is not wanted. If an option
    // is repeated, value returns the last one.
    ExportRun::Options options;
    options.csvDir = parser.value(csv);
    options.measurementsFile = parser.value(measurements);
    options.pngDir = parser.value(png);
    options.tiffDir = parser.value(tiff);
    options.reportFile = parser.value(report);
    options.recursive = parser.isSet(recursive);
    options.inputs = parser.positionalArguments();

    // Must stay ahead of readParameters, readWindow, readConditions and the span, all of which
    // look at options.unit to convert what was typed.
    if (parser.isSet(unit)) {
        const QString u = parser.value(unit).toLower();
        if (u != QLatin1String("c") && u != QLatin1String("f"))
            return usageError(err, QStringLiteral("--unit wants c or f"));
        options.unit = u == QLatin1String("c") ? 0 : 1;
    }
    // idealThreadCount may fail to find the number of cores, so anything below 1 is turned into a
    // single job. An explicit --jobs replaces this default.
    options.jobs = QThread::idealThreadCount() > 0 ? QThread::idealThreadCount() : 1;
    if (parser.isSet(jobs)) {
        bool ok = false;
        options.jobs = parser.value(jobs).toInt(&ok);
        // toInt sets ok to false for text, for fractions such as 2.5 and for numbers too large for
        // an int, so the range test need only deal with real integers. 0 and 65 are refused, 1 and
        // 64 are accepted.
        if (!ok || options.jobs < 1 || options.jobs > MaxJobs)
            return usageError(err, QStringLiteral("--jobs wants a number from 1 to %1").arg(MaxJobs));
    }
    // The options file is read only when --language is absent, so the command line wins and a
    // script can avoid depending on the user's settings.
    if (parser.isSet(language)) {
        const QString l = parser.value(language).toLower();
        if (l != QLatin1String("en") && l != QLatin1String("de"))
            return usageError(err, QStringLiteral("--language wants en or de"));
        options.german = l == QLatin1String("de");
    } else {
        // Only the exact value GER selects German. Any other value, and the empty string for a
        // missing entry, gives English.
        options.german = languageOption() == QLatin1String("GER");
    }
    // Shared by the three readers below; each fills it only when it returns false, and main leaves
    // at once in that case.
    QString parameterError;
    if (!readParameters(parser, emissivity, reflected, ambient, options, &parameterError))
        return usageError(err, parameterError);
    if (!readWindow(parser, window, windowTransmission, options, &parameterError))
        return usageError(err, parameterError);
    // LOW and HIGH are in the run's unit, so the parser of the span is told whether that is
    // Fahrenheit. As elsewhere, no --unit means Celsius.
    if (parser.isSet(span)) {
        QString error;
        if (!options.span.parse(parser.value(span), options.unit == 1, &error))
            return usageError(err, QStringLiteral("--span %1").arg(error));
    }
    // The second half runs only if the option is set; otherwise the default of the struct, each
    // photo's own colours, stays.
    if (parser.isSet(palette) && !ColourPalette::fromKey(parser.value(palette), &options.palette))
        return usageError(err, QStringLiteral("--palette wants camera, iron, grey or rainbow"));
    if (parser.isSet(view) && !VisualComposer::viewFromName(parser.value(view).toLower(), &options.view))
        return usageError(err, QStringLiteral("--view wants thermal, visual, blend, pip or edges"));
    // Loaded first of all the job's details, because load fills options.job as a whole and the
    // single options after it replace individual fields. Moved further down, it could overwrite
    // what the user typed.
    if (parser.isSet(details)) {
        QString error;
        if (!options.job.load(parser.value(details), &error))
            return usageError(err, QStringLiteral("--details %1: %2").arg(parser.value(details), error));
    }
    // Has to follow --details, since it copies the conditions from options.job before applying its
    // own options.
    if (!readConditions(parser, indoor, indoorHumidity, outdoor, options, err, &parameterError))
        return usageError(err, parameterError);
    // Pairs each text option with the field it replaces, so the loop below serves them all.
    const struct { const QCommandLineOption *option; QString *field; } jobTexts[] = {
        {&company, &options.job.company}, {&inspector, &options.job.inspector}, {&customer, &options.job.customer},
        {&site, &options.job.site}, {&job, &options.job.job}};
    for (const auto &t : jobTexts) {
        // Tests whether the option was set, not whether its text is empty. An empty --customer
        // therefore clears the customer that came from the details file.
        if (parser.isSet(*t.option))
            *t.field = parser.value(*t.option);
    }
    // Comes after the details file, so that a logo given here takes the place of one named there.
    if (parser.isSet(logo)) {
        QString error;
        if (!options.job.loadLogo(parser.value(logo), &error))
            return usageError(err, QStringLiteral("--logo %1: %2").arg(parser.value(logo), error));
    }
    // An output given with an empty name, for instance from an unset shell variable, would
    // otherwise look the same as one not given and be dropped silently. Here the option is named
    // instead.
    for (const QCommandLineOption *o : {&csv, &measurements, &png, &tiff, &report}) {
        if (parser.isSet(*o) && parser.value(*o).isEmpty())
            return usageError(err, QStringLiteral("--%1 wants a name").arg(o->names().constFirst()));
    }
    // At least one output is required, so that a run cannot decode every photo and write nothing.
    if (options.csvDir.isEmpty() && options.measurementsFile.isEmpty() && options.pngDir.isEmpty()
        && options.tiffDir.isEmpty() && options.reportFile.isEmpty())
        return usageError(err, QStringLiteral("nothing to do: give --csv, --measurements, --png, --tiff or --report"));
    if (options.inputs.isEmpty())
        return usageError(err, QStringLiteral("no photo or folder given"));
    // values returns every occurrence, and each pass hands the same kinds to parseCodes, so
    // --alarm mould --alarm dewpoint,insulation is read in two passes into one selection. bad
    // receives the code to name in the message.
    for (const QString &list : parser.values(alarm)) {
        QString bad;
        if (!Alarms::parseCodes(list, &options.alarms.kinds, &bad))
            return usageError(err, QStringLiteral("--alarm wants dewpoint, mould or insulation, not \"%1\"").arg(bad));
    }
    // Alarms show only in pictures, so they need --png or --report; with just --csv or
    // --measurements the request is refused rather than ignored. The kept limits are read only
    // when an alarm was asked for.
    if (!options.alarms.isEmpty()) {
        if (options.pngDir.isEmpty() && options.reportFile.isEmpty())
            return usageError(err, QStringLiteral("--alarm draws on the pictures: give --png or --report"));
        // A problem with the kept limits does not end the run: it is told on stderr with the
        // margin and the limit that are used instead.
        QString problem;
        options.alarms.limits = Alarms::keptLimits(&problem);
        if (!problem.isEmpty())
            err << "pyrelle-export: " << problem
                << QStringLiteral("; the alarms use a margin of %1 K and a limit of %2\n")
                       .arg(BuildingPhysics::DefaultMarginK, 0, 'f', 1).arg(BuildingPhysics::InsulationLimit, 0, 'f', 2);
    }

    // Declared at this level and not inside the if, because installTranslator does not take
    // ownership: the object has to live until the run has finished.
    QTranslator translator;
    // Affects texts and anything formatted through the default locale. Plain QString number
    // conversions stay in the C locale, so a German report does not by itself turn full stops into
    // commas elsewhere.
    if (options.german) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        if (loadGerman(translator))
            app.installTranslator(&translator);
        else
            err << "pyrelle-export: the German catalogue GER.qm is missing; the report stays English\n";
    }

    // After the catalogue: the built-in classes are named in the report's language.
    options.criteria = FindingCriteria();
    // A file named on the command line must load, or the run ends as a usage error. Without the
    // option, forUser chooses the criteria and no error is expected from it.
    if (parser.isSet(criteria)) {
        QString error;
        if (!options.criteria.load(parser.value(criteria), &error))
            return usageError(err, QStringLiteral("--criteria %1: %2").arg(parser.value(criteria), error));
    } else {
        options.criteria = FindingCriteria::forUser();
    }

    // The run keeps its own copy of the options but only a reference to err, so the stream must
    // outlive it; both are locals of main, and run is destroyed first.
    ExportRun run(options, err);
    // The progress line rewrites itself, which makes sense only on a terminal. With stderr sent to
    // a file or a pipe, only real messages are written.
    const ExportRun::Status status = run.run(isatty(STDERR_FILENO));
    // Checks made inside run can also end in a usage error without passing through usageError, so
    // the usage text is added here to give the same output for both.
    if (status == ExportRun::UsageError)
        err << Usage;
    // The values of Status are the documented exit codes, so the enum is returned as it is.
    return status;
}
