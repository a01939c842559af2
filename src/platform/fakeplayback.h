#pragma once
// Stand-ins for the playback's clock and note player, so that tests hear
// nothing and wait for nothing: the clock jumps ahead as the playback waits
// (up to a point a test may hold it at), and the player records every note
// it is sent with the clock's time.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/notesynth.h"
#include "platform/playback.h"

namespace Platform {

class FakeClock : public PlaybackClock {
 public:
  Integer NowMs() override;
  void Sleep(Integer deadline, std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
             const std::function<bool()>& stopped) override;
  // The clock stops at `ms` until released (a negative time); a wait
  // reaching it blocks there.
  void HoldAt(Integer ms);
  // Blocks until a wait is held at the hold point; false when none is
  // within 5 s.
  bool WaitUntilHeld();

 private:
  std::mutex mutex_;
  std::condition_variable heldChanged_;
  Integer now_ = 0;
  Integer hold_ = -1;
  std::atomic<bool> held_{false};
};

class FakeNotePlayer : public NotePlayer {
 public:
  explicit FakeNotePlayer(Integer channel = 0, bool ready = true) : NotePlayer(channel), ready_(ready) {}
  bool Ready(String& why) override;
  std::vector<NoteEvent> Events();

 protected:
  void Send(Integer note, Integer velocity) override;

 private:
  bool ready_;
  std::mutex mutex_;
  std::vector<NoteEvent> events_;
};

}  // namespace Platform
