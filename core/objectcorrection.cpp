/*
 * Recomputes a photo's temperatures for object parameters other than the camera's. Records with a
 * usable calibration and a 256-entry sample table go through PlanckCalibration and their raw
 * values; the others have the camera's own correction undone and the new one applied in band
 * signals. sampleTable() gives the temperature of each of the 256 sample values, which range()
 * scans and celsius() spreads over the pixels of the non-radiometric records. Parameters equal to
 * the camera's bypass the calculation on both paths, so its readings come back unchanged.
 */
#include "objectcorrection.h"

#include "bandsignal.h"
#include "imagefiledata.h"
#include "planckcalibration.h"
#include "thermalpicture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Marks a value without a solution. Comparisons with it are false, so it has to be tested with
// isnan() or isfinite().
constexpr double NoTemperature = std::numeric_limits<double>::quiet_NaN();

// Exact equality works because cameraParameters() yields these same values. Only emissivity and
// reflected temperature count here; distance, atmosphere and window have no effect on this path.
bool sameAsCamera(const ObjectParameters &parameters, double cameraEmissivity)
{
    return parameters.emissivity == cameraEmissivity
        && parameters.reflectedC == ObjectCorrection::CameraReflectedC;
}

// The corrected temperature of one camera temperature, the reflected
// signals of camera and object already computed.
double correct(double cameraC, double cameraEmissivity, double cameraReflectedSignal,
               double emissivity, double reflectedSignal, double guessShift = 0.0)
{
    const double tc = cameraC + BandSignal::ZeroCelsius;
    // Rebuilds the signal that reached the camera, then solves it for the object with the new
    // parameters. With signals of 100 for the camera's temperature and 60 for the surroundings,
    // emissivity 0.95 gives 95 + 3 = 98; at 0.80 the object's signal is (98 - 12) / 0.80 = 107.5.
    const double measured = cameraEmissivity * BandSignal::signal(tc)
        + (1.0 - cameraEmissivity) * cameraReflectedSignal;
    const double object = (measured - (1.0 - emissivity) * reflectedSignal) / emissivity;
    // The reflected share can exceed all that was measured: 50 measured, emissivity 0.10 and 60
    // reflected give (50 - 54) / 0.10 = -40, which no temperature produces. The negated test
    // catches NaN as well.
    if (!(object > 0.0))
        return NoTemperature;
    return BandSignal::kelvinOf(object, tc + guessShift) - BandSignal::ZeroCelsius;
}

} // namespace

namespace ObjectCorrection {

bool isRadiometric(const ImageFileData *data)
{
    // The exact size lets sampleTable() index the stored table with every sample from 0 to 255.
    return data && data->radiometric.sampleCelsius.size() == 256
        && PlanckCalibration::usable(data->radiometric.camera);
}

ObjectParameters cameraParameters(const ImageFileData *data)
{
    if (isRadiometric(data))
        return PlanckCalibration::fileParameters(data->radiometric.camera);
    // The stored emissivity is a percentage: 95 becomes 0.95, while 0, 101 or a null record leave
    // the default.
    ObjectParameters p;
    // A stored value outside 1..100 is no emissivity; keep the usual one.
    if (data && data->emissivity >= 1 && data->emissivity <= 100)
        p.emissivity = data->emissivity / 100.0;
    p.reflectedC = CameraReflectedC;
    return p;
}

bool valid(const ObjectParameters &parameters)
{
    // NaN atmosphere fields are the file's own and always good.
    const auto within = [](double v, double low, double high) { return std::isnan(v) || (v >= low && v <= high); };
    // Emissivity and reflected temperature have no NaN exemption: a NaN fails these comparisons
    // and makes the whole set invalid.
    return parameters.emissivity >= MinEmissivity && parameters.emissivity <= MaxEmissivity
        && parameters.reflectedC >= MinReflectedC && parameters.reflectedC <= MaxReflectedC
        && within(parameters.distanceM, MinDistanceM, MaxDistanceM)
        && within(parameters.atmosphericC, MinAtmosphericC, MaxAtmosphericC)
        && within(parameters.humidity, MinHumidity, MaxHumidity)
        && within(parameters.windowC, MinWindowC, MaxWindowC)
        && (std::isnan(parameters.windowTransmission)
            || (parameters.windowTransmission > 0.0 && parameters.windowTransmission <= MaxWindowTransmission));
}

double correctedCelsius(double cameraC, double cameraEmissivity, const ObjectParameters &parameters)
{
    if (sameAsCamera(parameters, cameraEmissivity) || std::isnan(cameraC))
        return cameraC;
    return correct(cameraC, cameraEmissivity,
                   BandSignal::signal(CameraReflectedC + BandSignal::ZeroCelsius),
                   parameters.emissivity,
                   BandSignal::signal(parameters.reflectedC + BandSignal::ZeroCelsius));
}

QVector<double> sampleTable(const ImageFileData *data, const ObjectParameters &parameters)
{
    QVector<double> table(256);
    if (isRadiometric(data)) {
        // Sample s stands for the raw value s/255 of the way from rawLow to rawHigh.
        const RadiometricData &rd = data->radiometric;
        const PlanckCalibration planck(rd.camera, parameters);
        // The identity case takes the record's stored table, in step with celsius(), which then
        // returns the decoded values. Otherwise the raw value is interpolated: from 10000 to
        // 15100, sample 51 stands for 10000 + 5100 * 51 / 255 = 11020.
        const bool identity = parameters == cameraParameters(data);
        for (int s = 0; s < 256; ++s)
            table[s] = identity ? rd.sampleCelsius.at(s) : planck.celsius(rd.rawLow + (rd.rawHigh - rd.rawLow) * s / 255.0);
        return table;
    }
    const double cameraEmissivity = cameraParameters(data).emissivity;
    const bool identity = sameAsCamera(parameters, cameraEmissivity);
    // Both reflected signals are the same for all samples, so they are computed once, outside the
    // loop.
    const double cameraReflected = BandSignal::signal(CameraReflectedC + BandSignal::ZeroCelsius);
    const double reflected = BandSignal::signal(parameters.reflectedC + BandSignal::ZeroCelsius);
    // Neighbouring samples shift by nearly the same amount: the last shift
    // starts the next solve close to its answer.
    double shift = 0.0;
    for (int s = 0; s < 256; ++s) {
        const double c = ThermalPicture::celsiusOfSample(data, s);
        if (identity) {
            table[s] = c;
            continue;
        }
        table[s] = correct(c, cameraEmissivity, cameraReflected, parameters.emissivity, reflected, shift);
        // A sample without a solution leaves the last good shift in place; a NaN stored here would
        // spoil every later starting value. If 30.0 was corrected to 32.5, a next sample of 30.2
        // starts its solve at 32.7.
        if (!std::isnan(table[s]))
            shift = table[s] - c;
    }
    return table;
}

bool range(const ImageFileData *data, const ObjectParameters &parameters, double *lowC, double *highC)
{
    if (!ThermalPicture::hasTemperatures(data))
        return false;
    // The first finite value seeds both ends. Without one, lowC and highC stay unwritten, so
    // callers must check the result. The range covers all 256 sample values, whether or not a
    // pixel has them.
    bool found = false;
    for (const double c : sampleTable(data, parameters)) {
        if (!std::isfinite(c))
            continue;
        *lowC = found ? std::min(*lowC, c) : c;
        *highC = found ? std::max(*highC, c) : c;
        found = true;
    }
    return found;
}

QVector<double> celsius(const ImageFileData *data, const ObjectParameters &parameters)
{
    if (!ThermalPicture::hasTemperatures(data))
        return {};
    // The camera's own reading is kept as decoded, to the last bit.
    if (isRadiometric(data)) {
        if (parameters == cameraParameters(data))
            return data->celsius;
        // A record without its raw values has nothing to work from.
        if (data->radiometric.rawValues.size() != data->celsius.size())
            return QVector<double>(data->celsius.size(), NoTemperature);
        // Works from each pixel's raw value and not from the 256-step table, so the result is not
        // limited to the steps of the samples.
        return PlanckCalibration(data->radiometric.camera, parameters).celsius(data->radiometric.rawValues);
    }
    if (sameAsCamera(parameters, cameraParameters(data).emissivity))
        return data->celsius;
    // Solving once per sample value keeps the cost at 256 solves whatever the picture's size; each
    // pixel is then a lookup.
    const QVector<double> table = sampleTable(data, parameters);
    const int n = data->samples.size();
    QVector<double> out(n);
    // Plain char may be signed: a sample of 200 would then index the table at -56.
    const uchar *samples = reinterpret_cast<const uchar *>(data->samples.constData());
    double *o = out.data();
    for (int i = 0; i < n; ++i)
        o[i] = table[samples[i]];
    return out;
}

} // namespace ObjectCorrection
