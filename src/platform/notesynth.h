#pragma once
// The synthesizer behind the note players, rendered off line: the notes of
// an event list played into a WAV file (44.1 kHz, 16-bit, mono) with no
// audio device, for checking what the players sound like. And how the
// players share out the synthesizer's channels.

#include <cstddef>
#include <vector>

#include "platform/types.h"

namespace Platform {

struct NoteEvent {
  Integer Ms = 0;
  Integer Channel = 0;
  Integer Note = 0;
  Integer Velocity = 0;
  bool operator==(const NoteEvent&) const = default;
};

// False (with the reason) without a synthesizer or a sound font.
bool RenderNotes(const std::vector<NoteEvent>& events, Integer lengthMs, const String& wavPath, String& why);

// The synthesizer has 256 channels (0 to 255). In General MIDI's layout,
// repeated for each block of sixteen, the tenth channel of a block
// (channel % 16 == 9) is its percussion channel. The synthesizer itself makes
// only channel 9 percussion, but a note player never takes any of the
// sixteen, so no player lands on a drum kit; that leaves 240.
constexpr Integer kSynthChannels = 256;
constexpr bool IsPercussionChannel(Integer channel) { return channel % 16 == 9; }

// How the note players share out the channels, so that each has its own: a
// new player takes the lowest melodic channel that no live player holds, and
// its channel is free again when the player ends. With all 240 held, a new
// player shares the channel the fewest players hold (the lowest of those),
// so that the sharing stays even. Not safe across threads by itself.
class ChannelPool {
 public:
  Integer Take();
  // A channel that was taken and is held no longer; others are ignored.
  void Give(Integer channel);

 private:
  std::vector<Integer> holders_ = std::vector<Integer>(static_cast<std::size_t>(kSynthChannels), 0);
};

}  // namespace Platform
