#pragma once
// Work spread over threads for the long steps of opening a table: splitting
// the text into fields and classifying the columns. The calling thread waits
// for the tasks (and may show progress meanwhile); a task touches no window
// and writes only what is its own.

#include <atomic>
#include <functional>

#include "platform/types.h"

namespace Workers {

// The threads the work may use at most; 0, the default, is one per core.
void SetThreadCount(int threads);
int ThreadCount();
// Whether a count was set (the tests set one to make the reader split even a
// short text into that many parts).
bool ThreadCountSet();

// Runs task(0) to task(tasks - 1), on up to ThreadCount() threads, and
// returns when all have finished. Meanwhile, while more than one thread
// works, the calling thread calls whileWaiting about every 50 ms and soon
// after a task calls Nudge (at least once after the last Nudge, even when the
// tasks have finished by then). The first exception of a task (or of
// whileWaiting) is thrown here afterwards. With one thread the tasks run on
// the calling thread, one after the other, and whileWaiting is not called.
void Run(Integer tasks, const std::function<void(Integer)>& task, const std::function<void()>& whileWaiting = {});

// The parts to share items out in: one for each perPart items and one for
// the rest, no more than the threads.
Integer PartsFor(Integer items, Integer perPart);

// Run for tasks over about items items each (rows, observations): on the
// calling thread alone when they are too few to be worth the threads (below
// 65,536), unless a thread count was set.
void RunOver(Integer items, Integer tasks, const std::function<void(Integer)>& task);

// From a task of Run: asks the waiting thread to call whileWaiting soon.
// Does nothing where the task runs on the calling thread.
void Nudge();

// While a Watch lives, every RunOver of the thread that made it calls
// whileWaiting as soon as its work has started (before it, where the work
// stays on the calling thread) and waits as Run does with whileWaiting: so
// an opener can keep its windows painted and its progress moving through the
// steps that classify a table.
class Watch {
 public:
  explicit Watch(std::function<void()> whileWaiting);
  ~Watch();
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

 private:
  std::function<void()> whileWaiting_;
  const std::function<void()>* outer_;
};

// While a FirstWait lives, the first Run of the thread that made it calls
// first() once on that thread: as soon as the tasks have started where they
// run on other threads, so that what first() waits for (a window the window
// manager has yet to put up) is waited for beside the work; before them
// where they run on the calling thread. If no Run called it by the time the
// FirstWait ends, it is called then.
class FirstWaitAccess;
class FirstWait {
 public:
  explicit FirstWait(std::function<void()> first);
  ~FirstWait();
  FirstWait(const FirstWait&) = delete;
  FirstWait& operator=(const FirstWait&) = delete;

 private:
  friend class FirstWaitAccess;
  std::function<void()> first_;
  FirstWait* outer_;
};

// While a StopWhen lives, the Runs of the thread that made it begin no task
// once *stop is set (those begun end as they would): work given up midway
// ends at its next task rather than running on to its end. Stopped tells
// the thread's steps between their Runs.
class StopWhen {
 public:
  explicit StopWhen(const std::atomic<bool>* stop);
  ~StopWhen();
  StopWhen(const StopWhen&) = delete;
  StopWhen& operator=(const StopWhen&) = delete;

 private:
  const std::atomic<bool>* outer_;
};
// Whether the innermost StopWhen of this thread has been told to stop.
bool Stopped();

}  // namespace Workers
