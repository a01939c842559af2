/*
 * Hands out note players, supplies the millisecond clock and runs a background function that can
 * be stopped while it waits. CoopThread sleeps on its own condition variable through whichever
 * clock is installed, so a stop request cuts the wait short. A new run clears the stop flag only
 * after the earlier run has been joined.
 */
#include "platform/playback.h"

#include <chrono>

#include "platform/clock.h"

namespace Platform {

void NotePlayer::PlayNote(Integer note, Integer velocity) {
  if (note < 0 || note > 127) return;
  // A velocity of 200 goes out as 127 and -5 as 0, whereas a note out of range is dropped, as
  // clamping it would sound another key.
  Send(note, velocity < 0 ? 0 : (velocity > 127 ? 127 : velocity));
}

namespace {

std::mutex makerMutex;
std::function<std::shared_ptr<NotePlayer>()>& Maker() {
  static std::function<std::shared_ptr<NotePlayer>()> maker;
  return maker;
}

class SteadyClock : public PlaybackClock {
 public:
  Integer NowMs() override { return static_cast<Integer>(MicrosecondsSinceStart() / 1000); }
  void Sleep(Integer deadline, std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
             const std::function<bool()>& stopped) override {
    const Integer now = NowMs();
    if (now >= deadline) return;
    wake.wait_for(lock, std::chrono::milliseconds(deadline - now), stopped);
  }
};

std::atomic<PlaybackClock*> installedClock{nullptr};

}  // namespace

std::shared_ptr<NotePlayer> MakeSynthPlayer();  // notesynth.cpp

std::shared_ptr<NotePlayer> MakeNotePlayer() {
  {
    std::lock_guard<std::mutex> lock(makerMutex);
    // The maker runs with makerMutex held, so it must not call MakeNotePlayer or
    // SetNotePlayerMaker itself.
    if (Maker()) return Maker()();
  }
  return MakeSynthPlayer();
}

void SetNotePlayerMaker(std::function<std::shared_ptr<NotePlayer>()> maker) {
  std::lock_guard<std::mutex> lock(makerMutex);
  Maker() = std::move(maker);
}

PlaybackClock& CurrentPlaybackClock() {
  static SteadyClock steady;
  PlaybackClock* c = installedClock.load();
  return c ? *c : steady;
}

void SetPlaybackClock(PlaybackClock* clock) { installedClock.store(clock); }

CoopThread::~CoopThread() {
  RequestStop();
  Join();
}

void CoopThread::Launch(std::function<void(CoopThread&)> run) {
  // A finished run is still joinable until joined, and assigning over a joinable std::thread ends
  // the program.
  if (thread_.joinable()) {
    RequestStop();
    Join();
  }
  stop_ = false;
  running_ = true;
  thread_ = std::thread([this, run = std::move(run)] {
    run(*this);
    running_ = false;
  });
}

void CoopThread::RequestStop() {
  {
    // Although stop_ is atomic, it is set under the mutex so that a waiter cannot test it, miss
    // the notify and then sleep on.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
}

bool CoopThread::WaitUntil(Integer deadline) {
  PlaybackClock& clock = CurrentPlaybackClock();
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_ && clock.NowMs() < deadline) {
    clock.Sleep(deadline, lock, wake_, [this] { return stop_.load(); });
  }
  return !stop_;
}

void CoopThread::Join() {
  // A run that calls Join on its own thread skips the join, which could never finish.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace Platform
