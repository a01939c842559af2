// What a data window tells the window that shows it, and that it works the
// same with none.

#include <gtest/gtest.h>

#include <memory>

#include "data/datafile.h"
#include "data/datawindow.h"
#include "plot/plotclass.h"

namespace datawindowview_test {

// Stands in for the window on screen: each override counts its calls or keeps what it was given,
// so a test can check what the DataWindow passed on.
class RecordingView : public DataWindowView {
 public:
  int Changes = 0;
  String Title;
  // -1 marks that no width has arrived yet, as it does for Scrolled.
  Integer Width = -1;
  int Hidden = 0, Shown = 0;
  std::vector<std::pair<Integer, bool>> Selections;
  Integer Scrolled = -1;
  void DataChanged() override { ++Changes; }
  void TitleChanged(const String& title) override { Title = title; }
  Integer ScreenWidth() const override { return 400; }
  void SetWindowWidth(Integer width) override { Width = width; }
  void HideMe() override { ++Hidden; }
  void ShowMe() override { ++Shown; }
  void SetRowSelected(Integer row, bool selected) override { Selections.emplace_back(row, selected); }
  void ScrollTableTo(Integer row) override { Scrolled = row; }
};

// The table goes in first, since the variable count is read back from the data box.
void Fill(DataWindow& w, const String& text) {
  w.SetTable(DataFiles::ReadDataText(text).Table);
  w.OriginalVariables = w.DataBox().ColumnCount();
  w.SetObservations();
}


TEST(DataWindowView, HearsEveryChangeItShows) {
  DataWindow w;
  RecordingView view;
  w.View = &view;
  Fill(w, "x,g\n1,a\n2,b\n3,a\n");
  w.DataBox().SetColumnWidths("80,80");
  w.UpdateWidth();
  // The two columns' 160 and 15 more, which fits under the limit of 350.
  EXPECT_EQ(view.Width, 175);
  w.DataBox().SetColumnWidths("300,300");
  w.UpdateWidth();
  EXPECT_EQ(view.Width, 350);  // the screen less 50

  w.ClassifyVariables();
  // Taken afresh before each step, and compared with greater-than, so a step may notify more than
  // once.
  int before = view.Changes;
  EXPECT_GT(before, 0);
  w.SetColourVariable(2);
  EXPECT_GT(view.Changes, before);
  before = view.Changes;
  w.SortByColumn(0, false);
  EXPECT_GT(view.Changes, before);
  before = view.Changes;
  ASSERT_TRUE(w.EditCell(0, 1, "c"));
  EXPECT_GT(view.Changes, before);

  w.SetTitle("Sample from pets");
  EXPECT_EQ(view.Title, "Sample from pets");
  EXPECT_EQ(w.Title, "Sample from pets");
  w.HideMe();
  w.ShowMe();
  EXPECT_EQ(view.Hidden, 1);
  EXPECT_EQ(view.Shown, 1);

  PlotDataSource& plots = w.PlotSource();
  EXPECT_EQ(plots.Observations(), 3);
  plots.DeselectTableRow(0);
  plots.SelectTableRow(2);
  plots.ScrollTableTo(2);
  // The vector keeps call order, so the deselection must arrive before the selection.
  EXPECT_EQ(view.Selections, (std::vector<std::pair<Integer, bool>>{{0, false}, {2, true}}));
  EXPECT_EQ(view.Scrolled, 2);
  EXPECT_EQ(plots.ObservationColour(1), w.ObservationColour(1));
  // The view is declared after w and so destroyed first; clearing the pointer keeps w's destructor
  // from seeing a dead view.
  w.View = nullptr;
}

// View is never set here, so each call must get by without one, while title and row count still
// land in the DataWindow itself.
TEST(DataWindowView, ADataSetNobodyShowsWorksAlike) {
  DataWindow w;
  Fill(w, "x\n1\n2\n");
  w.UpdateWidth();
  w.ClassifyVariables();
  w.SetTitle("t");
  w.HideMe();
  w.ShowMe();
  w.PlotSource().SelectTableRow(1);
  EXPECT_EQ(w.Title, "t");
  EXPECT_EQ(w.Observations, 2);
}

}  // namespace
