#pragma once
// Microseconds since the program started, from a steady clock. Safe to read
// from any thread.

namespace Platform {

double MicrosecondsSinceStart();

}  // namespace Platform
