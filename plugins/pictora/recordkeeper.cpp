#include "recordkeeper.h"

#include "imagefile.h"

#include <algorithm>

namespace {

// One decode is in flight at a time, and it takes its set before the photo
// it pushes out gives one back: a single spare set is enough.
constexpr size_t SpareSets = 1;

} // namespace

RecordKeeper &RecordKeeper::instance()
{
    // Never destroyed: photos may outlive static destruction.
    static RecordKeeper *keeper = new RecordKeeper;
    return *keeper;
}

void RecordKeeper::loaded(ImageFile *file)
{
    forget(file);
    m_recent.insert(m_recent.begin(), file);
    for (size_t i = m_recent.size(); i-- > size_t(KeptPhotos);) {
        ImageFile *old = m_recent[i];
        if (old->isWatched())
            continue;
        m_recent.erase(m_recent.begin() + std::ptrdiff_t(i));
        old->releaseArrays();
    }
}

void RecordKeeper::forget(ImageFile *file)
{
    const auto it = std::find(m_recent.begin(), m_recent.end(), file);
    if (it != m_recent.end())
        m_recent.erase(it);
}

PixelArrays RecordKeeper::takeSpare()
{
    if (m_spare.empty())
        return PixelArrays();
    PixelArrays arrays = std::move(m_spare.back());
    m_spare.pop_back();
    return arrays;
}

void RecordKeeper::giveSpare(PixelArrays &&arrays)
{
    // A set without a decoded picture saves nothing worth keeping.
    if (arrays.celsius.isEmpty() && arrays.raw.capacity() < 4096)
        return;
    if (m_spare.size() < SpareSets)
        m_spare.push_back(std::move(arrays));
    else if (m_spare.front().celsius.isEmpty() && !arrays.celsius.isEmpty())
        m_spare.front() = std::move(arrays);
}
