// pyrelle-photogen: writes thermal photo files for tests, benchmarks and a
// first look at the program.
#include "photogen.h"
#include "radiometricjpeg.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

// Returns true and leaves out untouched when the option is absent, so the value the caller put
// there beforehand serves as the default. Both limits are inclusive. Text that is empty, is no
// whole number or overflows an int clears ok, gets the same message as a number out of range and
// yields false, again without touching out.
bool parseInt(const QCommandLineParser &parser, const QString &name, int lo, int hi, int &out)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int v = parser.value(name).toInt(&ok);
    if (!ok || v < lo || v > hi) {
        QTextStream(stderr) << "pyrelle-photogen: --" << name << " wants a number from "
                            << lo << " to " << hi << "\n";
        return false;
    }
    out = v;
    return true;
}

// The result is the program's exit status: 0 on success, 1 when the photos or the options file
// could not be written. An options file that already exists is left as it is and still counts as
// success, so a repeated run rewrites the photos but keeps settings changed in the meantime.
int runSamples(const QString &dir, const QString &options)
{
    const QStringList paths = PhotoGen::writeSampleFolder(dir);
    if (paths.isEmpty()) {
        QTextStream(stderr) << "pyrelle-photogen: cannot write sample photos into " << dir << "\n";
        return 1;
    }
    QTextStream(stdout) << "Wrote " << paths.size() << " sample photos into " << dir << "\n";
    if (!options.isEmpty() && !QFileInfo::exists(options)) {
        // PreDir gets an absolute path, because a relative one would depend on the directory the
        // tool was started from.
        if (!PhotoGen::writeOptionsFile(options, QDir(dir).absolutePath())) {
            QTextStream(stderr) << "pyrelle-photogen: cannot write " << options << "\n";
            return 1;
        }
        QTextStream(stdout) << "Wrote " << options << "\n";
    }
    return 0;
}

// --format rjpeg: radiometric JPEGs. --high and --low stay in tenths of a
// degree Celsius, --emissivity in hundredths, as for the BMP photos.
// closed: a maker's closed thermal format instead (--format closed-rjpeg).
int runRadiometric(const QCommandLineParser &parser, const QString &output, bool closed = false)
{
    RadiometricJpeg::Recipe recipe;
    recipe.closed = closed;
    // These are in the units of the command line, so 500 and 200 mean 50.0 and 20.0 degrees
    // Celsius and 95 means an emissivity of 0.95. They replace the recipe's own values even when
    // the options are not given.
    int high = 500, low = 200, emissivity = 95, seed = 1, count = 1, spread = 3600, split = 1;
    // The chain stops at the first bad option, so one message is printed. Status 2 tells a wrong
    // command line from a failed write, which gives 1.
    if (!parseInt(parser, QStringLiteral("high"), -2000, 20000, high)
            || !parseInt(parser, QStringLiteral("low"), -2000, 20000, low)
            || !parseInt(parser, QStringLiteral("emissivity"), 1, 100, emissivity)
            || !parseInt(parser, QStringLiteral("seed"), 0, INT_MAX, seed)
            || !parseInt(parser, QStringLiteral("count"), 1, 1000000, count)
            || !parseInt(parser, QStringLiteral("spread"), 0, 10000000, spread)
            || !parseInt(parser, QStringLiteral("split"), 1, 256, split))
        return 2;
    // Dividing by 10.0 rather than 10 keeps the tenths: 505 becomes 50.5, where whole-number
    // division would give 50.
    recipe.highC = high / 10.0;
    recipe.lowC = low / 10.0;
    recipe.camera.emissivity = emissivity / 100.0;
    recipe.seed = quint32(seed);
    recipe.split = split;
    // The PNG flag has to be read before the next line, since it also switches the visual picture
    // on: --visual-png works without --visual.
    recipe.visualPng = parser.isSet(QStringLiteral("visual-png"));
    recipe.visual = parser.isSet(QStringLiteral("visual")) || recipe.visualPng;
    recipe.bigEndian = parser.isSet(QStringLiteral("big-endian"));

    if (parser.isSet(QStringLiteral("size"))) {
        // Lower-casing lets 640X480 pass as well as 640x480. Unless the split gives exactly two
        // parts, both flags stay false and the check below refuses the value, so 640 and 640x480x2
        // are errors.
        const QStringList parts = parser.value(QStringLiteral("size")).toLower().split(QLatin1Char('x'));
        bool okW = false, okH = false;
        recipe.width = parts.size() == 2 ? parts.at(0).toInt(&okW) : 0;
        recipe.height = parts.size() == 2 ? parts.at(1).toInt(&okH) : 0;
        if (!okW || !okH || recipe.width < 1 || recipe.height < 1 || recipe.width > 4096 || recipe.height > 4096) {
            QTextStream(stderr) << "pyrelle-photogen: --size wants WxH, each from 1 to 4096\n";
            return 2;
        }
    }
    // An option that was not given reads as an empty string, which passes the check and ends up as
    // PNG below, because by then whatever is not "plain" means png.
    const QString raw = parser.value(QStringLiteral("raw")).toLower();
    if (!raw.isEmpty() && raw != QLatin1String("png") && raw != QLatin1String("plain")) {
        QTextStream(stderr) << "pyrelle-photogen: --raw wants png or plain\n";
        return 2;
    }
    recipe.pngRaw = raw != QLatin1String("plain");
    if (parser.isSet(QStringLiteral("gps"))) {
        const QStringList parts = parser.value(QStringLiteral("gps")).split(QLatin1Char(','));
        // The flags of the required parts start false and those of the optional parts start true,
        // so a missing latitude or longitude is an error while a missing altitude or direction
        // leaves the recipe's default in place.
        bool okLat = false, okLon = false, okAlt = true, okDir = true;
        recipe.latitude = parts.size() >= 2 ? parts.at(0).toDouble(&okLat) : 0;
        recipe.longitude = parts.size() >= 2 ? parts.at(1).toDouble(&okLon) : 0;
        if (parts.size() >= 3)
            recipe.altitude = parts.at(2).toDouble(&okAlt);
        if (parts.size() == 4)
            recipe.direction = parts.at(3).toDouble(&okDir);
        // Latitude runs from -90 to 90 and longitude from -180 to 180, ends included, while
        // direction 0 passes and 360 does not. The NaN test is needed because NaN fails both
        // comparisons after it, so a direction that is NaN would otherwise be refused.
        if (parts.size() > 4 || !okLat || !okLon || !okAlt || !okDir || std::abs(recipe.latitude) > 90
                || std::abs(recipe.longitude) > 180 || !(std::isnan(recipe.direction)
                || (recipe.direction >= 0 && recipe.direction < 360))) {
            QTextStream(stderr) << "pyrelle-photogen: --gps wants LAT,LON[,ALT[,DIR]] in degrees and metres, "
                                   "DIR from 0 to under 360\n";
            return 2;
        }
        recipe.gps = true;
    }
    if (parser.isSet(QStringLiteral("pip"))) {
        const QStringList parts = parser.value(QStringLiteral("pip")).split(QLatin1Char(','));
        // The size test guards the at() calls: with six or eight parts, ok is false and the
        // conversions are skipped. The ratio's conversion then reuses ok, so its range is checked
        // only after it parsed.
        bool ok = parts.size() == 7;
        recipe.real2IR = ok ? parts.at(0).toDouble(&ok) : 0;
        ok = ok && recipe.real2IR >= 0.1 && recipe.real2IR <= 100;
        // The order must match the order on the command line, where both X limits of the crop come
        // before both Y limits.
        int *values[] = {&recipe.offsetX, &recipe.offsetY, &recipe.pipX1, &recipe.pipX2, &recipe.pipY1, &recipe.pipY2};
        // Part 0 is the ratio, so value i comes from part i + 1. The condition on ok ends the loop
        // at the first bad number; without it the next conversion would overwrite the flag. The
        // limits are those of a signed 16-bit number.
        for (int i = 0; ok && i < 6; ++i) {
            *values[i] = parts.at(i + 1).trimmed().toInt(&ok);
            ok = ok && *values[i] >= -32768 && *values[i] <= 32767;
        }
        if (!ok) {
            QTextStream(stderr) << "pyrelle-photogen: --pip wants REAL2IR,DX,DY,X1,X2,Y1,Y2: a ratio from 0.1 to 100 "
                                   "and six whole numbers\n";
            return 2;
        }
        recipe.pip = true;
    }
    if (parser.isSet(QStringLiteral("meas"))) {
        // Each value may hold several tools apart by spaces, and the option may repeat.
        QStringList parts;
        // values() returns the option's repeated uses, where value() would give just the last one.
        // With "spot:1,2 spot:3,4" in one use and "spot:5,6" in another, the list holds three
        // tools. Double spaces add no empty entries.
        for (const QString &value : parser.values(QStringLiteral("meas")))
            parts += value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString why;
        // A value of nothing but spaces leaves no parts; parseTools is then not called, why stays
        // empty and the general message is shown.
        if (parts.isEmpty() || !RadiometricJpeg::parseTools(parts, &recipe.tools, &why)) {
            QTextStream(stderr) << "pyrelle-photogen: " << (why.isEmpty() ? QStringLiteral("--meas wants tools") : why)
                                << "\n";
            return 2;
        }
    }
    if (parser.isSet(QStringLiteral("palette"))
            && !RadiometricJpeg::paletteOf(parser.value(QStringLiteral("palette")), &recipe.palette)) {
        QTextStream(stderr) << "pyrelle-photogen: --palette wants glow, iron, rainbow, grey or none\n";
        return 2;
    }

    // Widening count to 64 bits before multiplying matters: 1000000 photos spaced 10000000 seconds
    // apart come to 10^13 seconds, far beyond an int.
    const QDateTime first = QDateTime::currentDateTimeUtc().addSecs(-qint64(count) * spread);
    QString why;
    const QStringList paths = RadiometricJpeg::writeSeries(output, recipe, count, first, spread, &why);
    if (paths.isEmpty()) {
        QTextStream(stderr) << "pyrelle-photogen: " << why << "\n";
        return 1;
    }
    if (count > 1)
        QTextStream(stdout) << "Wrote " << paths.size() << " photos into " << output << "\n";
    return 0;
}

} // namespace

// Options are checked before anything is written, and the checks here return 2 while a failed
// write returns 1. The flow forks three ways: the sample folder, the JPEG formats handled by
// runRadiometric, and the BMP photos handled in the rest of this function.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pyrelle-photogen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes thermal photo files: a 320 x 240 BMP picture followed by the thermal block.\n"
        "Temperatures are in tenths of a degree Celsius."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("output"),
        QStringLiteral("A file name ending in .bmp, or .jpg with --format rjpeg (count 1), or a folder."));
    parser.addOptions({
        {QStringLiteral("model"), QStringLiteral("Camera model code: 1, 6 rotated; 5, 9 reversed; others unknown (default 1)."), QStringLiteral("code")},
        {QStringLiteral("long"), QStringLiteral("Write the longer accepted size (231013 bytes).")},
        {QStringLiteral("unit"), QStringLiteral("Unit flag: 0 Celsius, else Fahrenheit (default 0)."), QStringLiteral("flag")},
        {QStringLiteral("emissivity"), QStringLiteral("Emissivity in hundredths (default 95)."), QStringLiteral("n")},
        {QStringLiteral("high"), QStringLiteral("High temperature (default 500)."), QStringLiteral("tenths")},
        {QStringLiteral("low"), QStringLiteral("Low temperature (default 200)."), QStringLiteral("tenths")},
        {QStringLiteral("centre"), QStringLiteral("Centre temperature (default: read off the scene)."), QStringLiteral("tenths")},
        {QStringLiteral("high-sample"), QStringLiteral("Sample value of the high temperature (default 255)."), QStringLiteral("n")},
        {QStringLiteral("low-sample"), QStringLiteral("Sample value of the low temperature (default 0)."), QStringLiteral("n")},
        {QStringLiteral("markers"), QStringLiteral("Six stored marker coordinates a1,b1,a2,b2,a3,b3."), QStringLiteral("list")},
        {QStringLiteral("palette"), QStringLiteral("iron, rainbow or grey (default iron); rjpeg: the palette record, also glow (default) or none."), QStringLiteral("name")},
        {QStringLiteral("scene"), QStringLiteral("wall: an inside wall at 18.5 with a cold corner at 12.3 degrees Celsius in the top left, 0.1 degrees a sample (count 1)."), QStringLiteral("name")},
        {QStringLiteral("seed"), QStringLiteral("Scene seed (default 1); advanced by one per photo."), QStringLiteral("n")},
        {QStringLiteral("count"), QStringLiteral("Number of photos (default 1)."), QStringLiteral("n")},
        {QStringLiteral("folders"), QStringLiteral("Spread the photos over n nested folders (default 1)."), QStringLiteral("n")},
        {QStringLiteral("spread"), QStringLiteral("Seconds between the photos' times, oldest written first (default 3600)."), QStringLiteral("s")},
        {QStringLiteral("same-scene"), QStringLiteral("Give every photo the same bytes (fast, for large sets).")},
        {QStringLiteral("samples"), QStringLiteral("Write about thirty varied sample photos into dir."), QStringLiteral("dir")},
        {QStringLiteral("options"), QStringLiteral("With --samples: write this options file, unless it exists, with PreDir the sample folder."), QStringLiteral("file")},
        {QStringLiteral("format"), QStringLiteral("bmp (default), rjpeg: radiometric JPEGs with raw values in an FFF block, or closed-rjpeg: drone thermal JPEGs in a maker's closed format (make DJI, raw data in APP3 segments), which Pyrelle names but cannot read."), QStringLiteral("name")},
        {QStringLiteral("size"), QStringLiteral("rjpeg: raw image size (default 640x480)."), QStringLiteral("WxH")},
        {QStringLiteral("raw"), QStringLiteral("rjpeg: png (default, byte-swapped when little-endian) or plain 16-bit raw values."), QStringLiteral("png|plain")},
        {QStringLiteral("gps"), QStringLiteral("rjpeg: GPS position in the EXIF record and the FFF GPS record, degrees (and metres, and the direction in degrees)."), QStringLiteral("LAT,LON[,ALT[,DIR]]")},
        {QStringLiteral("visual"), QStringLiteral("rjpeg: embed a visual picture (JPEG).")},
        {QStringLiteral("visual-png"), QStringLiteral("rjpeg: embed the visual picture as PNG.")},
        {QStringLiteral("pip"), QStringLiteral("rjpeg: picture-in-picture record: the visual width over the covered part's, its offset from the centre in visual pixels, the crop X1,X2,Y1,Y2."), QStringLiteral("REAL2IR,DX,DY,X1,X2,Y1,Y2")},
        {QStringLiteral("meas"), QStringLiteral("rjpeg: measurement tools set on the camera, apart by spaces or repeated: spot:X,Y box:X1,Y1,X2,Y2 ellipse:XC,YC,RX,RY line:X1,Y1,X2,Y2, each optionally =LABEL."), QStringLiteral("tools")},
        {QStringLiteral("big-endian"), QStringLiteral("rjpeg: write the FFF block big-endian (default little-endian).")},
        {QStringLiteral("split"), QStringLiteral("rjpeg: spread the FFF block over at least n APP1 segments (default 1)."), QStringLiteral("n")},
    });
    // process() ends the program itself on --help and on an unknown option, so the code below can
    // rely on a command line that parsed.
    parser.process(app);

    // This has to come before the check for the output argument, because --samples names its own
    // folder and needs no output. Of the other options, only --options is passed on.
    if (parser.isSet(QStringLiteral("samples")))
        return runSamples(parser.value(QStringLiteral("samples")), parser.value(QStringLiteral("options")));

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        QTextStream(stderr) << "pyrelle-photogen: name one output file or folder (see --help)\n";
        return 2;
    }
    // An option that was not given reads as an empty string and means bmp, here as in the palette
    // and scene checks further down.
    const QString format = parser.value(QStringLiteral("format")).toLower();
    if (format == QLatin1String("rjpeg") || format == QLatin1String("closed-rjpeg"))
        return runRadiometric(parser, positional.first(), format == QLatin1String("closed-rjpeg"));
    if (!format.isEmpty() && format != QLatin1String("bmp")) {
        QTextStream(stderr) << "pyrelle-photogen: unknown format " << format << "\n";
        return 2;
    }

    PhotoGen::PhotoSpec recipe;
    // The defaults are copied from a fresh PhotoSpec, so a change there also changes what the tool
    // does without options. They go through int because parseInt writes to an int, while most of
    // the fields are narrower.
    int model = recipe.modelCode, unit = recipe.unitFlag, emissivity = recipe.emissivity;
    int high = recipe.highTemp, low = recipe.lowTemp, centre = 0;
    int highSample = recipe.highSample, lowSample = recipe.lowSample;
    int seed = 1, count = 1, folders = 1, spread = 3600;
    // The limits equal the ranges of the narrow types used below, 0 to 255 for a byte and -32768
    // to 32767 for a signed 16-bit number, so those casts lose nothing. Widening a limit here
    // means widening the field too.
    if (!parseInt(parser, QStringLiteral("model"), 0, 255, model)
            || !parseInt(parser, QStringLiteral("unit"), 0, 255, unit)
            || !parseInt(parser, QStringLiteral("emissivity"), 0, 255, emissivity)
            || !parseInt(parser, QStringLiteral("high"), -32768, 32767, high)
            || !parseInt(parser, QStringLiteral("low"), -32768, 32767, low)
            || !parseInt(parser, QStringLiteral("centre"), -32768, 32767, centre)
            || !parseInt(parser, QStringLiteral("high-sample"), 0, 255, highSample)
            || !parseInt(parser, QStringLiteral("low-sample"), 0, 255, lowSample)
            || !parseInt(parser, QStringLiteral("seed"), 0, INT_MAX, seed)
            || !parseInt(parser, QStringLiteral("count"), 1, 1000000, count)
            || !parseInt(parser, QStringLiteral("folders"), 1, 10000, folders)
            || !parseInt(parser, QStringLiteral("spread"), 0, 10000000, spread))
        return 2;
    recipe.modelCode = model;
    recipe.longSize = parser.isSet(QStringLiteral("long"));
    recipe.unitFlag = quint8(unit);
    recipe.emissivity = quint8(emissivity);
    recipe.highTemp = qint16(high);
    recipe.lowTemp = qint16(low);
    recipe.highSample = quint8(highSample);
    recipe.lowSample = quint8(lowSample);
    recipe.seed = quint32(seed);

    if (parser.isSet(QStringLiteral("markers"))) {
        const QStringList parts = parser.value(QStringLiteral("markers")).split(QLatin1Char(','));
        bool ok = parts.size() == 6;
        // The value is stored before ok is tested again, which does no harm: a failure returns
        // below and the recipe is dropped. toUInt refuses a negative number, so -1 is an error
        // rather than 65535.
        for (int i = 0; ok && i < 6; ++i) {
            const uint v = parts.at(i).trimmed().toUInt(&ok);
            ok = ok && v <= 0xffff;
            recipe.markers[i] = quint16(v);
        }
        if (!ok) {
            QTextStream(stderr) << "pyrelle-photogen: --markers wants six numbers from 0 to 65535\n";
            return 2;
        }
    }

    const QString palette = parser.value(QStringLiteral("palette")).toLower();
    if (palette == QLatin1String("rainbow"))
        recipe.palette = PhotoGen::Palette::Rainbow;
    else if (palette == QLatin1String("grey") || palette == QLatin1String("gray"))
        recipe.palette = PhotoGen::Palette::Grey;
    else if (!palette.isEmpty() && palette != QLatin1String("iron")) {
        QTextStream(stderr) << "pyrelle-photogen: unknown palette " << palette << "\n";
        return 2;
    }

    const QString output = positional.first();
    const QString scene = parser.value(QStringLiteral("scene")).toLower();
    if (!scene.isEmpty()) {
        // The scene is one fixed picture, so a series or a folder is refused.
        if (scene != QLatin1String("wall") || count != 1 || !output.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
            QTextStream(stderr) << "pyrelle-photogen: --scene knows wall, for one .bmp file\n";
            return 2;
        }
        // Model, unit, emissivity and palette carry over from the command line. The grid and the
        // temperature scale stay those of wallScene, because its samples are exact degrees only on
        // that scale; --high, --low and --seed therefore have no effect here.
        PhotoGen::PhotoSpec wall = PhotoGen::wallScene();
        wall.modelCode = recipe.modelCode;
        wall.unitFlag = recipe.unitFlag;
        wall.emissivity = recipe.emissivity;
        wall.palette = recipe.palette;
        if (!PhotoGen::writePhoto(output, wall)) {
            QTextStream(stderr) << "pyrelle-photogen: cannot write " << output << "\n";
            return 1;
        }
        return 0;
    }
    // The output counts as a file only with both conditions met. With a count of 2, a name ending
    // in .bmp is taken as a folder.
    if (count == 1 && output.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
        if (parser.isSet(QStringLiteral("centre"))) {
            recipe.centerTemp = qint16(centre);
        } else {
            // Keeping the grid in the recipe makes writePhoto use these very samples instead of
            // generating them again, so the centre temperature agrees with the picture.
            recipe.grid = PhotoGen::sceneGrid(recipe);
            // The cast to uchar is needed where char is signed: a sample of 200 would read as -56.
            const int sample = uchar(recipe.grid.at(PhotoGen::Height / 2 * PhotoGen::Width + PhotoGen::Width / 2));
            // celsiusOf gives degrees and the field holds tenths. With low 200, high 500 and
            // samples 0 to 255, sample 128 is about 35.06 degrees and is stored as 351.
            recipe.centerTemp = qint16(qRound(PhotoGen::celsiusOf(recipe, sample) * 10));
        }
        if (!PhotoGen::writePhoto(output, recipe)) {
            QTextStream(stderr) << "pyrelle-photogen: cannot write " << output << "\n";
            return 1;
        }
        return 0;
    }

    // A series gets one centre temperature for the whole set, by default the midpoint: high 500
    // and low 200 give 350. It is not read off the scenes, which differ from photo to photo.
    recipe.centerTemp = qint16(parser.isSet(QStringLiteral("centre")) ? centre : (high + low) / 2);
    // With count 3 and spread 3600 the first photo is dated three hours back and, as writeSeries
    // steps forward by the spread, the last one an hour back, so no photo lies in the future.
    const QDateTime first = QDateTime::currentDateTimeUtc().addSecs(-qint64(count) * spread);
    const QStringList paths = PhotoGen::writeSeries(output, recipe, count, folders, first, spread,
                                                    !parser.isSet(QStringLiteral("same-scene")));
    // count is at least 1, so an empty list can only mean a failed write.
    if (paths.isEmpty()) {
        QTextStream(stderr) << "pyrelle-photogen: cannot write into " << output << "\n";
        return 1;
    }
    QTextStream(stdout) << "Wrote " << paths.size() << " photos into " << output << "\n";
    return 0;
}
