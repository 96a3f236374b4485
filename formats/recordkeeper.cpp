#include "recordkeeper.h"

#include "keptrecord.h"

#include <algorithm>

namespace {

// Keeps the larger of two buffers in kept; the other goes with given.
template<typename Array>
void keepLarger(Array &kept, Array &given)
{
    if (given.capacity() > kept.capacity())
        kept.swap(given);
}

} // namespace

RecordKeeper &RecordKeeper::instance()
{
    // Never destroyed: photos may outlive static destruction.
    static RecordKeeper *keeper = new RecordKeeper;
    return *keeper;
}

void RecordKeeper::loaded(KeptRecord *file)
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    forget(file);
    m_recent.insert(m_recent.begin(), file);
    for (size_t i = m_recent.size(); i-- > size_t(KeptPhotos);) {
        KeptRecord *old = m_recent[i];
        if (old->isWatched())
            continue;
        m_recent.erase(m_recent.begin() + std::ptrdiff_t(i));
        old->releaseArrays();
    }
}

void RecordKeeper::forget(KeptRecord *file)
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto it = std::find(m_recent.begin(), m_recent.end(), file);
    if (it != m_recent.end())
        m_recent.erase(it);
}

PixelArrays RecordKeeper::takeSpare()
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    PixelArrays arrays;
    std::swap(arrays, m_spare);
    return arrays;
}

void RecordKeeper::giveSpare(PixelArrays &&arrays)
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    // One decode is in flight at a time, and it takes the spare set before
    // the photo it pushes out gives one back: one set of the largest buffers
    // given is enough. A failed decode gives back its file buffer alone.
    keepLarger(m_spare.raw, arrays.raw);
    keepLarger(m_spare.rawSamples, arrays.rawSamples);
    keepLarger(m_spare.samples, arrays.samples);
    keepLarger(m_spare.pixelColors, arrays.pixelColors);
    keepLarger(m_spare.celsius, arrays.celsius);
    keepLarger(m_spare.fahrenheit, arrays.fahrenheit);
}
