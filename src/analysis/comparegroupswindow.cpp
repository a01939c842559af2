/*
 * Shows the comparison of a continuous variable across groups on five tabs and recomputes it
 * whenever a choice changes. Each menu change ends in CompareGroups, which reads the controls into
 * settings, computes at once or beside the main thread, and passes the result to Show. One run
 * fills all the tabs, so the shown tab decides only what is copied and whether residuals are
 * offered. The flag ready_ holds runs back while menus are being filled, and code that clears it
 * has to restore it before asking for a run.
 */
#include "analysis/comparegroupswindow.h"

#include <algorithm>
#include <string>

#include "analysis/residualswindow.h"
#include "data/variablemenus.h"
#include "platform/checked.h"
#include "platform/clipboard.h"
#include "platform/controlrows.h"
#include "platform/menus.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/textroom.h"
#include "plot/graphs.h"

namespace {

// Shared by the menus of the "t" and "Wilcoxon" tabs. Settings hands the chosen text to
// AlternativeFromText, so a changed wording has to be one it knows.
const char* const kAlternatives = "Not equal|Greater than|Less than";

void ShowTable(Platform::GridList& list, const ResultTable& rows) {
  list.RemoveAllRows();
  for (const std::vector<String>& row : rows) list.AddRow(row);
}

}  // namespace

CompareGroupsWindow::CompareGroupsWindow(DataWindow& data) : DataSetWindow(data, Copy | Residuals) {
  RecomputeAtActivation = true;
}

void CompareGroupsWindow::BuildForm() {
  SetTitle("Compare Groups");
  // The control positions in MakeControls are laid out for this size: MethodPanel starts at 10 and
  // is 580 wide, ending at 590, which leaves a margin of 10 on the right as on the left.
  SetSize(600, 400);
  SetMinimumSize(430, 300);
}

// Builds the controls from one table, fetches each by its name into its member, and attaches the
// handlers last, so that the settings made here start no computation.
void CompareGroupsWindow::MakeControls() {
  using Platform::ControlKind;
  using Platform::TextAlign;
  constexpr auto R = TextAlign::Right;
  constexpr auto L = TextAlign::Left;
  const auto BR = Platform::kBottomRight;
  // RSText also carries why there is no table: it takes the tab's width.
  constexpr Platform::Anchors kBottomWide{true, false, true, true};
  constexpr Platform::Anchors kTopWide{true, true, true, false};
  // A caption at the end of a row ties the control to that tab. Controls of different tabs may
  // therefore share a place: AlternativeMenu, MultipleMenu and WAlternativeMenu all stand at 425,
  // 350.
  Platform::AddControls(*this, {
      {"VariableMenu", ControlKind::Menu, "", {80, 10, 180, 22}},
      {"StaticText1", ControlKind::Label, "Variable:", {10, 12, 65, 20}, Platform::kTopLeft, R},
      {"GroupMenu", ControlKind::Menu, "", {410, 10, 180, 22}, Platform::kTopRight},
      {"StaticText2", ControlKind::Label, "Group:", {340, 12, 65, 20}, Platform::kTopRight, R},
      {"MethodPanel", ControlKind::Tabs, "t|ANOVA|CI|Wilcoxon|Kruskal-Wallis", {10, 42, 580, 348},
       Platform::kAllEdges},
      {"ANOVABox", ControlKind::List, "", {20, 80, 560, 240}, Platform::kAllEdges, {}, false, "ANOVA"},
      {"StaticText4", ControlKind::Label, "Degrees of Freedom:", {250, 322, 170, 20}, BR, R, true, "t"},
      {"DFMenu", ControlKind::Menu, "Minimum|Welch|Pooled", {425, 320, 150, 22}, BR, {}, true, "t"},
      {"AlternativeMenu", ControlKind::Menu, kAlternatives, {425, 350, 150, 22}, BR, {}, true, "t"},
      {"AlternativeText", ControlKind::Label, "Alternative:", {250, 352, 170, 20}, BR, R, true, "t"},
      {"SumMenu", ControlKind::Menu, "", {425, 292, 150, 22}, BR, {}, true, "Wilcoxon"},
      {"StaticText5", ControlKind::Label, "Sum Ranks of:", {250, 294, 170, 20}, BR, R, true, "Wilcoxon"},
      {"TiesMenu", ControlKind::Menu, "Rank Averaging|Integer Scoring", {425, 321, 150, 22}, BR, {}, true, "Wilcoxon"},
      {"StaticText6", ControlKind::Label, "Handling Ties:", {250, 323, 170, 20}, BR, R, true, "Wilcoxon"},
      {"RSText", ControlKind::Label, "R-Square:", {20, 330, 560, 20}, kBottomWide, L, false, "ANOVA"},
      {"CIBox", ControlKind::List, "", {20, 104, 560, 206}, Platform::kAllEdges, {}, false, "CI"},
      {"MultipleMenu", ControlKind::Menu, "Individual|Bonferroni|Tukey", {425, 350, 150, 22}, BR, {}, true, "CI"},
      {"WAlternativeMenu", ControlKind::Menu, kAlternatives, {425, 350, 150, 22}, BR, {}, true, "Wilcoxon"},
      {"StaticText8", ControlKind::Label, "Alternative Hypothesis:", {250, 352, 170, 20}, BR, R, true, "Wilcoxon"},
      {"ResultsText", ControlKind::Label, "", {20, 80, 560, 225}, Platform::kTopLeft, L, false, "t"},
      {"WilcoxonText", ControlKind::Label, "Label:", {20, 80, 560, 200}, Platform::kTopLeft, L, false, "Wilcoxon"},
      {"Separator1", ControlKind::Rule, "", {20, 285, 560, 2}, Platform::kBottomLeft, {}, false, "Wilcoxon"},
      {"KWText", ControlKind::Label, "Label:", {20, 80, 560, 290}, Platform::kAllEdges, L, false, "Kruskal-Wallis"},
      {"Separator2", ControlKind::Rule, "", {20, 312, 560, 2}, Platform::kBottomLeft, {}, false, "t"},
      {"StaticText3", ControlKind::Label, "Comparisons:", {250, 352, 170, 20}, BR, R, true, "CI"},
      {"LevelText", ControlKind::Label, "", {20, 80, 560, 20}, kTopWide, L, false, "CI"},
  });
  using Platform::Built;
  // The names asked for here have to be spelled as in the table above, since they are the only
  // link between a row and its member.
  VariableMenu = Built<Platform::ChoiceMenu>(*this, "VariableMenu");
  StaticText1 = Built<Platform::TextLabel>(*this, "StaticText1");
  GroupMenu = Built<Platform::ChoiceMenu>(*this, "GroupMenu");
  StaticText2 = Built<Platform::TextLabel>(*this, "StaticText2");
  MethodPanel = Built<Platform::TabStrip>(*this, "MethodPanel");
  ANOVABox = Built<Platform::GridList>(*this, "ANOVABox");
  StaticText4 = Built<Platform::TextLabel>(*this, "StaticText4");
  DFMenu = Built<Platform::ChoiceMenu>(*this, "DFMenu");
  AlternativeMenu = Built<Platform::ChoiceMenu>(*this, "AlternativeMenu");
  AlternativeText = Built<Platform::TextLabel>(*this, "AlternativeText");
  SumMenu = Built<Platform::ChoiceMenu>(*this, "SumMenu");
  StaticText5 = Built<Platform::TextLabel>(*this, "StaticText5");
  TiesMenu = Built<Platform::ChoiceMenu>(*this, "TiesMenu");
  StaticText6 = Built<Platform::TextLabel>(*this, "StaticText6");
  RSText = Built<Platform::TextLabel>(*this, "RSText");
  CIBox = Built<Platform::GridList>(*this, "CIBox");
  MultipleMenu = Built<Platform::ChoiceMenu>(*this, "MultipleMenu");
  WAlternativeMenu = Built<Platform::ChoiceMenu>(*this, "WAlternativeMenu");
  StaticText8 = Built<Platform::TextLabel>(*this, "StaticText8");
  ResultsText = Built<Platform::TextLabel>(*this, "ResultsText");
  WilcoxonText = Built<Platform::TextLabel>(*this, "WilcoxonText");
  Separator1 = Built<Platform::RuleLine>(*this, "Separator1");
  KWText = Built<Platform::TextLabel>(*this, "KWText");
  Separator2 = Built<Platform::RuleLine>(*this, "Separator2");
  StaticText3 = Built<Platform::TextLabel>(*this, "StaticText3");
  LevelText = Built<Platform::TextLabel>(*this, "LevelText");
  // A line names the two groups ("Mean (A - B) = ..."): with long level
  // names it breaks between words rather than running off the tab.
  for (Platform::TextLabel* result : {ResultsText, WilcoxonText}) result->SetWrapping(true);

  // Both tables carry their column titles as their first row, so the lists
  // show no heading band of their own above it.
  ANOVABox->SetHasHeading(false);
  ANOVABox->SetColumnCount(6);
  // The six columns share the list's width rather than run past its edge.
  ANOVABox->SetColumnWidths("1*");
  // Columns count from 0: the first keeps its default alignment and the five after it are set to
  // the right.
  for (Integer c = 1; c <= 5; ++c) ANOVABox->SetColumnAlignment(c, Platform::kAlignRight);
  CIBox->SetHasHeading(false);
  CIBox->SetColumnCount(4);
  // The last column holds a "*" and no more, but its title shows whole.
  const Integer marks = std::max<Integer>(20, Platform::CeilToInteger(Platform::CellWidthFor(kSignificantTitle)));
  // The first three columns share what the marks column leaves, in the ratio 2 : 1 : 2. If 500 is
  // left, they get 200, 100 and 200.
  CIBox->SetColumnWidths("2*,1*,2*," + std::to_string(marks));
  for (Integer c = 1; c <= 2; ++c) CIBox->SetColumnAlignment(c, Platform::kAlignRight);
  DFMenu->SetSelectedIndex(1);  // "Welch"

  // These menus only change a setting, so they go straight to the computation. GroupMenu has its
  // own handler because SumMenu must first be refilled with the new group's levels.
  for (Platform::ChoiceMenu* menu :
       {VariableMenu, DFMenu, AlternativeMenu, SumMenu, TiesMenu, MultipleMenu, WAlternativeMenu})
    menu->OnChange = [this] { CompareGroups(); };
  GroupMenu->OnChange = [this] { GroupMenu_Change(); };
}

void CompareGroupsWindow::OnOpened() {
  VariableMenus::AddContinuousMenu(*DataSet, *VariableMenu);
  for (const String& name : DataSet->NonIndexMenuItems()) GroupMenu->AddRow(name);
  // Set only once both menus have their rows, so that filling them starts no run. With no grouping
  // variable nothing is selected below, and no first run takes place.
  ready_ = true;
  // Selecting the first group raises GroupMenu_Change, which computes.
  if (GroupMenu->RowCount() > 0) GroupMenu->SetSelectedIndex(0);
}

// The refill keeps the shown variable while it is still continuous, and
// then the comparison shown with it: on a large data set a run for each row
// the refill passes through would blank the tabs and start the work anew.
void CompareGroupsWindow::RefillMenus() {
  // The choice is remembered by its text and not by its row, as the refill may move a variable to
  // another row.
  const String shown = VariableMenu->Text();
  const bool was = ready_;
  ready_ = false;
  VariableMenus::UpdateContinuousMenu(*DataSet, *VariableMenu);
  // Restores the earlier value instead of setting true, so a refill before the window is ready
  // does not switch computing on.
  ready_ = was;
  if (VariableMenu->Text() != shown) CompareGroups();
}

// At activation after a data change the base refills the variable menu first.
void CompareGroupsWindow::UpdateWindow() { CompareGroups(); }

// Rebuilds "Sum Ranks of:" for the new group variable and then computes once. Without the flag,
// selecting the first level would raise SumMenu's own handler and start a second run.
void CompareGroupsWindow::GroupMenu_Change() {
  if (!ready_ || !DataSet) return;
  const bool was = ready_;
  ready_ = false;  // one computation, after SumMenu is rebuilt
  SumMenu->RemoveAllRows();
  const Integer g = DataSet->CategoricalID(GroupMenu->Text());
  // Variables are numbered from 1, so a text that names no categorical variable fails this test
  // and leaves SumMenu empty. The level setting is then an empty text.
  if (g > 0 && g < static_cast<Integer>(DataSet->Group.size())) {
    const auto& names = DataSet->Group[static_cast<std::size_t>(g)].Name;
    const Integer levels = DataSet->LevelCount(g);
    // Element 0 of the names is skipped, so level 1 becomes row 0. The second bound stops the loop
    // when the name list is shorter than the level count: names of size 3 yield levels 1 and 2 at
    // most.
    for (Integer k = 1; k <= levels && k < static_cast<Integer>(names.size()); ++k)
      SumMenu->AddRow(names[static_cast<std::size_t>(k)]);
  }
  if (SumMenu->RowCount() > 0) SumMenu->SetSelectedIndex(0);
  ready_ = was;
  CompareGroups();
}

// Reads the choices as texts and turns them into options. DataSet is used without a test here, so
// callers have to check it first, as CompareGroups and EditResiduals do.
CompareGroupsSettings CompareGroupsWindow::Settings() const {
  Platform::NotInPaint("CompareGroupsWindow::Settings");
  CompareGroupsSettings s;
  // The computation itself does not look at the method; Show uses it to leave a "t" tab that
  // cannot be filled, and EditResiduals to leave out "Wilcoxon".
  s.Method = CompareMethodFromText(MethodPanel->ShownCaption());
  s.Variable = VariableMenu->Text();
  s.Group = GroupMenu->Text();
  s.Df = DfRuleFromText(DFMenu->Text());
  s.TAlternative = AlternativeFromText(AlternativeMenu->Text());
  s.SumLevel = SumMenu->Text();
  s.Ties = TieHandlingFromText(TiesMenu->Text());
  s.WAlternative = AlternativeFromText(WAlternativeMenu->Text());
  s.Multiple = MultipleFromText(MultipleMenu->Text());
  s.Alpha = DataSet->ConfidenceAlpha();
  return s;
}

// Starts a run for the choices as they stand. Data that need no work beside are computed and shown
// before this returns; otherwise the tabs are blanked and the results follow later.
void CompareGroupsWindow::CompareGroups() {
  if (!ready_ || !DataSet) return;
  const CompareGroupsSettings settings = Settings();
  if (!BesideWork::WorkedBeside(*DataSet)) {
    // An earlier run may still be under way for other choices; stopped here, it cannot replace the
    // results shown next.
    work_.Stop();
    // Before the double colon the name means the namespace CompareGroups, not this method, so this
    // is no recursion.
    Show(settings, CompareGroups::Compute(*DataSet, settings));
    return;
  }
  // Till the comparison comes the tabs show none, rather than one of other choices.
  Show(settings, {});
  working_ = settings;
  // The work reads a copy of the pair, whose variables are numbered anew.
  work_.Start(std::make_shared<Work>(*DataSet, std::vector<String>{settings.Variable},
                                     std::vector<String>{settings.Group},
                                     [settings](const BesideWork::PartCopy& copy, const std::atomic<bool>*) {
                                       // The settings are captured by value because this runs
                                       // after the method has returned, when the menus may stand
                                       // differently. The variables are looked up by name in the
                                       // copy.
                                       CompareGroupsResult r = CompareGroups::Compute(copy.Copied(), settings);
                                       // Compute gives the numbers the variables have in the copy.
                                       // They are turned back into those of the data set, with
                                       // false for the continuous variable and true for the
                                       // categorical one.
                                       r.VariableID = copy.DataNumber(false, r.VariableID);
                                       r.GroupID = copy.DataNumber(true, r.GroupID);
                                       return r;
                                     }),
              true);
}

// Puts a result on every tab, whichever is shown. A default result serves to blank them: Found is
// false, so a shown "t" tab stays where it is while work is under way. The "ANOVA" tab is found by
// its caption, so the order of the tabs does not matter.
void CompareGroupsWindow::Show(const CompareGroupsSettings& settings, const CompareGroupsResult& result) {
  // These options belong to the tests of two groups. A blank result has TwoGroups false, so they
  // are also disabled until the results of work beside arrive.
  for (Platform::ChoiceMenu* menu : {SumMenu, DFMenu, AlternativeMenu, TiesMenu, WAlternativeMenu})
    menu->SetEnabled(result.TwoGroups);
  // A shown "t" tab, which compares two groups only, gives way to "ANOVA".
  if (result.Found && !result.TwoGroups && settings.Method == CompareMethod::T)
    for (Integer tab = 0; tab < MethodPanel->TabCount(); ++tab)
      if (CompareMethodFromText(MethodPanel->TabCaption(tab)) == CompareMethod::Anova) MethodPanel->SetValue(tab);
  ResultsText->SetText(JoinLines(TestRows(result.T)));
  WilcoxonText->SetText(JoinLines(TestRows(result.W)));
  // The analysis of variance and the intervals, or why there are none.
  const bool analysed = result.Message.empty() && result.Anova.Analysed;
  ShowTable(*ANOVABox, analysed ? AnovaRows(result.Anova, settings.Group) : ResultTable());
  // Three cases: a message says why there is no table, an analysis gives its R-square, and a blank
  // result leaves the bare label.
  RSText->SetText(!result.Message.empty() ? result.Message : analysed ? RSquaredLine(result.Anova) : String("R-Square:"));
  LevelText->SetText("Confidence Level: " + ConfidenceText(settings.Alpha) + " " + MultipleMenu->Text());
  // Kept in a member because CIBox is given its address below and may ask for rows after this
  // method ends. The table grows with the square of the levels: 100 levels make 100 * 99 / 2 =
  // 4950 pairs.
  intervals_ = analysed ? IntervalRows(result.Intervals, result.LevelNames) : RowsOnDemand();
  if (result.Message.empty()) {
    ShowListSource(*CIBox, &intervals_);
  } else {
    ShowListMessage(*CIBox, result.Message);
  }
  KWText->SetText(JoinLines(TestRows(result.KW)));
}

void CompareGroupsWindow::EditCopy() {
  // What is copied is the comparison of the choices shown.
  work_.Finish();
  // Only the shown tab is copied. Each method has its own case that returns, so a new tab needs
  // one here too.
  switch (CompareMethodFromText(MethodPanel->ShownCaption())) {
    case CompareMethod::T: return Graphs::CopyStaticText(*ResultsText);
    case CompareMethod::Wilcoxon: return Graphs::CopyStaticText(*WilcoxonText);
    case CompareMethod::KruskalWallis: return Graphs::CopyStaticText(*KWText);
    case CompareMethod::Anova:
      // The text under the table goes with it, so a copy without an analysis still carries the
      // reason.
      return Platform::ClipboardSession().PutText(Graphs::ListBoxString(*ANOVABox) + RSText->Text() +
                                                  Platform::LineEnd());
    case CompareMethod::CI:
      // The line with the confidence level comes first, as it stands above the list on the tab.
      return Platform::ClipboardSession().PutText(LevelText->Text() + Platform::LineEnd() + Graphs::ListBoxString(*CIBox));
  }
}

// Computes afresh on the data set itself and on this thread, even for large data, and so does not
// wait for work under way. The fits are the group means, the same for each tab that offers
// residuals.
void CompareGroupsWindow::EditResiduals() {
  if (!DataSet) return;
  // The fits of the analysis as the controls stand now.
  const CompareGroupsSettings settings = Settings();
  // A rank sum has no fitted values. OnUpdateMenus disables the command on the same condition, so
  // the two tests should change together.
  if (settings.Method == CompareMethod::Wilcoxon) return;
  const CompareGroupsResult result = CompareGroups::Compute(*DataSet, settings);
  OpenResidualsDialog(*DataSet, result.Fitted);
}

void CompareGroupsWindow::OnUpdateMenus(Platform::MenuModel& menus) {
  // The base sets the menus first, so that the state given to "EditResiduals" below is the one
  // that stands.
  DataSetWindow::OnUpdateMenus(menus);
  menus.Enable("EditResiduals", CompareMethodFromText(MethodPanel->ShownCaption()) != CompareMethod::Wilcoxon);
}
