#pragma once
// A file read before the program can show it: the file named at launch is
// read while the window system starts, which takes about as long as reading
// a hundred thousand rows, instead of after.

#include <functional>
#include <optional>
#include <vector>

#include "data/datafile.h"
#include "platform/files.h"
#include "platform/types.h"

namespace DataFiles {

// Starts reading the first of these that may name a file (an argument that
// does not start with "-") on a thread of its own. Call it once, before
// the window system takes its own options from the arguments.
void StartEarlyRead(const std::vector<String>& arguments);

// The early read of this path when one was started and not taken yet:
// waits for it to end, calling whileWaiting with the fraction read about
// every 10 ms. Nothing when no read of the path is pending.
std::optional<ReadResult> TakeEarlyRead(const String& path, const std::function<void(double)>& whileWaiting);

// When the pending read of this path began, on the clock of
// Platform::MicrosecondsSinceStart; nothing when none is pending.
std::optional<double> EarlyReadBegan(const String& path);

// The file as it stood when the pending read of this path began (nothing
// when none is pending or the file could not be looked at then): a change
// made by another program since is asked about before Save replaces it.
std::optional<Platform::FileStamp> EarlyReadStamp(const String& path);

// What undoing a cut-off save of the file said before the pending read of
// this path began (Platform::PutBackCutOffSave); "" when none is pending.
String EarlyReadPutBack(const String& path);

// Keeps the early read only when its path is among these (the files the
// program will open): one of an argument the window system took as its own
// is waited for and dropped.
void KeepEarlyReadOf(const std::vector<String>& files);

}  // namespace DataFiles
