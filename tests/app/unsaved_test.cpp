// Every change to a data set that no file holds yet is asked about when its
// window closes and when the program quits (Save, Don't Save, Cancel; Cancel
// keeps the window and stops the quit): cells edited, columns written by the
// Edit dialogs and the analysis windows, and data sets made by Paste, Sample
// and the Learn generators. A data set whose contents did not change closes
// without a question.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "app_support.h"
#include "platform/clipboard.h"
#include "support/driver.h"

using namespace TestDriver;
using AppTest::ShellTest;

namespace unsaved_test {

const char* const kData = "x,y,g\n1,2.5,a\n2,3.1,b\n3,4.4,a\n4,4.9,b\n5,6.2,a\n6,6.8,b\n7,8.1,a\n8,8.4,b\n";

String Question(const String& title) { return "Do you want to save the changes to \"" + title + "\" before closing?"; }

// Ticks the list's check box in the row whose first cell reads text.
void TickRow(Platform::TopWindow& window, const String& listName, const String& text) {
  auto& list = Control<Platform::GridList>(window, listName);
  for (Integer r = 0; r < list.RowCount(); ++r)
    if (list.CellText(r, 0) == text) return ClickListCell(list, r, 0, true);
  ADD_FAILURE() << "no row " << text << " in " << listName;
}

void Press(const String& itemName, const String& button) { PressButton(OpenWindow(itemName), button); }

struct Change {
  const char* what;
  std::function<void()> make;
};

// Each way of changing the data set of data.csv, or of making a new one.
const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      {"a cell typed", [] { ASSERT_TRUE(DataTableWindow::Of(App().FrontDataWindow)->DataList->EditCell(0, 0, "10")); }},
      {"the rows sorted by a heading", [] { DataTableWindow::Of(App().FrontDataWindow)->DataList->OnHeadingClick(2); }},
      {"a column added by Transform",
       [] {
         Platform::TopWindow& w = OpenWindow("EditTransform");
         ASSERT_TRUE(PickPopUpRow(w, "TMenu", "Square"));
         PressButton(w, "CreateButton");
       }},
      {"a column added by Combine", [] { Press("EditDifference", "CreateButton"); }},
      {"a column added by Split", [] { Press("EditSplit", "CreateButton"); }},
      {"residuals stored from a regression",
       [] {
         OpenWindow("AnalyseRegression");
         ASSERT_TRUE(ChooseMenuItem("EditResiduals"));
         TypeInto(*Platform::Windows::Front(), "NameField", "Res");
         PressButton(*Platform::Windows::Front(), "CreateButton");
       }},
      {"principal-component scores stored",
       [] {
         Platform::TopWindow& w = OpenWindow("SummarisePCA");
         TickRow(w, "PCABox", "x");
         TickRow(w, "PCABox", "y");
         PressButton(w, "PushButton1");
       }},
      {"a data set made by Paste",
       [] {
         Platform::ClipboardSession().PutText("a\tb\n1\t2\n3\t4\n");
         ASSERT_TRUE(ChooseMenuItem("EditPaste"));
       }},
      {"a data set made by Sample", [] { Press("EditSample", "PushButton1"); }},
      {"a data set made by Random Numbers", [] { Press("LearnRandomNumbers", "GenerateButton"); }},
      {"a data set made by Noise", [] { Press("LearnNoise", "GenerateButton"); }},
      {"a data set made by Sampling Variability", [] { Press("LearnSamplingVariability", "GenerateButton"); }},
  };
  return changes;
}

TEST_F(ShellTest, EveryUnsavedChangeIsAskedAboutOnCloseAndOnQuit) {
  const String path = WriteFile("data.csv", kData);
  for (const Change& c : Changes()) {
    CloseAllWindows();
    DeliverFiles({path});
    c.make();
    DataTableWindow* changed = DataTableWindow::Of(App().FrontDataWindow);
    ASSERT_NE(changed, nullptr) << c.what;
    const String title = changed->Data().Title;
    AlertsShown();
    // Close: Cancel keeps the window.
    changed->BringToFront();
    AnswerNextSaveQuestion("Cancel");
    ASSERT_TRUE(ChooseMenuItem("FileClose")) << c.what;
    EXPECT_EQ(AlertsShown(), std::vector<String>{Question(title)}) << c.what;
    ASSERT_FALSE(changed->IsClosed()) << c.what;
    // Quit: Cancel stops the quit with the window open.
    AnswerNextSaveQuestion("Cancel");
    ASSERT_TRUE(ChooseMenuItem("FileQuit")) << c.what;
    EXPECT_EQ(AlertsShown(), std::vector<String>{Question(title)}) << c.what;
    EXPECT_FALSE(App().QuitRequested()) << c.what;
    ASSERT_FALSE(changed->IsClosed()) << c.what;
    // Don't Save closes it.
    AnswerNextSaveQuestion("Don't Save");
    ASSERT_TRUE(ChooseMenuItem("FileClose")) << c.what;
    EXPECT_TRUE(changed->IsClosed()) << c.what;
  }
}

TEST_F(ShellTest, ADataSetWhoseContentsDidNotChangeClosesWithoutAQuestion) {
  const String path = WriteFile("data.csv", kData);
  const std::vector<Change> unchanged = {
      {"nothing done", [] {}},
      {"a cell edited to the text it had", [] { ASSERT_TRUE(DataTableWindow::Of(App().FrontDataWindow)->DataList->EditCell(0, 0, "1")); }},
      {"a cell clicked, then a logistic regression fitted",
       [] {
         // The click opens the cell's editor; the window opening after it
         // closes the editor, which hands back the text unchanged.
         ClickListCell(*DataTableWindow::Of(App().FrontDataWindow)->DataList, 1, 1);
         Platform::TopWindow& w = OpenWindow("AnalyseLogisticRegression");
         TickRow(w, "ModelBox", "x");
       }},
      {"summaries and plots looked at",
       [] {
         OpenWindow("SummariseStatistics");
         OpenWindow("AnalyseRegression");
         OpenWindow("VisualiseScatterplot");
       }},
      {"the rows sorted by a column already in order",
       [] {
         DataTableWindow::Of(App().FrontDataWindow)->DataList->OnHeadingClick(0);
         DataTableWindow::Of(App().FrontDataWindow)->DataList->OnHeadingClick(1);
       }},
      {"colouring and the confidence level changed",
       [] {
         ASSERT_TRUE(ChooseMenuItem("EditColour3"));
         ASSERT_TRUE(ChooseMenuItem("EditConfidence99"));
       }},
      {"an edit saved",
       [] {
         ASSERT_TRUE(DataTableWindow::Of(App().FrontDataWindow)->DataList->EditCell(0, 0, "1.0"));
         ASSERT_TRUE(ChooseMenuItem("FileSave"));
       }},
  };
  for (const Change& c : unchanged) {
    CloseAllWindows();
    DeliverFiles({path});
    DataTableWindow* data = DataTableWindow::Of(App().FrontDataWindow);
    ASSERT_NE(data, nullptr);
    c.make();
    AlertsShown();
    EXPECT_FALSE(data->Unsaved()) << c.what;
    data->BringToFront();
    ASSERT_TRUE(ChooseMenuItem("FileClose")) << c.what;
    EXPECT_TRUE(AlertsShown().empty()) << c.what;
    EXPECT_TRUE(data->IsClosed()) << c.what;
  }
}



// The data window of that title (fails the test when none is open).
DataTableWindow& DataWindowTitled(const String& title) {
  for (Integer i = 0; i < Platform::Windows::Count(); ++i)
    if (auto* w = dynamic_cast<DataTableWindow*>(Platform::Windows::At(i)); w && w->Data().Title == title) return *w;
  throw std::runtime_error("no data window titled " + title);
}

std::vector<Platform::TopWindow*> OpenWindowsFrontToBack() {
  std::vector<Platform::TopWindow*> windows;
  for (Integer i = 0; i < Platform::Windows::Count(); ++i) windows.push_back(Platform::Windows::At(i));
  return windows;
}

TEST_F(ShellTest, QuitClosesNothingUntilEveryQuestionIsAnswered) {
  // Five data sets, two of them edited (b is text, so its Save asks where),
  // with an analysis, a plot and the dialogue window open.
  for (const char* name : {"a.csv", "b.txt", "c.csv", "d.csv", "e.csv"}) DeliverFiles({WriteFile(name, kData)});
  OpenWindow("SummariseStatistics");
  OpenWindow("VisualiseScatterplot");
  HoldModifiers(false, true);
  ASSERT_TRUE(ChooseMenuItem("HelpAbout"));
  ReleaseModifiers();
  ASSERT_TRUE(DataWindowTitled("b.txt").DataList->EditCell(0, 0, "10"));
  ASSERT_TRUE(DataWindowTitled("d.csv").DataList->EditCell(0, 0, "40"));
  AlertsShown();
  const std::vector<Platform::TopWindow*> before = OpenWindowsFrontToBack();
  ASSERT_EQ(before.size(), 8u);
  DataWindow* const front = App().FrontDataWindow;
  const struct {
    const char* what;
    std::vector<String> answers;
    bool saveDialogCancelled;
    std::vector<String> asked;
  } cases[] = {
      {"Cancel at the first question", {"Cancel"}, false, {Question("d.csv")}},
      {"Cancel at the second", {"Don't Save", "Cancel"}, false, {Question("d.csv"), Question("b.txt")}},
      {"the second's save cancelled", {"Don't Save", "Save"}, true, {Question("d.csv"), Question("b.txt")}},
  };
  for (const auto& c : cases) {
    for (const String& answer : c.answers) AnswerNextSaveQuestion(answer);
    if (c.saveDialogCancelled) CancelNextFileDialog();
    ASSERT_TRUE(ChooseMenuItem("FileQuit")) << c.what;
    EXPECT_EQ(AlertsShown(), c.asked) << c.what;
    EXPECT_FALSE(App().QuitRequested()) << c.what;
    EXPECT_EQ(OpenWindowsFrontToBack(), before) << c.what;
    EXPECT_EQ(App().FrontDataWindow, front) << c.what;
  }
  // The changes left unsaved by the stopped quits are still asked about.
  DataTableWindow& d = DataWindowTitled("d.csv");
  d.BringToFront();
  AnswerNextSaveQuestion("Cancel");
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  EXPECT_EQ(AlertsShown(), std::vector<String>{Question("d.csv")});
  EXPECT_FALSE(d.IsClosed());
}


}  // namespace
