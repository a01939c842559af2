#pragma once
// Speech output: a text is spoken in the background with the system's
// default voice. Say returns at once and cuts off whatever is being spoken;
// Stop silences it. Without a working speech engine both do nothing: speech
// never delays or fails the caller.
//
// When speaking fails (no engine, no audio device, an engine that gives up),
// the failure is kept with its reason and told, on the main thread, to
// whoever listens (OnFailure), so that a window can say why nothing is
// heard. Every failed attempt is told; a later Say tries again.
//
// The text is handed to the engine as data: it never passes through a shell
// or a command line.

#include <functional>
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

 protected:
  // For engines, on the main thread: speaking failed, for this reason.
  static void Failed(const String& why);
};

namespace Speech {

void Say(const String& text);
void Stop();
// Replaces the engine (null: the framework's engine again); returns the one
// it replaces, null when that was the framework's. The failure kept so far
// is forgotten.
std::shared_ptr<SpeechEngine> SetEngine(std::shared_ptr<SpeechEngine> engine);
// Whether the framework's speech service loads an engine here (it is
// started for the question).
bool SystemEngineLoads();
// The reason of the last failure to speak; "" while nothing has failed.
String Failure();
// Calls the listener with the reason each time speaking fails, for as long
// as the returned object is kept.
std::shared_ptr<void> OnFailure(std::function<void(const String& why)> listener);

}  // namespace Speech

}  // namespace Platform
