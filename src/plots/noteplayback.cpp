/*
 * Turns a series into notes with lengths, then plays them one after another until the last ends or
 * a stop arrives. PlaybackTones builds the list, Run walks it and gets each note's length from
 * ToneMs, and Stop may cut in from another thread. Run leaves the current key in Note so that Stop
 * knows which one to release.
 */
#include "plots/noteplayback.h"

#include <algorithm>
#include <cmath>

#include "platform/checked.h"
#include "platform/onebased.h"

std::vector<Tone> PlaybackTones(const std::vector<double>& responses, const std::vector<double>& durations,
                                bool standardNotes) {
  const Integer n = Platform::UpperBound(responses);
  std::vector<Tone> tones;
  if (n < 1) return tones;
  // Durations count only when there are exactly as many as responses; otherwise each tone lasts
  // 0.125 s.
  const bool timed = Platform::UpperBound(durations) == n;
  auto range = [n](const std::vector<double>& v, double& lo, double& hi) {
    lo = hi = Platform::At(v, 1);
    for (Integer i = 2; i <= n; ++i) {
      lo = std::min(lo, Platform::At(v, i));
      hi = std::max(hi, Platform::At(v, i));
    }
  };
  double nlo = 0, nhi = 0, dlo = 0, dhi = 0;
  range(responses, nlo, nhi);
  if (timed) range(durations, dlo, dhi);
  for (Integer i = 1; i <= n; ++i) {
    Tone t;
    t.Note = Platform::At(responses, i);
    t.Seconds = timed ? Platform::At(durations, i) : 0.125;
    if (standardNotes) {
      // Responses 10, 20, 40 give keys 30, 50, 90. Equal responses take 60, which avoids dividing
      // by zero.
      t.Note = nhi > nlo ? 30 + std::round(60 * (t.Note - nlo) / (nhi - nlo)) : 60;
      if (timed) t.Seconds = dhi > dlo ? 0.05 + (t.Seconds - dlo) / (dhi - dlo) : 0.55;
    }
    tones.push_back(t);
  }
  return tones;
}

Integer ToneMs(double seconds, Integer tempo) {
  // k = 1 - (tempo - 2)/3 written as (5 - tempo)/3, so that whole
  // products such as 1.05 s at Very Slow (1750 ms) do not fall a hair short.
  return Platform::TruncToInteger(seconds * 1000 * (5 - static_cast<double>(tempo)) / 3);
}

void MusicThread::Run(Platform::CoopThread& thread, Platform::NotePlayer& player, const std::vector<Tone>& tones) {
  Platform::PlaybackClock& clock = Platform::CurrentPlaybackClock();
  Integer t = clock.NowMs();
  for (const Tone& tone : tones) {
    // A note or length that is not a number is not played.
    if (!std::isfinite(tone.Note) || !std::isfinite(tone.Seconds)) continue;
    const Integer note = Platform::TruncToInteger(tone.Note);
    {
      std::lock_guard<std::mutex> lock(Sounding);
      // Tested under the lock: a Stop that got in first has already released its note, and a new
      // one started now would sound on.
      if (Finished || thread.StopRequested()) return;
      Note = note;
      player.PlayNote(note, 127);
    }
    // Counted from the end of the last wait, so a late wake-up shifts the following notes instead
    // of shortening them. At tempo 4, 0.125 s becomes 41 ms.
    const Integer end = t + ToneMs(tone.Seconds, Tempo);
    // A stop releases the note itself.
    if (!thread.WaitUntil(end)) return;
    t = clock.NowMs();
    {
      std::lock_guard<std::mutex> lock(Sounding);
      if (Finished) return;
      player.PlayNote(note, 0);
    }
  }
  Finished = true;
}

void MusicThread::Stop(Platform::NotePlayer& player) {
  {
    std::lock_guard<std::mutex> lock(Sounding);
    // Read before it is set, so stopping a run that has already ended sends nothing to the player.
    const bool playing = !Finished;
    Finished = true;
    if (playing) player.PlayNote(Note, 0);
  }
  Thread.RequestStop();
}
