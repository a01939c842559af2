#pragma once
// Playing a series as notes: what each note is and how long it lasts, and
// the playback's run, which plays its own copy of the notes on a note
// player from a background thread.
//
// Window and run share one MusicThread: the window clears `Finished` before
// it launches a run and sets it (under `Sounding`, together with the
// release of the sounding note) to stop one; the run reads `Tempo` at every
// note and never clears `Finished`, so a stop right after a start is kept.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/playback.h"
#include "platform/types.h"

struct Tone {
  double Note = 0;     // key number, truncated when played
  double Seconds = 0;  // length before the tempo's factor
};

// The tones of the responses (and durations, empty for a constant 0.125 s)
// in time order. Standard notes spread the responses over 30 to 90 (all
// equal: 60) and the durations over 0.05 to 1.05 s (all equal: 0.55 s).
std::vector<Tone> PlaybackTones(const std::vector<double>& responses, const std::vector<double>& durations,
                                bool standardNotes);

// A tone's length in whole milliseconds at a tempo row (0 Very Slow to 4
// Very Fast): seconds · 1000 · (1 − (tempo − 2)/3), truncated.
Integer ToneMs(double seconds, Integer tempo);

struct MusicThread {
  std::atomic<bool> Finished{true};
  std::atomic<Integer> Note{0};
  std::atomic<Integer> Tempo{2};
  std::atomic<bool> StandardNotes{true};
  // Held while a note is switched on and while a stop releases it, so the
  // two never cross.
  std::mutex Sounding;
  // Last, so that it is joined before the rest goes.
  Platform::CoopThread Thread;

  // Plays the tones on the player until the last ends or a stop.
  void Run(Platform::CoopThread& thread, Platform::NotePlayer& player, const std::vector<Tone>& tones);
  // Asks a run to stop and releases the sounding note at once.
  void Stop(Platform::NotePlayer& player);
};
