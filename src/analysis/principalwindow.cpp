#include "analysis/principalwindow.h"

#include <algorithm>
#include <cmath>

#include "analysis/residualvalues.h"
#include "platform/alerts.h"
#include "platform/controlrows.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/textroom.h"
#include "plot/graphs.h"

namespace {

constexpr Integer kFirstVariableRow = 3;

}  // namespace

PCAWindow::PCAWindow(DataWindow& data) : DataSetWindow(data, Copy) {}

void PCAWindow::BuildForm() {
  Platform::WindowStyle style;
  style.MaximiseButton = true;
  SetStyle(style);
  SetTitle("Principal Component Analysis");
  SetSize(430, 260);
  SetMinimumSize(430, 260);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void PCAWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  AddControls(*this, {
      {"PCABox", K::List, "", {20, 14, 390, 190}, kAllEdges},
      {"PushButton1", K::Button, "Store", {181, 220, 69, 20}, kBottomLeft},
  });
  PCABox = Built<GridList>(*this, "PCABox");
  PushButton1 = Built<CommandButton>(*this, "PushButton1");
  PCABox->SetHasHeading(false);
  PCABox->SetColumnCount(2);
  PCABox->SetSelectionMode(GridSelection::Single);
  PCABox->OnCellAction = [this](Integer, Integer) { PCABox_CellAction(); };
  PushButton1->OnAction = [this] { PushButton1_Action(); };
}

void PCAWindow::OnOpened() {
  if (!DataSet) {
    Platform::ShowAlert("Could not get front data window.");
    Close();
    return;
  }
  PCABox->AddRow({"Component"});
  PCABox->AddRow({"Variability"});
  PCABox->AddRow({""});
  for (std::size_t v = 1; v < DataSet->ContinuousVariable.size(); ++v)
    if (DataSet->TreatAsContinuous[v]) PCABox->AddRow({DataSet->ContinuousVariable[v]});
  PCABox->SetColumnKind(0, Platform::CellKind::CheckBox);
  for (Integer r = 0; r < kFirstVariableRow; ++r) PCABox->SetCellKind(r, 0, Platform::CellKind::Plain);
  // Before any component shows, the names have their room as well.
  PCABox->SetColumnWidths(FirstColumnWidth() + ",1*");
}

String PCAWindow::FirstColumnWidth() const {
  // 80 pixels, or as wide as its texts need (a variable's name beside its
  // check box, "Component" in a wider font).
  double first = 80;
  for (Integer r = 0; r < PCABox->RowCount(); ++r) first = std::max(first, Platform::CellWidthNeeded(*PCABox, r, 0));
  return Platform::NumberText(std::ceil(first));
}

void PCAWindow::UpdateWindow() { ShowPCA(); }

void PCAWindow::PCABox_CellAction() { ShowPCA(); }

void PCAWindow::EditCopy() {
  // What is copied is the table of the ticks shown.
  work_.Finish();
  Graphs::CopyListBox(*PCABox);
}

PCASettings PCAWindow::Settings() const {
  Platform::NotInPaint("PCAWindow::Settings");
  PCASettings s;
  for (Integer r = kFirstVariableRow; r < PCABox->RowCount(); ++r)
    if (PCABox->CellChecked(r, 0)) {
      s.Ticked.push_back(PCABox->CellText(r, 0));
      s.Rows.push_back(r);
    }
  return s;
}

void PCAWindow::ShowPCA() {
  if (!DataSet) return;
  const PCASettings settings = Settings();
  if (!BesideWork::WorkedBeside(*DataSet)) {
    work_.Stop();
    Last = PrincipalComponents::Compute(*DataSet, settings);
    Show(Last, settings);
    return;
  }
  // The work reads a copy of the ticked variables, numbered anew there: the
  // data set's number of each copied one.
  std::shared_ptr<const DataWindow> copy = BesideWork::ContinuousCopy(*DataSet, settings.Ticked);
  std::vector<Integer> numbers(1, 0);
  for (const String& name : settings.Ticked)
    if (const Integer v = DataSet->ContinuousID(name); v > 0) numbers.push_back(v);
  // Till the components come the table shows none, rather than those of other ticks.
  Last = {};
  Show(Last, settings);
  work_.Start<PrincipalComponents::Analysis>(
      [copy, settings, numbers](const std::atomic<bool>&) {
        PrincipalComponents::Analysis a = PrincipalComponents::Compute(*copy, settings);
        for (std::size_t k = 1; k < a.VID.size(); ++k) a.VID[k] = numbers[static_cast<std::size_t>(a.VID[k])];
        return a;
      },
      [this, settings](PrincipalComponents::Analysis& a) {
        Last = std::move(a);
        Show(Last, settings);
      });
}

void PCAWindow::Show(const PrincipalComponents::Analysis& analysis, const PCASettings& settings) {
  for (Integer r = 0; r < PCABox->RowCount(); ++r)
    for (Integer c = 1; c < PCABox->ColumnCount(); ++c) PCABox->SetCellText(r, c, "");
  // The earlier loadings stay for nothing: Store takes the ticks of now.
  if (!analysis.Completed) return;
  const std::vector<Integer>& rows = settings.Rows;
  const Integer d = analysis.Components;
  PCABox->SetColumnCount(d + 1);
  String widths = FirstColumnWidth();
  for (Integer i = 1; i <= d; ++i) {
    PCABox->SetCellText(0, i, "PC" + std::to_string(i));
    PCABox->SetColumnAlignment(i, Platform::kAlignRight);
    PCABox->SetCellText(1, i, analysis.Variability[static_cast<std::size_t>(i - 1)]);
    for (Integer j = 1; j <= d; ++j)
      PCABox->SetCellText(rows[static_cast<std::size_t>(j - 1)], i,
                          analysis.Loadings[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)]);
    widths += ",1*";
  }
  PCABox->SetColumnWidths(widths);
  // Beside a long name the shares may leave a component too little room to
  // show its numbers: then each component column is as wide as the widest
  // of them needs, and the list scrolls sideways to them.
  double need = 0;
  bool cut = false;
  for (Integer i = 1; i <= d; ++i) {
    const double n = Platform::WidestCellWidthNeeded(*PCABox, i);
    need = std::max(need, n);
    cut = cut || PCABox->ColumnWidthPixels(i) < n;
  }
  if (!cut) return;
  widths = FirstColumnWidth();
  const String each = "," + Platform::NumberText(std::ceil(need));
  for (Integer i = 1; i <= d; ++i) widths += each;
  PCABox->SetColumnWidths(widths);
}

void PCAWindow::PushButton1_Action() {
  if (!DataSet) return;
  ShowPCA();
  // The scores are those of the variables ticked now.
  work_.Finish();
  DataWindow& data = *DataSet;
  const PrincipalComponents::Analysis analysis = Last;
  const std::vector<std::vector<Double>> scores = PrincipalComponents::Scores(data, analysis);
  std::vector<String> existing;
  for (Integer i = 1; i <= analysis.Components; ++i)
    if (data.VariableID("PC" + std::to_string(i)) > 0) existing.push_back("PC" + std::to_string(i));
  if (!existing.empty()) {
    String list;
    for (std::size_t k = 0; k < existing.size(); ++k) list += (k ? ", " : "") + existing[k];
    const String question = existing.size() == 1 ? ReplaceQuestion(existing[0])
                                                 : "Columns named " + list + " already exist. Replace their values?";
    if (Platform::AskChoice(question, {"Replace", "Cancel"}) != 0) return;
  }
  for (Integer i = 1; i <= analysis.Components; ++i) {
    std::vector<String> cells(static_cast<std::size_t>(data.Observations) + 1);
    const std::vector<Double>& column = scores[static_cast<std::size_t>(i - 1)];
    for (std::size_t j = 1; j < cells.size(); ++j) cells[j] = StoredNumberText(column[j], true);
    StoreColumn(data, "PC" + std::to_string(i), cells, true);
  }
  Close();
}
