#include "data/workers.h"

#include "platform/memory.h"
#include "platform/paintguard.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace Workers {

namespace {

std::atomic<int> threadCount{0};

// The heaps all threads share, the main thread's among them. Opening a
// million rows on 15 threads, four keep what the window then holds within
// 2% of what an open on three threads leaves; a heap for each thread adds
// 12 to 15%.
constexpr int kThreadHeaps = 4;

// What the threads of one Run share with the thread waiting for them.
struct Waiting {
  std::mutex mutex;
  std::condition_variable wake;
  Integer running = 0;
  bool nudged = false;
};

thread_local Waiting* waitingOn = nullptr;

// The innermost FirstWait of this thread whose function is yet to be called.
thread_local FirstWait* pendingFirst = nullptr;
// The innermost Watch's function on this thread.
thread_local const std::function<void()>* watched = nullptr;
// The innermost StopWhen's flag on this thread.
thread_local const std::atomic<bool>* stopFlag = nullptr;

// The task, or where a StopWhen is on, the task begun only while its flag
// is not set.
template <typename Then>
void Stoppable(const std::function<void(Integer)>& task, Then then) {
  if (!stopFlag) return then(task);
  const std::atomic<bool>* stop = stopFlag;
  then(std::function<void(Integer)>([&task, stop](Integer k) {
    if (!stop->load(std::memory_order_relaxed)) task(k);
  }));
}

// The tasks one after the other on this thread, all of them even when one
// throws, as on many threads.
void RunHere(Integer tasks, const std::function<void(Integer)>& task) {
  std::exception_ptr error;
  for (Integer k = 0; k < tasks; ++k) {
    try {
      task(k);
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  if (error) std::rethrow_exception(error);
}

// Calls a Watch's or a FirstWait's function with no Watch on: a window it
// paints may itself share out work, which must not call a function again.
void CallUnwatched(const std::function<void()>& call) {
  const std::function<void()>* watch = watched;
  watched = nullptr;
  try {
    call();
  } catch (...) {
    watched = watch;
    throw;
  }
  watched = watch;
}

}  // namespace

void Nudge() {
  Waiting* w = waitingOn;
  if (!w) return;
  std::lock_guard<std::mutex> lock(w->mutex);
  w->nudged = true;
  w->wake.notify_all();
}

void SetThreadCount(int threads) { threadCount = std::max(threads, 0); }

int ThreadCount() {
  const int set = threadCount;
  if (set > 0) return set;
  // The cores the process may run on, not all the machine has: a program
  // started bound to four of sixteen cores would run sixteen threads on
  // four, each part's tables crowding the others' out of the caches.
  static const int usable = Platform::UsableProcessors();
  return usable;
}

bool ThreadCountSet() { return threadCount > 0; }

// Takes the function of this thread's pending FirstWait, which is then no
// longer pending.
class FirstWaitAccess {
 public:
  static std::function<void()> Take() {
    FirstWait* f = pendingFirst;
    if (!f) return {};
    pendingFirst = f->outer_;
    f->outer_ = nullptr;
    return std::move(f->first_);
  }
};

namespace {

// The calls due as the tasks start: the pending FirstWait's, and
// whileWaiting when atStart is set.
void CallAtStart(const std::function<void()>& whileWaiting, bool atStart) {
  if (std::function<void()> first = FirstWaitAccess::Take()) CallUnwatched(first);
  if (atStart && whileWaiting) whileWaiting();
}

// Run, calling whileWaiting once as the tasks start too when atStart is
// set: as soon as they have started on their threads, or before them where
// they stay on this thread.
void RunWaiting(Integer tasks, const std::function<void(Integer)>& task, const std::function<void()>& whileWaiting,
                bool atStart) {
  const Integer threads = std::min<Integer>(tasks, ThreadCount());
  if (threads <= 1) {
    CallAtStart(whileWaiting, atStart);
    RunHere(tasks, task);
    return;
  }
  // The threads share a few heaps, not one each: what each heap keeps after
  // the work is done, freed for reuse or in pages part used, would add up
  // with every core.
  static const bool shared = (Platform::LimitThreadHeaps(kThreadHeaps), true);
  (void)shared;
  std::atomic<Integer> next{0};
  Waiting waiting;
  std::mutex& mutex = waiting.mutex;
  Integer& running = waiting.running;
  std::exception_ptr error;
  auto fail = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    if (!error) error = std::current_exception();
  };
  // Work started inside a paint is the paint's: its reads are the paint's.
  const Platform::DrawArea* const painting = Platform::PaintingCanvas();
  auto work = [&] {
    const Platform::PaintCarried paint(painting);
    waitingOn = &waiting;
    for (;;) {
      const Integer k = next++;
      if (k >= tasks) break;
      try {
        task(k);
      } catch (...) {
        fail();
      }
    }
    waitingOn = nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    --running;
    waiting.wake.notify_all();
  };
  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(threads));
  for (Integer t = 0; t < threads; ++t) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++running;
    }
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads to be had: the ones running share the tasks.
      std::lock_guard<std::mutex> lock(mutex);
      --running;
      break;
    }
  }
  if (pool.empty()) {
    CallAtStart(whileWaiting, atStart);
    RunHere(tasks, task);
    return;
  }
  try {
    CallAtStart(whileWaiting, atStart);
  } catch (...) {
    fail();
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (running > 0 || waiting.nudged) {
      if (!waiting.nudged)
        waiting.wake.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0 || waiting.nudged; });
      const bool nudged = waiting.nudged;
      waiting.nudged = false;
      if ((running == 0 && !nudged) || !whileWaiting) continue;
      lock.unlock();
      try {
        whileWaiting();
      } catch (...) {
        fail();
      }
      lock.lock();
    }
  }
  for (std::thread& t : pool) t.join();
  if (error) std::rethrow_exception(error);
}

}  // namespace

void Run(Integer tasks, const std::function<void(Integer)>& task, const std::function<void()>& whileWaiting) {
  Stoppable(task, [&](const std::function<void(Integer)>& run) { RunWaiting(tasks, run, whileWaiting, false); });
}

Watch::Watch(std::function<void()> whileWaiting) : whileWaiting_(std::move(whileWaiting)), outer_(watched) {
  watched = &whileWaiting_;
}

Watch::~Watch() { watched = outer_; }

FirstWait::FirstWait(std::function<void()> first) : first_(std::move(first)), outer_(pendingFirst) {
  pendingFirst = this;
}

FirstWait::~FirstWait() {
  if (pendingFirst != this) return;  // called by a Run
  pendingFirst = outer_;
  if (first_) CallUnwatched(first_);
}

Integer PartsFor(Integer items, Integer perPart) {
  return std::max<Integer>(1, std::min<Integer>(ThreadCount(), items / std::max<Integer>(perPart, 1) + 1));
}

StopWhen::StopWhen(const std::atomic<bool>* stop) : outer_(stopFlag) { stopFlag = stop; }

StopWhen::~StopWhen() { stopFlag = outer_; }

bool Stopped() { return stopFlag && stopFlag->load(std::memory_order_relaxed); }

void RunOver(Integer items, Integer tasks, const std::function<void(Integer)>& task) {
  Stoppable(task, [&](const std::function<void(Integer)>& run) {
    if (items < 65536 && !ThreadCountSet()) {
      RunHere(tasks, run);
    } else if (watched) {
      const std::function<void()>* watch = watched;
      auto call = [watch] { CallUnwatched(*watch); };
      // Once as the work starts too, so that a window mapped just before it
      // is painted at once rather than after the first wait; beside the
      // work, since a paint of a large window takes milliseconds.
      RunWaiting(tasks, run, call, true);
    } else {
      RunWaiting(tasks, run, {}, false);
    }
  });
}

}  // namespace Workers
