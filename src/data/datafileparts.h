#pragma once
// A data file's text read a part of a few megabytes at a time, as a save
// reads the file it replaces: decoded into the UTF-8 text the reader
// splits and, where its line ends are mixed, split as the reader splits it.
// What the reader finds in the whole text (its encoding, line end and
// layout) is found from the parts too.

#include <cstdint>
#include <memory>
#include <string_view>

#include "data/celltable.h"
#include "data/fieldsplitter.h"
#include "data/readinglayout.h"
#include "data/textchecks.h"
#include "platform/files.h"
#include "platform/types.h"

namespace DataFiles::Detail {

// The bytes of a file read at a time.
std::size_t FilePartSize();

// The bytes of a file a part at a time: read from the disk, or from its
// bytes held whole (a file written in place no longer holds them).
class FileBytes {
 public:
  FileBytes(const String& path, const String* held);
  // The next part appended to bytes; false at their end, or when they
  // could not be read (Failed).
  bool Next(String& bytes);
  bool Failed() const { return failed_; }
  // The bytes there are to read, as far as is known.
  std::uint64_t Size() const { return held_ ? held_->size() : size_; }

 private:
  const String* held_;
  std::unique_ptr<Platform::FileReader> file_;
  std::uint64_t at_ = 0, size_ = 0;
  bool failed_ = false;
};

// What reading finds in a file's whole text: its encoding and byte-order
// mark (as SettleEncoding finds them), whether its text holds a NUL,
// whether its line ends are mixed (MixedLineEnds) and its layout (LayoutOf
// of the text as split). Found only when the file reads through and is in
// the encoding and byte-order mark expected.
struct FileTextFacts {
  bool Found = false;
  bool Mixed = false;
  TextLayout Layout;
  std::size_t LastQuote = std::string_view::npos;  // where the text's last quote stands
};
FileTextFacts FactsOfFile(const String& path, const TextForm& expected);

// The text of a file's bytes a part at a time, in its encoding; lastQuote:
// where the whole text's last quote stands (npos for none).
class TextParts {
 public:
  TextParts(FileBytes& bytes, TextEncoding encoding, bool mark, bool mixed, std::size_t lastQuote);
  // Appends the text of the next part (a byte or more) to text, and when
  // the lines are mixed its split form to split; false at the text's end.
  bool Next(String& text, String& split);
  bool Failed() const { return bytes_.Failed(); }
  // About the length of the whole text.
  std::size_t Length() const { return static_cast<std::size_t>(bytes_.Size()); }

 private:
  FileBytes& bytes_;
  TextEncoding encoding_;
  bool mark_, mixed_;
  bool begun_ = false, ended_ = false;
  String raw_;  // bytes read and not yet decoded: a character's first ones
  ReturnsForFeeds turn_;
};

// The text from some point on, as much of it as has been read: the window
// the reading looks through.
class TextWindow {
 public:
  explicit TextWindow(TextParts& parts, bool mixed) : parts_(parts), mixed_(mixed) {}
  std::string_view Text() const { return text_; }
  // The text as split: the same bytes at the same places but for line ends.
  std::string_view Split() const { return mixed_ ? std::string_view(split_) : std::string_view(text_); }
  // Where Text() starts in the whole text.
  std::size_t Begin() const { return begin_; }
  std::size_t End() const { return begin_ + text_.size(); }
  bool AtEnd() const { return ended_; }
  // The last character read (0 before any).
  char Last() const { return last_; }
  // Reads on; false at the text's end.
  bool More();
  // Reads the whole text, into room made for it at once: grown a part at
  // a time, it would be held twice as it moves.
  void ReadAll() {
    text_.reserve(parts_.Length());
    if (mixed_) split_.reserve(parts_.Length());
    while (More()) {
    }
  }
  // The text before offset at is let go, once a part's worth of it, and at
  // least half of what the window holds, lies before it: a window grown
  // large by a long line is then moved a few times as the rows after it go
  // by, not once a part.
  void LetGoBefore(std::size_t at);

 private:
  TextParts& parts_;
  bool mixed_;
  String text_, split_;
  std::size_t begin_ = 0;
  bool ended_ = false;
  char last_ = 0;
};

// Splits the line of the split text that starts at offset from (with the
// blank lines before it) as FieldSplitter::Run does: again() before each
// try, then onField for each field (its begin and end in the window, and
// whether it stood between quotes). The
// window reads on until the line's end is sure: a line end before the end
// of what was read with no quote left open, or the text's end. Returns
// where the line ends; rowEnd tells whether a line was found at all (not
// only blank lines to the text's end).
template <typename Again, typename OnField>
std::size_t SplitLine(TextWindow& w, std::size_t from, char separator, char eol, Again&& again, OnField&& onField,
                      bool& rowEnd) {
  for (std::size_t reads = 1;; reads *= 2) {
    const std::string_view split = w.Split();
    FieldSplitter splitter(split, separator, eol);
    again();
    rowEnd = false;
    const std::size_t end = splitter.Run(
        from - w.Begin(), split.size(),
        [&](std::string_view f, const char* b, const char* e) { onField(f, b, e, splitter.LastFieldQuoted()); },
        [&rowEnd](std::size_t) {
          rowEnd = true;
          return false;
        });
    const bool sure = rowEnd && end < split.size() && splitter.UnclosedQuote() == std::string_view::npos;
    if (sure || w.AtEnd()) return w.Begin() + end;
    // The line is split again from its start with more text: each try reads
    // twice as far on as the one before, so that a line running on for much
    // of the text (a quote opened and never closed) costs a few passes over
    // it, not one a part. What was sure stays sure as more is read.
    for (std::size_t k = 0; k < reads && w.More(); ++k) {
    }
  }
}

}  // namespace DataFiles::Detail
