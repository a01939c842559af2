// Paint only draws: a control, a window's settings, the data set's records,
// an extraction or a computation read inside a canvas's paint fails the
// running test, once for each window, canvas and call.
//
// With PARVEX_PAINT_CENSUS set to a file name, the reads are listed in that
// file (one line a window, canvas and call, with the first test that met
// it) instead, and no test fails: the census of the paints that still read.
// The census also lists every canvas that painted, with the call "(paints)".

#include "support/paintguard_listener.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <tuple>

#include "platform/paintguard.h"

namespace TestDriver {

namespace {

using Read = std::tuple<String, String, String>;

class PaintGuardListener : public ::testing::EmptyTestEventListener {
 public:
  explicit PaintGuardListener(const char* census) : census_(census ? census : "") {
    Platform::SetPaintReadHandler([this](const String& window, const String& canvas, const String& call) {
      Seen(window, canvas, call);
    });
    if (!census_.empty())
      Platform::SetPaintWatch([this](const String& window, const String& canvas) { Seen(window, canvas, "(paints)"); });
  }
  void OnTestStart(const ::testing::TestInfo&) override { thisTest_.clear(); }

 private:
  void Seen(const String& window, const String& canvas, const String& call) {
    const Read read{window, canvas, call};
    if (census_.empty()) {
      if (thisTest_.insert(read).second)
        ADD_FAILURE() << "the paint of \"" << window << "\" (canvas " << canvas << ") calls " << call;
      return;
    }
    if (!everSeen_.insert(read).second) return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (std::FILE* f = std::fopen(census_.c_str(), "a")) {
      std::fprintf(f, "%s\t%s\t%s\t%s.%s\n", window.c_str(), canvas.c_str(), call.c_str(),
                   test ? test->test_suite_name() : "", test ? test->name() : "");
      std::fclose(f);
    }
  }

  String census_;
  std::set<Read> thisTest_;
  std::set<Read> everSeen_;
};

}  // namespace

void WatchPaints() {
  ::testing::UnitTest::GetInstance()->listeners().Append(
      new PaintGuardListener(std::getenv("PARVEX_PAINT_CENSUS")));
}

}  // namespace TestDriver
