// The slices of a search on a pool of threads.
#include "breaking/slices.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace ZIFFRA_NS {

// The threads claim slices from one shared counter, so a slow slice holds up only its own thread;
// the caller just waits and reports.
void RunSlices(long first, long last, int threads, const std::function<void(int, long)>& work,
               const std::atomic<long>& stops, const std::function<void(const CribProgress&)>& progress) {
  std::atomic<long> next{first}, done{0};
  int running = threads;
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      // fetch_add returns the old value, so no slice goes out twice; with first 0, last 3 and two
      // threads, next ends at 5.
      for (long slice; (slice = next.fetch_add(1)) < last;) {
        work(t, slice);
        done.fetch_add(1);
      }
      std::lock_guard<std::mutex> lock(mutex);
      if (--running == 0) finished.notify_all();
    });
  }
  auto report = [&] {
    if (progress) progress({done.load(), last - first, stops.load()});
  };
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (!finished.wait_for(lock, std::chrono::milliseconds(250), [&] { return running == 0; })) {
      // Unlocked so that a slow progress call does not block threads counting themselves out.
      lock.unlock();
      report();
      lock.lock();
    }
  }
  // The threads use this function's locals, so they must end before it returns.
  for (std::thread& t : pool) t.join();
  report();
}

}  // namespace ZIFFRA_NS
