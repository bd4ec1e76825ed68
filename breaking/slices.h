#pragma once
// The threads of a breaking search: slices of the work taken in turn by every thread, with
// the progress reported on the calling thread.
#include <atomic>
#include <functional>

#include "breaking/search.h"

namespace ZIFFRA_NS {

// Runs work(thread, slice) for every slice from first to last - 1 on `threads` threads, each
// taking the next slice not yet taken. Calls progress on the calling thread every quarter
// second and once at the end, with the slices done, their number and the count in `stops`
// (which work adds to).
void RunSlices(long first, long last, int threads, const std::function<void(int, long)>& work,
               const std::atomic<long>& stops, const std::function<void(const CribProgress&)>& progress);

}  // namespace ZIFFRA_NS
