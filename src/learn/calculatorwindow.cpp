/*
 * Runs one path for every edit or page change: ShowPage gathers the field texts through Settings,
 * hands them to DiscreteCalculator::Compute and passes the outcome to Show, which fills the
 * labels. Nothing is kept between runs, so the controls themselves are the only state.
 */
#include "learn/calculatorwindow.h"

#include "platform/controlrows.h"
#include "platform/paintguard.h"
#include "platform/text.h"

void DiscreteWindow::BuildForm() {
  Platform::WindowStyle style;
  style.Resizable = false;
  style.MaximiseButton = false;
  SetStyle(style);
  SetTitle("Discrete Distributions");
  SetSize(245, 290);
  SetMinimumSize(245, 260);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void DiscreteWindow::MakeControls() {
  using namespace Platform;
  const TextAlign R = TextAlign::Right;
  // The last text of a row names the tab it belongs to; rows without one lie below both pages.
  // Fields of different pages can therefore share a place, as NField and λField do at (110, 61).
  AddControls(*this, {
      {"DistributionPanel", ControlKind::Tabs, "Binomial|Poisson", {20, 14, 206, 170}},
      {"NField", ControlKind::Field, "", {110, 61, 80, 22}, kTopLeft, TextAlign::Default, false, "Binomial"},
      {"StaticText1", ControlKind::Label, "n:", {63, 61, 40, 20}, kTopLeft, R, false, "Binomial"},
      {"StaticText2", ControlKind::Label, "p:", {63, 95, 40, 20}, kTopLeft, R, false, "Binomial"},
      {"PField", ControlKind::Field, "", {110, 95, 80, 22}, kTopLeft, TextAlign::Default, false, "Binomial"},
      {"XField", ControlKind::Field, "", {110, 127, 80, 22}, kTopLeft, TextAlign::Default, false, "Binomial"},
      {"StaticText3", ControlKind::Label, "x:", {63, 127, 40, 20}, kTopLeft, R, false, "Binomial"},
      {"λField", ControlKind::Field, "", {110, 61, 80, 22}, kTopLeft, TextAlign::Default, false, "Poisson"},
      {"StaticText7", ControlKind::Label, "λ:", {63, 61, 40, 20}, kTopLeft, R, false, "Poisson"},
      {"PoissonXField", ControlKind::Field, "", {110, 95, 80, 22}, kTopLeft, TextAlign::Default, false, "Poisson"},
      {"StaticText8", ControlKind::Label, "x:", {63, 95, 40, 20}, kTopLeft, R, false, "Poisson"},
      {"StaticText4", ControlKind::Label, "P(X = x):", {32, 196, 71, 20}, kTopLeft, R},
      {"StaticText5", ControlKind::Label, "P(X ≥ x):", {32, 228, 71, 20}, kTopLeft, R},
      {"StaticText6", ControlKind::Label, "P(X ≤ x):", {32, 260, 71, 20}, kTopLeft, R},
      {"ExactText", ControlKind::Label, "", {110, 197, 71, 20}},
      {"GText", ControlKind::Label, "", {110, 229, 71, 20}},
      {"LText", ControlKind::Label, "", {110, 260, 71, 20}},
  });
  Built<TabStrip>(*this, "DistributionPanel")->OnChange = [this](const String&) { ShowPage(); };
  // Says why nothing is computed; under the fields, on either page.
  auto& message = Add<TextLabel>("MessageText", PixelRect{28, 153, 192, 28});
  // The label fits between XField, which ends at 127 + 22 = 149, and the panel's lower edge at 14
  // + 170 = 184.
  message.SetFont(FontRole::SmallSystem);
  message.SetWrapping(true);
  for (const char* name : {"NField", "PField", "XField", "λField", "PoissonXField"})
    field(name)->OnTextChange = [this] { ShowPage(); };
}

void DiscreteWindow::BindMenus() {
  BindMenuHandler("FileClose", [this] {
    Close();
    return true;
  });
  // Copy is bound but never enabled: the calculator puts nothing on the clipboard.
  BindMenuHandler("EditCopy", [] { return true; });
}

void DiscreteWindow::OnUpdateMenus(Platform::MenuModel& menus) { menus.Enable("FileClose"); }

// Gives null for a control that is not an EntryField. Callers use the result directly, so a name
// passed here must match a Field row in MakeControls.
Platform::EntryField* DiscreteWindow::field(const char* name) const {
  return dynamic_cast<Platform::EntryField*>(FindControl(name));
}

// Reads the shown page's texts only; the other page's members keep their defaults, so a half-typed
// entry there has no influence.
CalculatorSettings DiscreteWindow::Settings() const {
  Platform::NotInPaint("DiscreteWindow::Settings");
  CalculatorSettings s;
  const auto* pages = dynamic_cast<const Platform::TabStrip*>(FindControl("DistributionPanel"));
  if (pages) s.Page = DiscreteCalculator::PageFromText(pages->ShownCaption());
  if (s.Page == CalculatorPage::Poisson) {
    s.Lambda = field("λField")->Text();
    s.PoissonX = field("PoissonXField")->Text();
  } else {
    s.N = field("NField")->Text();
    s.P = field("PField")->Text();
    s.X = field("XField")->Text();
  }
  return s;
}

void DiscreteWindow::ShowPage() { Show(DiscreteCalculator::Compute(Settings())); }

// Sets all four labels each time, so an empty text clears what the previous entry left. Both tails
// include x itself: n = 2, p = 0.5, x = 1 gives 0.5000, 0.7500 and 0.7500, the tails adding up to
// 1 plus the exact probability.
void DiscreteWindow::Show(const Results& r) {
  Platform::Built<Platform::TextLabel>(*this, "ExactText")->SetText(r.Exact);
  Platform::Built<Platform::TextLabel>(*this, "GText")->SetText(r.AtLeast);
  Platform::Built<Platform::TextLabel>(*this, "LText")->SetText(r.AtMost);
  Platform::Built<Platform::TextLabel>(*this, "MessageText")->SetText(r.Message);
}
