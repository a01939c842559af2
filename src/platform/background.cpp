#include "platform/background.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <mutex>
#include <vector>

namespace Platform {

// The jobs started and not yet delivered.
struct BackgroundJobs {
  std::mutex lock;
  std::vector<std::shared_ptr<BackgroundJob>> jobs;

  ~BackgroundJobs() {
    // The end of the run: every job is stopped and waited for.
    std::vector<std::shared_ptr<BackgroundJob>> left;
    {
      std::lock_guard<std::mutex> hold(lock);
      left.swap(jobs);
    }
    for (auto& job : left) {
      job->Cancel();
      job->Wait();
      // An end never delivered may hold a window, which must not be
      // destroyed after the framework: the run is ending, so it is let go.
      static auto* kept = new std::vector<BackgroundJob::End>();
      kept->push_back(std::move(job->end_));
    }
  }

  static void Deliver() {
    BackgroundJobs& all = Instance();
    while (true) {
      std::shared_ptr<BackgroundJob> ready;
      {
        std::lock_guard<std::mutex> hold(all.lock);
        for (auto it = all.jobs.begin(); it != all.jobs.end(); ++it) {
          if (!(*it)->Running()) {
            ready = *it;
            all.jobs.erase(it);
            break;
          }
        }
      }
      if (!ready) return;
      ready->Wait();
      BackgroundJob::End end = std::move(ready->end_);
      ready->end_ = nullptr;
      if (!ready->Cancelled() && end) end();
    }
  }

  static BackgroundJobs& Instance() {
    static BackgroundJobs jobs;
    return jobs;
  }
};

std::shared_ptr<BackgroundJob> BackgroundJob::Start(Work work, End end) {
  std::shared_ptr<BackgroundJob> job(new BackgroundJob());
  job->end_ = std::move(end);
  {
    BackgroundJobs& all = BackgroundJobs::Instance();
    std::lock_guard<std::mutex> hold(all.lock);
    all.jobs.push_back(job);
  }
  BackgroundJob* raw = job.get();
  job->thread_ = std::thread([raw, work = std::move(work)]() mutable {
    work(raw->cancelled_);
    work = nullptr;
    raw->workDone_.store(true);
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(app, [] { Background::DeliverEnds(); }, Qt::QueuedConnection);
  });
  return job;
}

void BackgroundJob::Wait() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

BackgroundJob::~BackgroundJob() {
  // Only a job whose work has returned is dropped (see DeliverEnds).
  if (thread_.joinable()) {
    if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
    else thread_.join();
  }
}

namespace Background {

void DeliverEnds() { BackgroundJobs::Deliver(); }

void WaitForAll() {
  while (true) {
    std::vector<std::shared_ptr<BackgroundJob>> running;
    {
      BackgroundJobs& all = BackgroundJobs::Instance();
      std::lock_guard<std::mutex> hold(all.lock);
      running = all.jobs;
    }
    if (running.empty()) return;
    for (auto& job : running) job->Wait();
    // An end may start another job; it is waited for in the next round.
    DeliverEnds();
  }
}

Integer Running() {
  BackgroundJobs& all = BackgroundJobs::Instance();
  std::lock_guard<std::mutex> hold(all.lock);
  Integer n = 0;
  for (auto& job : all.jobs) n += job->Running() ? 1 : 0;
  return n;
}

}  // namespace Background

}  // namespace Platform
