// Ringtone text read as a table of notes.

#include <cstddef>

#include "data/datafile.h"
#include "data/readnotes.h"
#include "platform/numtext.h"
#include "platform/text.h"

namespace DataFiles {

using namespace Detail;

namespace {

// Reads items such as "d=4" in any order. A key not named keeps the caller's value, and a repeated
// key takes its last. On false, items before the bad one may already have been stored.
bool ParseSettings(const String& field, Integer& duration, Integer& octave, Integer& beats) {
  const Integer n = Platform::FieldCount(field, ",");
  if (n == 0) return false;
  for (Integer k = 1; k <= n; ++k) {
    const String item = Platform::TrimBlanks(Platform::FieldAt(field, ",", k));
    const Integer eq = Platform::FindText(item, "=");
    if (eq == 0) return false;
    const String key = Platform::ToLower(Platform::TrimBlanks(Platform::LeftChars(item, eq - 1)));
    const String value = Platform::TrimBlanks(Platform::MidChars(item, eq + 1));
    // At most six characters, all digits by the next check, so stoll can neither throw nor
    // overflow; a sign is refused, but 0 passes.
    if (value.empty() || value.size() > 6) return false;
    for (char c : value)
      if (c < '0' || c > '9') return false;
    const Integer v = std::stoll(value);
    if (key == "d") duration = v;
    else if (key == "o") octave = v;
    else if (key == "b") beats = v;
    else return false;
  }
  return true;
}


}  // namespace

// Looks only at the three colon-separated fields and the settings, so ReadRingtone may still
// refuse the text for want of a readable note.
bool IsRingtoneText(const String& text) {
  const String t = Platform::TrimBlanks(text);
  if (Platform::FieldCount(t, ":") != 3) return false;
  Integer d = 0, o = 0, b = 0;
  return ParseSettings(Platform::FieldAt(t, ":", 2), d, o, b);
}

ReadResult ReadRingtone(const String& text) {
  const String t = Platform::TrimBlanks(text);
  Integer defaultDuration = 4, defaultOctave = 6, beats = 63;
  if (Platform::FieldCount(t, ":") != 3 || !ParseSettings(Platform::FieldAt(t, ":", 2), defaultDuration, defaultOctave, beats))
    return Refuse("The text is not a ringtone.");
  // ParseSettings lets 0 through, and both values divide in the length of a note.
  if (beats <= 0) beats = 63;
  if (defaultDuration <= 0) defaultDuration = 4;
  const String notes = Platform::FieldAt(t, ":", 3);
  ReadResult result;
  result.Title = Platform::TrimBlanks(Platform::FieldAt(t, ":", 1));
  CellTable& table = result.Table;
  table.BeginBuild({"Note", "Pitch", "Duration"});
  Integer count = 0, skipped = 0;
  const Integer n = Platform::FieldCount(notes, ",");
  for (Integer k = 1; k <= n; ++k) {
    const String token = Platform::ToLower(Platform::TrimBlanks(Platform::FieldAt(notes, ",", k)));
    std::size_t i = 0;
    // Reads up to six digits from i on. With none, out keeps its value, which is how the defaults
    // below survive.
    auto number = [&](Integer& out) {
      std::size_t start = i;
      Integer v = 0;
      while (i < token.size() && token[i] >= '0' && token[i] <= '9' && i - start < 6) v = v * 10 + (token[i++] - '0');
      if (i > start) out = v;
      return i > start;
    };
    Integer duration = defaultDuration, octave = defaultOctave;
    number(duration);
    // Nothing follows the digits: a bare number counts as skipped, an empty field (as after a
    // trailing comma) does not.
    if (i >= token.size()) {
      if (!token.empty()) ++skipped;
      continue;
    }
    const char letter = token[i++];
    // Semitones above c, indexed from 'a'; h is taken as another name for b.
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    int semitone = -1;
    bool pause = false;
    if (letter >= 'a' && letter <= 'g') semitone = kSemitone[letter - 'a'];
    else if (letter == 'h') semitone = 11;
    else if (letter == 'p') pause = true;
    else {
      ++skipped;
      continue;
    }
    bool dotted = false;
    if (i < token.size() && token[i] == '#') {
      // May reach 12 for b#, which carries into the next octave: b#5 gives 12 * 6 + 12 = 84, the
      // same as c6.
      ++semitone;
      ++i;
    }
    // The dot may stand before or after the octave; both together still lengthen the note only
    // once.
    if (i < token.size() && token[i] == '.') {
      dotted = true;
      ++i;
    }
    number(octave);
    if (i < token.size() && token[i] == '.') {
      dotted = true;
      ++i;
    }
    // Characters left over spoil the whole note, and a duration written as 0 would divide by zero
    // below.
    if (i != token.size() || duration <= 0) {
      ++skipped;
      continue;
    }
    // Counts only the rows kept, pauses included, so skipped notes leave no gap in the numbering.
    ++count;
    table.BeginRow();
    table.AddField(std::to_string(count));
    // a4 gives 12 * 5 + 9 = 69, its MIDI note number; a pause leaves the cell empty.
    table.AddField(pause ? String() : std::to_string(12 * (octave + 1) + semitone));
    // A whole note is four beats of 60 / beats seconds. At 120 beats an eighth lasts 240 / 960 =
    // 0.25 s, dotted 0.375 s.
    const double seconds = 240.0 / static_cast<double>(beats * duration) * (dotted ? 1.5 : 1.0);
    table.AddField(Platform::NumberText(seconds));
    table.EndRow();
  }
  table.EndBuild();
  if (count == 0) return Refuse("The ringtone holds no notes.");
  result.Opened = true;
  if (skipped > 0) AddNote(result, Plural(skipped, "note", "notes") + " of the ringtone could not be read and " +
                                       (skipped == 1 ? "was" : "were") + " left out.");
  return result;
}

}  // namespace DataFiles
