#ifndef RECORDKEEPER_H
#define RECORDKEEPER_H

#include <QByteArray>
#include <QColor>
#include <QVector>

#include <mutex>
#include <vector>

class KeptRecord;

// The per-pixel arrays of one photo's record, as a set that moves from a
// released record to the next decode.
struct PixelArrays
{
    QByteArray raw;
    QByteArray rawSamples;
    QByteArray samples;
    QVector<QColor> pixelColors;
    QVector<double> celsius;
    QVector<double> fahrenheit;
};

// Bounds the memory of a long session: the photos loaded last, and any photo
// that somebody watches (the viewer and the plate connect to the one they
// show), keep their decoded arrays; the others give them up and decode again
// when they are loaded again. Given-up arrays go to the next decode, which so
// writes into memory already touched instead of faulting in fresh pages.
// Photos are the GUI thread's, but a command line decodes several at once
// on threads of its own (each photo on one thread, watched while in use):
// the keeper's lists are locked.
class RecordKeeper
{
public:
    // The photo on show and a few recent ones.
    static constexpr int KeptPhotos = 4;

    static RecordKeeper &instance();

    // file has just been decoded or opened again: it becomes the most recent
    // one, and unwatched photos beyond the kept few release their arrays.
    void loaded(KeptRecord *file);
    // file is going away.
    void forget(KeptRecord *file);

    // A set of arrays to decode into: given up by another photo, or empty.
    PixelArrays takeSpare();
    void giveSpare(PixelArrays &&arrays);

private:
    RecordKeeper() = default;

    // Recursive: a photo pushed out in loaded() gives its arrays back.
    std::recursive_mutex m_lock;
    std::vector<KeptRecord *> m_recent;   // most recent first
    PixelArrays m_spare;
};

#endif // RECORDKEEPER_H
