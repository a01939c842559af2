#pragma once
// Reading and writing data text: data files (".txt", ".csv"), pasted tables,
// ringtone text, and the text forms the table is copied in.
//
// Reading: the first non-blank line is the heading line and every further
// non-blank line one observation. Fields are separated by tabs, commas or
// spaces (whichever the heading line uses, in that order of preference; with
// spaces, a run of spaces is one separator and blanks at either end of a line
// are dropped). A field may be quoted ("a, b", with "" for a quote inside),
// and a quoted field may hold separators and line ends. Lines end at carriage
// returns when the text holds any outside quotes (a line feed right after one
// belongs to it), else at line feeds; but where lone line feeds stand beside
// CR LF, or are no fewer than the lone carriage returns, every CR LF,
// carriage return and line feed ends a line. "*" and the empty field are missing
// values. Text that starts with "{" is a brace list: {{"x", "y"}, {1, 2}}.
// Headings that are empty or repeat an earlier one (letter case ignored) are
// renamed, so that every column can be found by its name.
// Semicolons separate the fields instead when the heading line holds them
// and no tab outside quotes and every line holds as many of them outside
// quotes, as spreadsheets write it where the comma is the decimal mark:
// then an unquoted field that is a number written with a decimal comma
// ("62,5") is read as that number ("62.5"). So is one in a file whose
// heading line holds no separator, which is one column: commas in its data
// lines are not separators. Text that is not UTF-8 is read as Windows-1252,
// UTF-16 behind its byte-order mark as that. The table keeps the form it was
// read in (CellTable::Form): that separator, the decimal comma, the line
// end of the heading line, the encoding and byte-order mark.
//
// Writing: text in the table's form (comma-separated, CR LF line ends for a
// table made in the program) with a heading line, a field quoted when it
// holds the separator, a quote, a blank or a control character (tab, line
// end), and an empty cell of a one-column or space-separated table written
// "" (a blank line would be skipped). In the decimal-comma forms numbers are
// written with a decimal comma, and in the semicolon form a text that would
// read as such a number is quoted; a one-column table is written with
// commas and points unless it was read with decimal commas. Reading what was
// written gives the same cells.

#include <functional>
#include <string_view>

#include "data/celltable.h"
#include "platform/types.h"

namespace DataFiles {

struct ReadOptions {
  // Called now and then with the fraction read so far; returning false stops
  // the reading.
  std::function<bool(double)> Progress;
  // The memory the reader may plan with, in bytes; 0 asks the system.
  Integer MemoryLimit = 0;
};

struct ReadResult {
  // A table was read. Message may still hold notes about it (renamed
  // headings, ragged rows, a non-UTF-8 file) to show once.
  bool Opened = false;
  // What went wrong, or the notes; empty when there is nothing to say.
  String Message;
  // The file name without its folder, or the ringtone's name.
  String Title;
  CellTable Table;
};

// Bytes of memory the reader expects a file of this size to need when opened
// in a data window.
Integer MemoryNeededFor(Integer fileBytes);

ReadResult ReadDataText(String text, const ReadOptions& options = {});
// A file's messages name it ("\"data.csv\" has a heading line but no
// observations."); one refused for a NUL byte says in which line and byte
// the first stands, a note on UTF-16 text with half a character (cut
// short, or half of a pair; read as a stand-in character) at which bytes,
// and a path that is not a plain file says what it is.
ReadResult ReadDataFile(const String& path, const ReadOptions& options = {});

// Pasted text: ringtone text becomes "Note", "Pitch" and "Duration" columns,
// any other text is read as a data file.
ReadResult ReadPastedText(const String& text);

// Ringtone (RTTTL) text: exactly three fields separated by ":", the middle
// one a list of settings d=, o= and b= (for example "Tune:d=4,o=5,b=120:c,8e").
bool IsRingtoneText(const String& text);
ReadResult ReadRingtone(const String& text);

String WriteDataText(const CellTable& table);
// Whether reading would take semicolons as the separator of this text.
bool ReadsWithSemicolons(std::string_view text);
// Writes the table to a file in the table's form and encoding; false with a
// message when it cannot. With keepFileFields the file is the one the table
// was read from (or last saved to), unchanged since: every field of it that
// reads as the table's cell or heading still is written with its own bytes
// (its quotes, blanks and decimal mark), each row's line keeps its
// separators and line end, and a row moved takes them along. The fields
// changed or added are written in the table's form, and the text ends as
// the file did (with or without a last line end, blank lines after the
// last row kept). progress, when set, is called now and then, on the
// thread that writes, with the share of the rows written so far (a save
// that makes its text twice goes through them twice).
using SaveProgress = std::function<void(double)>;
bool WriteDataFile(const CellTable& table, const String& path, String& message, bool keepFileFields = false,
                   const SaveProgress& progress = {});
// Test seam: the bytes of text a save makes before it writes them, and
// encodes them (a megabyte); 0 for that again.
void SetSavePieceSize(std::size_t bytes);
// Test seam: the bytes a save reads at a time of the file it replaces (four
// megabytes); 0 for that again.
void SetSaveReadPartSize(std::size_t bytes);

// The copy forms of the table, heading line first: tab-separated text, the
// body of a LaTeX tabular, and a brace list.
String TableAsTabText(const CellTable& table);
String TableAsLatex(const CellTable& table);
String TableAsBraceList(const CellTable& table);

}  // namespace DataFiles
