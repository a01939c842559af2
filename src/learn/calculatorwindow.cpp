#include "learn/calculatorwindow.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "numerics/discrete.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/controlrows.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/text.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// 2^63: the first whole number beyond the Integer range.
constexpr double kIntegerLimit = 9223372036854775808.0;

DiscreteCalculator::Results Texts(double exact, double atLeast, double atMost) {
  return {Numerics::PValue(exact), Numerics::PValue(atLeast), Numerics::PValue(atMost), ""};
}

// What a field's number must be for the distribution: "" when it may be
// that number, else what it is not.
using Domain = const char* (*)(double);
const char* AnyNumber(double) { return ""; }
const char* TrialCount(double v) {
  return v >= 0 && v == std::floor(v) ? "" : "is not a whole number of 0 or more.";
}
const char* Probability(double v) { return v >= 0 && v <= 1 ? "" : "is not a probability from 0 to 1."; }
const char* Mean(double v) { return v >= 0 ? "" : "is not a mean of 0 or more."; }

struct Field {
  const char* Caption;
  const String* Text;
  Domain Allowed;
};

// The numbers of a page's fields; false, with the message of the first
// field that holds no number or a number outside its domain, named by its
// caption, when one does.
bool ReadFields(std::initializer_list<Field> fields, std::vector<double>& values, String& message) {
  for (const Field& f : fields) {
    const Platform::TypedNumber number = Platform::ReadTypedNumber(*f.Text);
    String why = number.Message;
    if (const char* outside = f.Allowed(number.Value); why.empty() && *outside)
      why = "\"" + Platform::TrimBlanks(*f.Text) + "\" " + outside;
    if (!why.empty()) {
      message = String(f.Caption) + ": " + why;
      return false;
    }
    values.push_back(number.Value);
  }
  return true;
}

}  // namespace

DiscreteCalculator::Results DiscreteCalculator::Binomial(const String& nText, const String& pText,
                                                     const String& xText) {
  std::vector<double> v;
  String message;
  if (!ReadFields({{"n", &nText, TrialCount}, {"p", &pText, Probability}, {"x", &xText, AnyNumber}}, v, message))
    return {"", "", "", message};
  if (!(v[0] < kIntegerLimit)) return Texts(kNaN, kNaN, kNaN);
  const Integer n = Platform::TruncToInteger(v[0]);
  const double p = v[1], x = v[2];
  // X takes the whole values 0 to n: P(X = x) is 0 unless x is one of them,
  // P(X <= x) is the tail up to the whole number at or below x and P(X >= x)
  // the tail from the whole number at or above it.
  const double nd = static_cast<double>(n);
  const double below = std::floor(x), above = std::ceil(x);
  auto atMost = [&](double k) {  // P(X <= k), k whole
    if (k < 0) return 0.0;
    return k >= nd ? 1.0 : Numerics::BinomialCumulative(Platform::TruncToInteger(k), n, p);
  };
  const double e = below == x && x >= 0 && x <= nd ? Numerics::Binomial(Platform::TruncToInteger(x), n, p) : 0.0;
  return Texts(e, 1.0 - atMost(above - 1), atMost(below));
}

DiscreteCalculator::Results DiscreteCalculator::Poisson(const String& lambdaText, const String& xText) {
  std::vector<double> v;
  String message;
  if (!ReadFields({{"λ", &lambdaText, Mean}, {"x", &xText, AnyNumber}}, v, message)) return {"", "", "", message};
  const double lambda = v[0], x = v[1];
  // X takes whole values only: P(X >= x) is the tail from the first whole
  // number at or above x (every value for an x of 0 or below), and P(X <= x)
  // is what remains of it once P(X = x), 0 unless x is whole, is added back.
  const double e = Numerics::PoissonExact(lambda, x);
  const double u = x <= 0.0 ? 1.0 : Numerics::PoissonCumulative(lambda, std::ceil(x));
  return Texts(e, u, 1.0 - u + e);
}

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

Platform::EntryField* DiscreteWindow::field(const char* name) const {
  return dynamic_cast<Platform::EntryField*>(FindControl(name));
}

DiscreteCalculator::Results DiscreteCalculator::Compute(const CalculatorSettings& settings) {
  Platform::NotInPaint("DiscreteCalculator::Compute");
  return settings.Poisson ? Poisson(settings.Lambda, settings.PoissonX) : Binomial(settings.N, settings.P, settings.X);
}

CalculatorSettings DiscreteWindow::Settings() const {
  Platform::NotInPaint("DiscreteWindow::Settings");
  CalculatorSettings s;
  const auto* pages = dynamic_cast<const Platform::TabStrip*>(FindControl("DistributionPanel"));
  s.Poisson = pages && Platform::SameText(pages->ShownCaption(), "Poisson");
  if (s.Poisson) {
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

void DiscreteWindow::Show(const Results& r) {
  Platform::Built<Platform::TextLabel>(*this, "ExactText")->SetText(r.Exact);
  Platform::Built<Platform::TextLabel>(*this, "GText")->SetText(r.AtLeast);
  Platform::Built<Platform::TextLabel>(*this, "LText")->SetText(r.AtMost);
  Platform::Built<Platform::TextLabel>(*this, "MessageText")->SetText(r.Message);
}
