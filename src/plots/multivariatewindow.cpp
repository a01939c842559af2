#include "plots/multivariatewindow.h"

#include <algorithm>
#include <cmath>

#include "platform/alerts.h"
#include "platform/app.h"
#include "platform/checked.h"
#include "platform/clipboard.h"
#include "platform/controlrows.h"
#include "platform/export.h"
#include "platform/files.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/numtext.h"
#include "platform/text.h"
#include "platform/textroom.h"
#include "plot/graphs.h"
#include "plots/faces.h"
#include "plots/glyphs.h"

namespace {

using Platform::At;
using Platform::UpperBound;

const Platform::Rgb kBlack{0, 0, 0};

}  // namespace

// ---------------------------------------------------------------------------
// The features window

void ChernoffControlWindow::BuildForm() {
  Platform::WindowStyle style;
  style.Kind = Platform::WindowKind::Floating;
  style.Resizable = true;
  style.LiveResize = false;
  style.VisibleWhenCreated = false;
  SetStyle(style);
  SetTitle("Chernoff Features");
  SetSize(250, 380);
  SetMinimumSize(64, 64);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void ChernoffControlWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  AddControls(*this, {
      {"MapBox", K::List, "", {0, 0, 250, 322}, kAllEdges},
      {"VariableMenu", K::Menu, "", {20, 334, 121, 20}, kBottomLeft},
      {"UpdateButton", K::Button, "Update", {161, 334, 75, 20}, kBottomLeft},
  });
  MapBox = Built<GridList>(*this, "MapBox");
  VariableMenu = Built<ChoiceMenu>(*this, "VariableMenu");
  UpdateButton = Built<CommandButton>(*this, "UpdateButton");
  MapBox->SetHasHeading(true);
  MapBox->SetColumnCount(2);
  MapBox->SetHeading(0, "Feature");
  MapBox->SetHeading(1, "Variable");
  MapBox->SetSelectionMode(GridSelection::Single);
  for (const Faces::Feature& f : Faces::FeatureTable()) MapBox->AddRow({f.Name, ""});
  MapBox->OnChange = [this] { MapBox_Change(); };
  VariableMenu->OnChange = [this] { VariableMenu_Change(); };
  // The faces are redrawn with the edited map; the ranges are not
  // recomputed, which would set the map back to its default.
  UpdateButton->OnAction = [this] {
    if (StarPlot && StarPlot->StarCanvas) StarPlot->StarCanvas->Redraw();
  };
}

void ChernoffControlWindow::ShowMap() {
  if (!StarPlot) return;
  const Multivariate::Ranges& r = StarPlot->Computed.R;
  filling_ = true;
  VariableMenu->RemoveAllRows();
  for (Integer k = 1; k <= r.Cts; ++k) VariableMenu->AddRow(At(r.VariableName, k));
  if (r.Cts > 0) VariableMenu->SetSelectedIndex(0);
  for (Integer i = 1; i <= Faces::kFeatures; ++i) {
    const Integer v = Platform::CheckedElement(r.ChernoffMap, i, Integer{0});
    MapBox->SetCellText(i - 1, 1, v >= 1 && v <= r.Cts ? At(r.VariableName, v) : "");
  }
  filling_ = false;
  FitColumns();
}

void ChernoffControlWindow::FitColumns() {
  double need[2] = {Platform::HeadingWidthNeeded(*MapBox, 0), Platform::HeadingWidthNeeded(*MapBox, 1)};
  for (Integer row = 0; row < MapBox->RowCount(); ++row)
    for (Integer column = 0; column < 2; ++column)
      need[column] = std::max(need[column], Platform::CellWidthNeeded(*MapBox, row, column));
  MapBox->SetColumnWidths("1*,1*");
  const double room = MapBox->ColumnWidthPixels(0) + MapBox->ColumnWidthPixels(1);
  const double wanting = std::ceil(need[0]) + std::ceil(need[1]) - room;
  if (wanting > 0) SetSize(Width() + Platform::CeilToInteger(wanting), Height());
  MapBox->SetColumnWidths(Platform::NumberText(std::ceil(need[0])) + ",1*");
}

void ChernoffControlWindow::PlaceBeside(const Platform::TopWindow& other) {
  const Platform::PixelRect screen = Platform::MainScreen().Available;
  // Its frame is known, and so its whole size, once the window is mapped.
  if (IsVisible()) PaintOnceShown(500);
  const Platform::PixelRect beside = other.Frame(), own = Frame();
  constexpr double kGap = 8;
  const double right = beside.Left + beside.Width + kGap, left = beside.Left - kGap - own.Width;
  const double roomRight = screen.Left + screen.Width - right, roomLeft = beside.Left - kGap - screen.Left;
  double x = right;
  if (roomRight < own.Width && (roomLeft >= own.Width || roomLeft > roomRight)) x = left;
  const double y = std::clamp(beside.Top, screen.Top, std::max(screen.Top, screen.Top + screen.Height - own.Height));
  MoveTo(Platform::RoundToInteger(x), Platform::RoundToInteger(y));
}

void ChernoffControlWindow::MapBox_Change() {
  const Integer row = MapBox->SelectedRow();
  if (row < 0) return;
  const String t = MapBox->CellText(row, 1);
  for (Integer i = 0; i < VariableMenu->RowCount(); ++i) {
    if (!Platform::SameText(VariableMenu->RowText(i), t)) continue;
    if (VariableMenu->SelectedIndex() == i)
      VariableMenu_Change();
    else
      VariableMenu->SetSelectedIndex(i);
    return;
  }
}

void ChernoffControlWindow::VariableMenu_Change() {
  if (filling_ || !StarPlot) return;
  const Integer row = MapBox->SelectedRow();
  const Integer chosen = VariableMenu->SelectedIndex();
  if (row < 0 || row >= Faces::kFeatures || chosen < 0) return;
  MapBox->SetCellText(row, 1, VariableMenu->Text());
  // Places among the star window's usable variables, as the faces read them.
  StarPlot->SetFaceFeature(row + 1, chosen + 1);
}

// ---------------------------------------------------------------------------
// The window

StarWindow::StarWindow(DataWindow& data) : PlotWindow(data) {}

StarWindow::~StarWindow() {
  StopComputing();
  if (ChernoffMapWindow) {
    ChernoffMapWindow->StarPlot = nullptr;
    ChernoffMapWindow->Close();
  }
}

bool StarWindow::OnCloseRequested() {
  StopComputing();
  if (ChernoffMapWindow) ChernoffMapWindow->Close();
  return true;
}

// The variable list is wide enough for a heading with its units beside its
// tick ("Income per head (USD)"); the plots lie that much farther right, and
// the window at its smallest still leaves room beside it on a small screen
// for the faces' features window.
constexpr double kListWidth = 160, kListWiden = kListWidth - 108;

void StarWindow::BuildForm() {
  SetTitle("Multivariate Plots");
  SetSize(620 + kListWiden, 580);
  SetMinimumSize(480 + kListWiden, 410);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void StarWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign right = TextAlign::Right;
  const Anchors all = kAllEdges;
  const PixelRect full{150, 50, 440, 440};
  std::vector<ControlRow> rows = {
      {"StaticText2", K::Label, "Variables:", {14, 20, 108, 20}, kTopLeft, TextAlign::Left},
      {"SelectBox", K::List, "", {14, 44, kListWidth, 516}, Anchors{true, true, false, true}, {}, true},
      {"PlotPanel", K::Tabs, "Matrix|Scatter|Star|Chi|Curve", {140, 14, 460, 546}, all},
      {"MatrixCanvas", K::Canvas, "", full, all, {}, false, "Matrix", false, "Number keys to change point size",
       MakePlotCanvas},
      {"StaticText6", K::Label, "Correlation:", {390, 502, 80, 20}, kBottomRight, right, true, "Matrix"},
      {"CorrelationMenu", K::Menu, "None|Pearson|Spearman", {482, 502, 108, 20}, kBottomRight, {}, true, "Matrix",
       false, "Shade plots by correlation\nDark for high, light for low"},
      {"FastBox", K::Tick, "Faster", {150, 502, 80, 20}, kBottomLeft, {}, true, "Matrix", false,
       "Remove point blending to make plot faster for large data sets"},
      {"PlotlessBox", K::Tick, "Correlations", {482, 530, 108, 20}, kBottomRight, {}, true, "Matrix", true,
       "Replace plots by correlation values"},
      {"VectorCanvas", K::Canvas, "", full, all, {}, false, "Scatter", false,
       "Drag left/right to rotate plot\nDrag up/down to zoom points\nNumber keys to change point size",
       MakePlotCanvas},
      {"ScatterCanvas", K::Canvas, "", {150, 432, 190, 121}, all, {}, false, "Scatter", true, "", MakePlotCanvas},
      {"StarCanvas", K::Canvas, "", full, all, {}, false, "Star", false, "", MakePlotCanvas},
      {"StaticText1", K::Label, "Shape:", {409, 502, 61, 20}, kBottomRight, right, true, "Star"},
      {"ShapeMenu", K::Menu, "Star|Profile|Face", {482, 502, 108, 20}, kBottomRight, {}, true, "Star"},
      {"ChiSquareCanvas", K::Canvas, "", full, all, {}, false, "Chi", false, "Number keys to change point size",
       MakePlotCanvas},
      {"CurveCanvas", K::Canvas, "", full, all, {}, false, "Curve", false, "", MakePlotCanvas},
      {"StaticText4", K::Label, "Curve:", {409, 502, 61, 20}, kBottomRight, right, true, "Curve"},
      {"CurveMenu", K::Menu, "Parallel|Andrews|Repeated", {482, 502, 108, 20}, kBottomRight, {}, true, "Curve"},
  };
  for (std::size_t i = 2; i < rows.size(); ++i) rows[i].Place.Left += kListWiden;
  AddControls(*this, rows);
  StaticText2 = Built<TextLabel>(*this, "StaticText2");
  SelectBox = Built<GridList>(*this, "SelectBox");
  PlotPanel = Built<TabStrip>(*this, "PlotPanel");
  SelectBox->SetHasHeading(false);
  SelectBox->SetColumnCount(1);
  SelectBox->SetColumnWidths("1*");
  SelectBox->SetSelectionMode(GridSelection::Single);
  SelectBox->SetHorizontalScrollBar(false);
  MatrixCanvas = Built<PlotCanvas>(*this, "MatrixCanvas");
  VectorCanvas = Built<PlotCanvas>(*this, "VectorCanvas");
  ScatterCanvas = Built<PlotCanvas>(*this, "ScatterCanvas");
  StarCanvas = Built<PlotCanvas>(*this, "StarCanvas");
  ChiSquareCanvas = Built<PlotCanvas>(*this, "ChiSquareCanvas");
  CurveCanvas = Built<PlotCanvas>(*this, "CurveCanvas");
  // Clicks select against the window's one plot, not the canvas's own.
  for (PlotCanvas* c : {MatrixCanvas, VectorCanvas, ScatterCanvas, StarCanvas, ChiSquareCanvas, CurveCanvas})
    c->Click = [this](double x, double y) { SelectNear(x, y, 4); };
  FastBox = Built<TickBox>(*this, "FastBox");
  PlotlessBox = Built<TickBox>(*this, "PlotlessBox");
  for (TickBox* box : {FastBox, PlotlessBox}) box->OnAction = [this] { Changed(MatrixCanvas); };
  StaticText6 = Built<TextLabel>(*this, "StaticText6");
  CorrelationMenu = Built<ChoiceMenu>(*this, "CorrelationMenu");
  StaticText1 = Built<TextLabel>(*this, "StaticText1");
  ShapeMenu = Built<ChoiceMenu>(*this, "ShapeMenu");
  StaticText4 = Built<TextLabel>(*this, "StaticText4");
  CurveMenu = Built<ChoiceMenu>(*this, "CurveMenu");
  CorrelationMenu->SetSelectedIndex(0);
  ShapeMenu->SetSelectedIndex(0);
  CurveMenu->SetSelectedIndex(0);

  // Each canvas shows its picture as last drawn (Redraw).
  MatrixCanvas->Draw = [this](Surface& g) { DrawMatrixPlot(g); };
  VectorCanvas->Draw = [this](Surface& g) { DrawVectorPlot(g); };
  ScatterCanvas->Draw = [this](Surface& g) { DrawScatterPlot(g); };
  StarCanvas->Draw = [this](Surface& g) { DrawPlot(g); };
  ChiSquareCanvas->Draw = [this](Surface& g) { DrawChiSquarePlot(g); };
  CurveCanvas->Draw = [this](Surface& g) { CurveCanvas_Paint(g); };
  StarCanvas->MouseDown = [this](const PointerEvent& e) {
    StarCanvas_MouseDown(e.X, e.Y);
    return false;
  };
  StarCanvas->Click = [](double, double) {};
  CurveCanvas->Click = [](double, double) {};
  // Dragging turns (30 pixels a radian) and zooms (50 pixels a unit, never
  // below 0) the anchor plot; a release at the press point is a click.
  VectorCanvas->MouseDown = [this](const PointerEvent& e) {
    SX = Platform::TruncToInteger(e.X);
    SY = Platform::TruncToInteger(e.Y);
    OldZoom = Zoom;
    OldRotate = Rotate;
    return true;
  };
  auto follow = [this](double x, double y) {
    Rotate = OldRotate + (x - static_cast<double>(SX)) / 30;
    Zoom = std::max(OldZoom + (y - static_cast<double>(SY)) / 50, 0.0);
  };
  VectorCanvas->MouseDrag = [this, follow](double x, double y) {
    if (x == static_cast<double>(SX) && y == static_cast<double>(SY)) return;
    follow(x, y);
    VectorCanvas->Redraw();
    ScatterCanvas->Redraw();
  };
  VectorCanvas->MouseUp = [this, follow](double x, double y) {
    if (x == static_cast<double>(SX) && y == static_cast<double>(SY)) {
      Zoom = OldZoom;
      Rotate = OldRotate;
      SelectNear(x, y, 4);
    } else {
      follow(x, y);
    }
    VectorCanvas->Redraw();
    ScatterCanvas->Redraw();
  };
  VectorCanvas->Click = [](double, double) {};
  // The inset selects on every press.
  ScatterCanvas->MouseDown = [this](const PointerEvent& e) {
    SelectNear(e.X, e.Y, 4);
    return false;
  };
  ScatterCanvas->Click = [](double, double) {};
  // A tab computes what it alone draws when it comes to show; computed
  // beside the window, it is drawn when its result comes, rather than the
  // last result drawn again in its place meanwhile.
  PlotPanel->OnChange = [this](const String&) {
    const bool computed = Recompute(true);
    ShowFeaturesWindow();
    if (computed) RepaintAll();
  };
  CorrelationMenu->OnChange = [this] {
    PlotlessBox->SetVisible(Settings().Correlation != MultivariatePlots::CorrelationKind::None);
    Changed(MatrixCanvas);
  };
  ShapeMenu->OnChange = [this] { ShapeMenu_Change(); };
  CurveMenu->OnChange = [this] { Changed(CurveCanvas); };
  SelectBox->OnCellAction = [this](Integer row, Integer) { SelectBox_CellAction(row); };
  SelectBox->OnChange = [this] { SelectBox_Change(); };
  SelectBox->OnDragRow = [this](Platform::RowDrag& drag, Integer row) { return SelectBox_DragRow(drag, row); };
}

void StarWindow::OnOpened() {
  if (!MakePlot(*StarCanvas, "Insufficient memory for star plot.")) {
    Close();
    return;
  }
  Rotation.assign(DataSet->ContinuousVariable.size(), 0.625);
  if (!Rotation.empty()) Rotation[0] = 0;
  Zoom = 1;
  Rotate = 0;
  FillSelectBox();
  RepaintAll();
}


std::vector<String> StarWindow::ListedNames() const {
  std::vector<String> names;
  for (Integer v = 1; v <= UpperBound(DataSet->ContinuousVariable); ++v)
    if (v <= UpperBound(DataSet->TreatAsContinuous) && At(DataSet->TreatAsContinuous, v))
      names.push_back(At(DataSet->ContinuousVariable, v));
  return names;
}

void StarWindow::FillSelectBox() {
  const std::vector<String> names = ListedNames();
  bool same = static_cast<Integer>(names.size()) == SelectBox->RowCount();
  for (Integer r = 0; same && r < SelectBox->RowCount(); ++r)
    same = SelectBox->CellText(r, 0) == names[static_cast<std::size_t>(r)];
  // A ticked variable that is no longer listed is no longer ticked.
  std::erase_if(OrderNames, [&names](const String& n) {
    return std::none_of(names.begin(), names.end(), [&n](const String& m) { return Platform::SameText(m, n); });
  });
  if (same) return;
  SelectBox->RemoveAllRows();
  for (const String& n : names) SelectBox->AddRow({n});
  SelectBox->SetColumnKind(0, Platform::CellKind::CheckBox);
  for (Integer r = 0; r < SelectBox->RowCount(); ++r) {
    const String n = SelectBox->CellText(r, 0);
    const bool ticked =
        std::any_of(OrderNames.begin(), OrderNames.end(), [&n](const String& m) { return Platform::SameText(m, n); });
    SelectBox->SetCellChecked(r, 0, ticked);
  }
  // A name too long for the list widens its column, the list then
  // scrolling sideways to it: every name shows whole.
  const double widest = Platform::WidestCellWidthNeeded(*SelectBox, 0);
  SelectBox->SetHorizontalScrollBar(false);
  SelectBox->SetColumnWidths("1*");
  if (widest > SelectBox->ColumnWidthPixels(0)) {
    SelectBox->SetHorizontalScrollBar(true);
    SelectBox->SetColumnWidths(Platform::NumberText(std::ceil(widest)));
  }
}

void StarWindow::RefillMenus() { FillSelectBox(); }

void StarWindow::SelectBox_CellAction(Integer row) {
  if (row < 0 || row >= SelectBox->RowCount()) return;
  const String name = SelectBox->CellText(row, 0);
  if (SelectBox->CellChecked(row, 0)) {
    OrderNames.push_back(name);
  } else {
    std::erase_if(OrderNames, [&name](const String& n) { return Platform::SameText(n, name); });
  }
  UpdateWindow();
}

// The selected variable is emphasised in the stars and profiles: a choice
// of the drawing, which the computation does not read.
void StarWindow::SelectBox_Change() {
  const MultivariatePlots::MultivariateSettings s = Settings();
  Computed.Settings.Emphasised = s.Emphasised;
  if (s.Tab == MultivariatePlots::PlotTab::Star) StarCanvas->Redraw();
}

// A variable's name dragged out of the list as text, to wherever names are
// typed; the rows are not reordered, so the ticks and their order stay.
bool StarWindow::SelectBox_DragRow(Platform::RowDrag& drag, Integer row) {
  drag.Text = SelectBox->CellText(row, 0);
  return true;
}

void StarWindow::ShapeMenu_Change() {
  ShowFeaturesWindow();
  Changed(StarCanvas);
}

void StarWindow::ShowFeaturesWindow() {
  // A floating window stands in front of this window, and of this window
  // alone: it shows only while the faces it edits do, beside this window
  // and not over it.
  const MultivariatePlots::MultivariateSettings s = Settings();
  const bool faces = s.Tab == MultivariatePlots::PlotTab::Star && s.Shape == MultivariatePlots::GlyphShape::Face;
  if (faces) {
    // Made when faces are first asked for.
    const bool made = !ChernoffMapWindow;
    if (made) {
      ChernoffMapWindow = Platform::Open<ChernoffControlWindow>(*this);
      ChernoffMapWindow->KeepAboveOnly(this);
    }
    if (made || !ChernoffMapWindow->IsVisible()) ChernoffMapWindow->ShowMap();
    ChernoffMapWindow->Show();
    const Platform::PixelRect own = ChernoffMapWindow->Frame(), plot = Frame();
    const bool over = own.Left < plot.Left + plot.Width && plot.Left < own.Left + own.Width &&
                      own.Top < plot.Top + plot.Height && plot.Top < own.Top + own.Height;
    if (made || over) ChernoffMapWindow->PlaceBeside(*this);
  } else if (ChernoffMapWindow) {
    ChernoffMapWindow->Hide();
  }
}

MultivariatePlots::MultivariateSettings StarWindow::Settings() const {
  Platform::NotInPaint("StarWindow::Settings");
  MultivariatePlots::MultivariateSettings s;
  s.Ticked = OrderNames;
  s.Correlation = MultivariatePlots::ParseCorrelation(CorrelationMenu->Text()).value_or(s.Correlation);
  s.Faster = FastBox->Value();
  s.Coefficients = PlotlessBox->Value();
  s.Shape = MultivariatePlots::ParseShape(ShapeMenu->Text()).value_or(s.Shape);
  s.Curve = MultivariatePlots::ParseCurve(CurveMenu->Text()).value_or(s.Curve);
  const Integer row = SelectBox->SelectedRow();
  s.Emphasised = row >= 0 ? DataSet->ContinuousID(SelectBox->CellText(row, 0)) : 0;
  s.Tab = MultivariatePlots::ParseTab(PlotPanel->ShownCaption()).value_or(s.Tab);
  s.Faces = Faces;
  return s;
}

bool StarWindow::Recompute(bool keepFeatures) {
  if (!keepFeatures) Faces = {};
  // The computation under way answers settings gone by.
  if (work_.Running()) keepFeatures = keepFeatures && jobKeepsFeatures_;
  StopComputing();
  const MultivariatePlots::MultivariateSettings settings = Settings();
  if (DataSet->Observations < MultivariatePlots::kComputedBesideFrom) {
    Show(MultivariatePlots::Compute(*DataSet, settings), keepFeatures);
    return true;
  }
  // The data set may change while the computation runs: it reads a copy,
  // made in parts from the next turn of the event loop on, so that the
  // click that asked for it is answered first.
  jobKeepsFeatures_ = keepFeatures;
  work_.Start(std::make_shared<MultivariatePlots::ComputeInput>(*DataSet, settings), false);
  return false;
}

void StarWindow::DataEdited() {
  // A copy under way would hold the data from before the edit in part.
  if (work_.Copying() && Recompute(true)) RepaintAll();
}

void StarWindow::StopComputing() {
  StopMatrixDrawing();
  work_.Stop();
}

void StarWindow::FinishComputing() {
  const bool computed = work_.Finish();
  FinishMatrixDrawing();
  if (!computed) return;
  // What is copied or saved is the last drawing: the shown tab is drawn
  // from the result now rather than at the next paint.
  using MultivariatePlots::PlotTab;
  switch (Settings().Tab) {
    case PlotTab::Matrix: MatrixCanvas->Picture(); break;
    case PlotTab::Scatter: VectorCanvas->Picture(); break;
    case PlotTab::Chi: ChiSquareCanvas->Picture(); break;
    case PlotTab::Curve: CurveCanvas->Picture(); break;
    case PlotTab::Star:
    case PlotTab::Grid: StarCanvas->Picture(); break;
  }
}

void StarWindow::Show(MultivariatePlots::MultivariateResult result, bool keepFeatures) {
  const std::vector<Integer> before = Computed.R.VariableID;
  // What changed while the result was computed and needs no computing: the
  // emphasised variable, and a feature the features window reassigned.
  result.Settings.Emphasised = Settings().Emphasised;
  MultivariatePlots::KeepFaces(Faces, result.R);
  // A drawing of the matrix under way reads the result it replaces.
  StopMatrixDrawing();
  Computed = std::move(result);
  ++results_;
  if (keepFeatures && Computed.R.VariableID == before) return;
  // Other variables: the features start again from the default map.
  Faces = {};
  if (Computed.R.Cts > 0 && ChernoffMapWindow) ChernoffMapWindow->ShowMap();
}

void StarWindow::SetFaceFeature(Integer feature, Integer place) {
  if (feature < 1 || feature > Multivariate::kFeatures || place < 1 || place > Computed.R.Cts) return;
  if (Faces.Variables != Computed.R.VariableID || Faces.Map.size() != Computed.R.ChernoffMap.size())
    Faces = {Computed.R.VariableID, Computed.R.ChernoffMap};
  At(Faces.Map, feature) = place;
  // Only the faces change: the rest of the result stands.
  Computed.R.ChernoffMap = Faces.Map;
  if (StarCanvas) StarCanvas->Redraw();
}

// A control that picks no variable: the result of the new settings, the
// features window's map kept, and the canvas it shows on repainted.
void StarWindow::Changed(PlotCanvas* canvas) {
  if (Recompute(true)) canvas->Redraw();
}

void StarWindow::UpdateWindow() {
  FillSelectBox();
  if (Recompute(false)) RepaintAll();
}

void StarWindow::RepaintAll() {
  // The inset after the plot it lies over: both draw through the one plot.
  for (PlotCanvas* c : {MatrixCanvas, ChiSquareCanvas, CurveCanvas, VectorCanvas, ScatterCanvas, StarCanvas}) {
    if (c == MatrixCanvas && MatrixDrawnBeside()) DrawMatrixBeside();
    else c->Redraw();
  }
}

bool StarWindow::OnKey(const Platform::KeyPress& key) {
  if (!PointSizeKey(key)) return false;
  UpdateWindow();
  return true;
}

bool StarWindow::MatrixShown() const {
  const MultivariatePlots::MultivariateSettings s = Settings();
  return s.Tab == MultivariatePlots::PlotTab::Matrix && s.Faster;
}

void StarWindow::EditCopy() {
  FinishComputing();
  if (MatrixShown()) {
    if (!MatrixPicture.IsEmpty()) Platform::ClipboardSession().PutImage(MatrixPicture);
    return;
  }
  PlotWindow::EditCopy();
}

void StarWindow::FileSave() {
  FinishComputing();
  if (Settings().Tab == MultivariatePlots::PlotTab::Grid) {
    SaveGridMovie();
    return;
  }
  if (!MatrixShown()) {
    PlotWindow::FileSave();
    return;
  }
  if (MatrixPicture.IsEmpty()) return;
  std::optional<Platform::FilePath> file = Platform::AskSaveFile(Graphs::PictureFileFilters());
  if (!file) return;
  Platform::PictureFormat format = Platform::FormatOfFileName(file->Path);
  if (format == Platform::PictureFormat::FromFileName) format = Platform::PictureFormat::Png;
  Platform::PixelRaster raster;
  raster.Width = MatrixPicture.Width();
  raster.Height = MatrixPicture.Height();
  raster.Pixels.reserve(static_cast<std::size_t>(raster.Width * raster.Height));
  for (Integer y = 0; y < raster.Height; ++y)
    for (Integer x = 0; x < raster.Width; ++x) raster.Pixels.push_back(MatrixPicture.PixelAt(x, y));
  String message;
  if (!Platform::SaveRaster(raster, file->Path, format, message)) Platform::ShowAlert(message);
}

void StarWindow::StartDrawing() {
  Plot->Clear();
  Plot->CurrentObservation = 0;
  Plot->CurrentThickness = 1;
  // Texts are measured at the plot's own size, whatever size the last
  // drawing of another tab measured at: a name measured smaller than it is
  // drawn would be cut at the canvas's edge.
  Plot->MeasureTextSize = 0;
}

// ---------------------------------------------------------------------------
// The Star canvas: dispatch, and the glyph grid

void StarWindow::DrawPlot(Platform::Surface& g) {
  using MultivariatePlots::PlotTab;
  switch (Computed.Settings.Tab) {
    case PlotTab::Matrix: return DrawMatrixPlot(g);
    case PlotTab::Scatter: return DrawVectorPlot(g);
    case PlotTab::Chi: return DrawChiSquarePlot(g);
    case PlotTab::Grid: return DrawGridPlot(g);
    case PlotTab::Curve: return CurveCanvas_Paint(g);
    case PlotTab::Star: return DrawGlyphs(g);
  }
}

void StarWindow::CurveCanvas_Paint(Platform::Surface& g) {
  using MultivariatePlots::CurveKind;
  switch (Computed.Settings.Curve) {
    case CurveKind::Andrews: return DrawCurvePlot(g);
    case CurveKind::Repeated: return DrawRepeatedPlot(g);
    case CurveKind::Parallel: return DrawParallelPlot(g);
  }
}

void StarWindow::DrawGlyphs(Platform::Surface& g) {
  StartDrawing();
  PlotClass& plot = *Plot;
  const Multivariate::Ranges& R = Computed.R;
  const Integer cts = R.Cts;
  if (cts < 3) {
    // No grid: no glyph a click could reach.
    N = {1, 0, 0};
    plot.Display(g);
    return;
  }
  plot.Left = 10;
  plot.Top = 10;
  plot.Right = StarCanvas->Target().Width() - 10;
  plot.Bottom = StarCanvas->Target().Height() - 10;
  const MultivariatePlots::GlyphShape shape = Computed.Settings.Shape;
  const bool profile = shape == MultivariatePlots::GlyphShape::Profile, face = shape == MultivariatePlots::GlyphShape::Face;
  const Integer n = UpperBound(R.P);
  const Glyphs::Grid grid = Glyphs::LayOut(static_cast<double>(plot.Width()), static_cast<double>(plot.Height()), n,
                                           profile ? 0.4 : 0.5);
  N = {grid.Columns, grid.Rows, grid.Count};
  const Integer e = grid.E;
  // A glyph of half-size 0 covers no pixel, so so many observations that the
  // cells shrink below two pixels draw no glyph (rather than a million
  // invisible shapes): the plot says why it is empty instead, and how many
  // glyphs it has room for.
  if (e < 1) {
    const Integer most = Glyphs::MostGlyphs(static_cast<double>(plot.Width()), static_cast<double>(plot.Height()),
                                            profile ? 0.4 : 0.5);
    plot.SetColour(kBlack);
    const String first = Platform::NumberText(static_cast<double>(n)) + " observations: too many for a glyph each";
    const Integer x = plot.Left + plot.Width() / 2, y = plot.Top + 5;
    const TextBox line = plot.CenterStringBox(first, x, y);
    plot.DrawStringCenter(first, x, y);
    plot.DrawStringCenter("(at most " + Platform::NumberText(static_cast<double>(most)) + " here)", x,
                          y + Platform::CeilToInteger(line.Bottom - line.Top));
    plot.Display(g);
    return;
  }
  Integer emphasised = 0;
  const Integer selectedVariable = Computed.Settings.Emphasised;
  const std::vector<Integer>& selected = Source().SelectedRows;
  std::vector<double> values(static_cast<std::size_t>(cts) + 1, 0.0);
  for (Integer k = 1; k <= n; ++k) {
    Integer cx = 0, cy = 0;
    Glyphs::CellCentre(plot, grid, k, cx, cy);
    const Integer obs = At(R.P, k);
    if (std::find(selected.begin(), selected.end(), obs - 1) != selected.end()) {
      plot.SetColour(Graphs::VeryLight(kBlack));
      plot.CurrentThickness = 1;
      plot.DrawRect(static_cast<double>(cx - e + 1), static_cast<double>(cy - e + 1),
                    static_cast<double>(2 * e - 2), static_cast<double>(2 * e - 2));
    }
    const Platform::Rgb c = Computed.Colour(obs);
    for (Integer v = 1; v <= cts; ++v) {
      // Faces take the variables in ticking order, stars and profiles in
      // the correlation chain's.
      const Integer p = face ? v : At(R.Perm, v);
      At(values, v) = Computed.Scaled(k, p);
      if (!face && At(R.Include, p) == selectedVariable) emphasised = v;
    }
    if (face) {
      plot.SetColour(c);
      plot.CurrentThickness = 1;
      Faces::DrawFace(plot, R.ChernoffMap, cx, cy, e, values);
    } else if (profile) {
      Glyphs::DrawProfile(plot, cx, cy, e, values, emphasised, c);
    } else {
      Glyphs::DrawStar(plot, cx, cy, e, values, emphasised, c);
    }
  }
  plot.CurrentThickness = 1;
  plot.Display(g);
}

bool StarWindow::StarCanvas_MouseDown(double x, double y) {
  if (!Plot) return false;
  const Multivariate::Ranges& R = Computed.R;
  Glyphs::Grid grid;
  grid.Columns = std::max<Integer>(N[0], 1);
  grid.Rows = N[1];
  // The grid can only reach the observations drawn now.
  grid.Count = std::min<Integer>(N[2], UpperBound(R.P));
  const Integer k = Glyphs::GlyphAt(*Plot, grid, x, y);
  if (k < 0) return false;
  if (k == 0) return true;
  const Integer obs = At(R.P, k);
  PlotDataSource& source = Source();
  for (Integer row = 0; row < DataSet->Observations; ++row) source.DeselectTableRow(row);
  source.SelectTableRow(obs - 1);
  source.ScrollTableTo(obs - 1);
  StarCanvas->Redraw();
  return true;
}
