#pragma once
// The synthesizer behind the note players, rendered off line: the notes of
// an event list played into a WAV file (44.1 kHz, 16-bit, mono) with no
// audio device, for checking what the players sound like.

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

}  // namespace Platform
