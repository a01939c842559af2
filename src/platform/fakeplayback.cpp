/*
 * Replaces waiting by moving a counter of milliseconds forward, and sending notes by storing them.
 * Sleep advances the time that NowMs reports, and HoldAt with WaitUntilHeld lets another thread
 * stop it at a chosen moment.
 */
#include "platform/fakeplayback.h"

#include <algorithm>
#include <chrono>

namespace Platform {

Integer FakeClock::NowMs() {
  std::lock_guard<std::mutex> lock(mutex_);
  return now_;
}

void FakeClock::Sleep(Integer deadline, std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                      const std::function<bool()>& stopped) {
  bool blocked = false;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // Time never runs backwards, even for a hold already passed. At 100 with a hold at 250, a
    // deadline of 400 moves the clock to 250 and blocks.
    const Integer target = hold_ >= 0 ? std::min(deadline, std::max(now_, hold_)) : deadline;
    now_ = std::max(now_, target);
    blocked = now_ < deadline;
  }
  if (!blocked) return;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    held_ = true;
  }
  heldChanged_.notify_all();
  // Returns after a millisecond at most, possibly before the deadline, so a changed hold takes
  // effect at the next call.
  wake.wait_for(lock, std::chrono::milliseconds(1), stopped);
}

void FakeClock::HoldAt(Integer ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  hold_ = ms;
  held_ = false;
}

bool FakeClock::WaitUntilHeld() {
  std::unique_lock<std::mutex> lock(mutex_);
  return heldChanged_.wait_for(lock, std::chrono::seconds(5), [this] { return held_.load(); });
}

bool FakeNotePlayer::Ready(String& why) {
  why = ready_ ? "" : "No General MIDI sound font is installed.";
  return ready_;
}

std::vector<NoteEvent> FakeNotePlayer::Events() {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

void FakeNotePlayer::Send(Integer note, Integer velocity) {
  const Integer now = CurrentPlaybackClock().NowMs();
  std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back({now, Channel(), note, velocity});
}

}  // namespace Platform
