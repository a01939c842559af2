#pragma once
// Speech output: a text is spoken in the background with the system's
// default voice. Say returns at once and cuts off whatever is being spoken;
// Stop silences it. Without a working speech engine both do nothing: speech
// never delays or fails the caller.
//
// The text is handed to the engine as data: it never passes through a shell
// or a command line.

#include <memory>

#include "platform/types.h"

namespace Platform {

// What speaks. The program's own engine uses the framework's speech service;
// tests put a recorder in its place.
class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;
  virtual void Say(const String& text) = 0;
  virtual void Stop() = 0;
};

namespace Speech {

void Say(const String& text);
void Stop();
// Replaces the engine (null: the framework's engine again); returns the one
// it replaces, null when that was the framework's.
std::shared_ptr<SpeechEngine> SetEngine(std::shared_ptr<SpeechEngine> engine);
// Whether the framework's speech service loads an engine here (it is
// started for the question).
bool SystemEngineLoads();

}  // namespace Speech

}  // namespace Platform
