#pragma once
// How the readers of data text refuse a text, and note what they changed in
// what they read: shared by the data file and ringtone readers.

#include "data/datafile.h"
#include "platform/types.h"

namespace DataFiles::Detail {

inline String Plural(Integer n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

inline ReadResult Refuse(const String& message) {
  ReadResult r;
  r.Opened = false;
  r.Message = message;
  return r;
}

inline void AddNote(ReadResult& r, const String& note) {
  if (!r.Message.empty()) r.Message += "\n";
  r.Message += note;
}

}  // namespace DataFiles::Detail
