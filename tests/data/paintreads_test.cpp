// A paint draws what was computed before it: each reader of the data set
// called inside a canvas's paint is reported with the window and canvas,
// also when a task that the paint handed to worker threads calls it; the
// same reads outside a paint report nothing.

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "data/datawindow.h"
#include "data/workers.h"
#include "platform/drawarea.h"
#include "platform/paintguard.h"
#include "platform/window.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/fixture.h"

namespace paintreads_test {

using Platform::DrawArea;

// The title "Reader" and the control name "Canvas" are the first two fields of the reports the
// tests look for, so renaming either here means changing the expected tuples too.
class CanvasWindow : public Platform::TopWindow {
 public:
  void BuildForm() override {
    SetTitle("Reader");
    SetSize(200, 150);
  }
  void MakeControls() override { Add<DrawArea>("Canvas", {0, 0, 120, 100}); }
  DrawArea& Canvas() { return TestDriver::Control<DrawArea>(*this, "Canvas"); }
};

// Collects reports in a set, so the same read reported several times leaves one entry and count()
// gives 0 or 1.
class PaintReadsTest : public GuiTest {
 protected:
  using Report = std::tuple<String, String, String>;
  // The reports go here while the test runs, not to the failing handler.
  void SetUp() override {
    GuiTest::SetUp();
    // Installing a handler returns the one it replaces; TearDown puts that back, because this
    // lambda holds the fixture's address and must not outlive it.
    outer_ = Platform::SetPaintReadHandler([this](const String& window, const String& canvas, const String& call) {
      // Worker tasks can report at the same moment, and a set may not be changed by two threads at
      // once.
      std::lock_guard<std::mutex> lock(mutex_);
      reports.insert({window, canvas, call});
    });
    // x holds distinct numbers and g the texts a, b, a, so the cases can ask for variable 1, row 1
    // and group "a" of either kind.
    data = TestDriver::DataSetFromText("x\tg\n1\ta\n2\tb\n3\ta\n");
  }
  void TearDown() override {
    // Done after each test, so the four threads one test asks for do not carry over to the next,
    // even when it stops at a failed check.
    Workers::SetThreadCount(0);
    Platform::SetPaintReadHandler(std::move(outer_));
    GuiTest::TearDown();
  }
  // Runs the read inside the canvas's paint.
  void ReadInPaint(const std::function<void()>& read) {
    auto w = Platform::Open<CanvasWindow>();
    // Both lambdas capture by reference, which holds because the picture is taken and the window
    // closed before this function returns.
    w->Canvas().Paint = [&](Platform::Surface&) { read(); };
    TestDriver::CanvasPicture(w->Canvas());
    w->Close();
  }
  std::set<Report> reports;
  std::unique_ptr<DataWindow> data;

 private:
  // Guards the handler's inserts only; the tests read and clear the set without it, relying on
  // Workers::Run to return after its tasks have ended.
  std::mutex mutex_;
  Platform::PaintReadHandler outer_;
};

// Pairs a read with the exact call name its report must carry; a new reader is covered by adding a
// row.
struct ReaderCase {
  const char* call;
  std::function<void(const DataWindow&)> read;
};

TEST_F(PaintReadsTest, EveryReaderOfTheDataSetIsReportedInsideAPaintAndNotOutside) {
  const std::vector<ReaderCase> cases = {
      {"DataWindow::Value", [](const DataWindow& d) { (void)d.Value(1, 1); }},
      {"DataWindow::IsPresent", [](const DataWindow& d) { (void)d.IsPresent(1, 1); }},
      {"DataWindow::InSlice", [](const DataWindow& d) { (void)d.InSlice(1); }},
      {"DataWindow::CodeOf", [](const DataWindow& d) { (void)d.CodeOf(1, 1); }},
      {"DataWindow::LevelCount", [](const DataWindow& d) { (void)d.LevelCount(1); }},
      {"DataWindow::CategoricalText", [](const DataWindow& d) { (void)d.CategoricalText(1, 1); }},
      {"DataWindow::ContinuousID", [](const DataWindow& d) { (void)d.ContinuousID("x"); }},
      {"DataWindow::CategoricalID", [](const DataWindow& d) { (void)d.CategoricalID("g"); }},
      {"DataWindow::VariableID", [](const DataWindow& d) { (void)d.VariableID("x"); }},
      {"DataWindow::GroupID", [](const DataWindow& d) { (void)d.GroupID(1, "a"); }},
      {"DataWindow::IsCategorical", [](const DataWindow& d) { (void)d.IsCategorical("g"); }},
      {"DataWindow::IsContinuous", [](const DataWindow& d) { (void)d.IsContinuous("x"); }},
      {"DataWindow::ObservationColour", [](const DataWindow& d) { (void)d.ObservationColour(1); }},
      {"DataWindow::ObservationLevel", [](const DataWindow& d) { (void)d.ObservationLevel(1); }},
      {"DataWindow::Names", [](const DataWindow& d) {
         std::vector<String> levels(1);
         d.Names(1, levels);
       }},
  };
  for (const ReaderCase& c : cases) {
    // The case before left its own report, which would fail the check for silence outside a paint.
    reports.clear();
    c.read(*data);
    EXPECT_TRUE(reports.empty()) << c.call << " outside a paint";
    ReadInPaint([&] { c.read(*data); });
    // Looks for this one entry, so a reader that also reports another call it makes still passes.
    EXPECT_EQ(reports.count({"Reader", "Canvas", c.call}), 1u) << c.call;
  }
}

TEST_F(PaintReadsTest, TasksAPaintHandsToWorkerThreadsReportTheirReadsAsThePaints) {
  Workers::SetThreadCount(4);
  auto fourTasks = [&] {
    Workers::Run(4, [&](Integer) { (void)data->Value(1, 1); });
  };
  fourTasks();
  EXPECT_TRUE(reports.empty()) << "tasks started outside a paint";
  std::set<std::thread::id> threads;
  std::mutex threadsMutex;
  ReadInPaint([&] {
    const std::thread::id painter = std::this_thread::get_id();
    Workers::Run(4, [&](Integer) {
      (void)data->Value(1, 1);
      // A lock apart from the handler's, for the ids the tasks record at once.
      std::lock_guard<std::mutex> lock(threadsMutex);
      threads.insert(std::this_thread::get_id());
    });
    // The painting thread may take tasks itself. With its id removed, ids {painter, A} leave {A},
    // and an empty set means the report below could have come from the painter alone.
    threads.erase(painter);
  });
  EXPECT_FALSE(threads.empty()) << "no task ran on a worker thread";
  EXPECT_EQ(reports.count({"Reader", "Canvas", "DataWindow::Value"}), 1u);
  // Once the paint is over its thread's flag is down again.
  reports.clear();
  fourTasks();
  EXPECT_TRUE(reports.empty());
}

}  // namespace
