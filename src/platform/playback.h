#pragma once
// Playing notes from a background thread: the note players, the clock the
// playback measures its notes by, and the playback thread.
//
// NotePlayer: one channel of the process's note synthesizer. Notes are key
// numbers 0 to 127 (others are dropped); velocity 0 releases a key. Safe to
// call from any thread.
//
// PlaybackClock: whole milliseconds. The real clock is the steady clock
// since start-up; tests install a fake one that advances as the playback
// waits (SetPlaybackClock).
//
// CoopThread: a real thread that runs one function at a time. The function
// waits with WaitUntil, which a stop request ends at once. The thread is
// joined when a new run is launched and when the object is destroyed.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/types.h"

namespace Platform {

class NotePlayer {
 public:
  virtual ~NotePlayer() = default;
  // Sends the key to the synthesizer unless it lies outside 0 to 127.
  void PlayNote(Integer note, Integer velocity);
  // Whether notes can sound (a sound font and an audio device were found);
  // the first call makes the synthesizer. The text says why not.
  virtual bool Ready(String& why) = 0;
  Integer Channel() const { return channel_; }

 protected:
  explicit NotePlayer(Integer channel) : channel_(channel) {}
  virtual void Send(Integer note, Integer velocity) = 0;

 private:
  Integer channel_;
};

// A new player on the next free melodic channel (the drum channel is never
// used); the synthesizer and its audio output are made once per process, at
// the first note. A test may install a maker of its own (empty: the real one).
std::shared_ptr<NotePlayer> MakeNotePlayer();
void SetNotePlayerMaker(std::function<std::shared_ptr<NotePlayer>()> maker);

// The sound font the synthesizer loads: the setting (PARVEX_SOUNDFONT in the
// environment), else the system's General MIDI font; "" when there is none.
String SoundFontPath();

class PlaybackClock {
 public:
  virtual ~PlaybackClock() = default;
  virtual Integer NowMs() = 0;
  // Blocks the calling thread while the clock reads less than deadline,
  // until woken through `wake` (a stop); `stopped` is checked under `lock`.
  virtual void Sleep(Integer deadline, std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                     const std::function<bool()>& stopped) = 0;
};

PlaybackClock& CurrentPlaybackClock();
// nullptr puts the steady clock back.
void SetPlaybackClock(PlaybackClock* clock);

class CoopThread {
 public:
  CoopThread() = default;
  ~CoopThread();
  CoopThread(const CoopThread&) = delete;
  CoopThread& operator=(const CoopThread&) = delete;

  // Runs `run` on a new thread, after asking a run still going to stop and
  // joining it.
  void Launch(std::function<void(CoopThread&)> run);
  bool IsRunning() const { return running_.load(); }
  void RequestStop();
  bool StopRequested() const { return stop_.load(); }
  // Waits until the clock reads `deadline`; false when a stop ended the wait.
  bool WaitUntil(Integer deadline);
  // Waits for the run to end (after a stop request it ends at once).
  void Join();

 private:
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
};

}  // namespace Platform
