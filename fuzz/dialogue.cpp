// Any sentence said to the dialogue, after any Beliefs page: the bytes up to
// the last line feed are the page (a belief a line), the rest the sentence.
// The base is rebuilt from the page and a small data set as the window
// rebuilds it, and the sentence is asked or asserted as the window does it,
// on a worker's work. It must not crash, and it must answer.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "data/datafile.h"
#include "data/datawindow.h"
#include "dialogue/dialogue.h"
#include "platform/text.h"

namespace {

const Dialogue::DataSnapshot& People() {
  static const Dialogue::DataSnapshot snapshot = [] {
    DataFiles::ReadResult r = DataFiles::ReadDataText(
        "Name,sex,eyes,height,age\n"
        "Ann,F,Blue,150,23\nBob,M,Brown,180,35\nCal,M,Brown,175,41\nDee,F,Blue,160,29\nEve,F,Green,165,62\n");
    const Integer columns = r.Table.ColumnCount();
    const std::unique_ptr<DataWindow> w = DataWindow::Create(std::move(r.Table), columns);
    return Dialogue::TakeSnapshot(*w, "people.csv");
  }();
  return snapshot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String text(reinterpret_cast<const char*>(data), size);
  const std::size_t end = text.rfind('\n');
  Dialogue::DialogueSettings settings;
  if (end != String::npos) settings.Page = Platform::ReplaceEvery(text.substr(0, end + 1), "\n", "\r");
  const String sentence = Platform::TrimBlanks(end == String::npos ? text : text.substr(end + 1));
  if (sentence.empty()) return -1;  // the window sends no empty sentence

  Dialogue::DialogueJob job;
  job.Rebuild = Dialogue::RebuildCopy{{People()}, 0, {}};
  job.Sentence = sentence;
  const std::atomic<bool> cancelled{false};
  const Dialogue::DialogueResult r = Dialogue::Compute(job, settings, &cancelled);
  if (r.Answer.empty() || !r.Output) std::abort();
  return 0;
}
