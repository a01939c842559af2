#include <QFontMetricsF>
#include <QGuiApplication>
#include <QThread>

#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "platform/app.h"
#include "platform/qt/render_vector.h"
#include "platform/text.h"
#include "platform/textmetrics.h"

namespace Platform {

void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  // The one application object of the process, headless: windows may still
  // be made later, which a bare QGuiApplication would not allow.
  static int argc = 1;
  static char name[] = "parvex";
  static char* argv[] = {name, nullptr};
  StartPlatform(argc, argv, true);
}

double EffectiveTextPixels(const String& fontName, double pixels) {
  if (std::isfinite(pixels) && pixels > 0) return pixels;
  return SameText(fontName, "SmallSystem") ? kSmallSystemTextPixels : kSystemTextPixels;
}

QFont ShapeFont(const String& fontName, double pixels) {
  EnsureGuiApplication();
  QFont font;
  if (SameText(fontName, "System") || SameText(fontName, "SmallSystem") || fontName.empty()) {
    font.setFamily(QStringLiteral("DejaVu Sans"));
  } else {
    font.setFamily(QString::fromStdString(fontName));
  }
  double size = EffectiveTextPixels(fontName, pixels);
  // Pixel sizes are whole numbers in Qt; anything sane is far below the cap.
  int whole = static_cast<int>(std::lround(std::fmin(size, 2000.0)));
  font.setPixelSize(whole < 1 ? 1 : whole);
  return font;
}

QString OneLine(const String& text) {
  QString line = QString::fromStdString(text);
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  for (QChar& c : line)
    if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
  return line;
}

namespace {

using MetricsCache = std::map<std::pair<String, double>, std::unique_ptr<QFontMetricsF>>;

const QFontMetricsF& MetricsFor(const String& fontName, double pixels) {
  // A handful of fonts are in use at a time; their metrics are kept.
  // The main thread's are kept for the life of the program (never destroyed
  // after the application object that the fonts belong to). A metrics
  // object is not to be used by two threads at once: a drawing made beside
  // the main thread measures with its thread's own, which end with it.
  static auto& mainCache = *new MetricsCache;
  thread_local MetricsCache besideCache;
  const QCoreApplication* app = QCoreApplication::instance();
  MetricsCache& cache = app == nullptr || QThread::currentThread() == app->thread() ? mainCache : besideCache;
  auto key = std::make_pair(ToLower(fontName), EffectiveTextPixels(fontName, pixels));
  auto found = cache.find(key);
  if (found == cache.end()) {
    found = cache.emplace(key, std::make_unique<QFontMetricsF>(ShapeFont(fontName, pixels))).first;
  }
  return *found->second;
}

}  // namespace

double TextHeight(const String& fontName, double pixels) {
  return MetricsFor(fontName, pixels).height();
}

double TextAscent(const String& fontName, double pixels) {
  return MetricsFor(fontName, pixels).ascent();
}

double StringWidth(const String& text, const String& fontName, double pixels) {
  return MetricsFor(fontName, pixels).horizontalAdvance(OneLine(text));
}

}  // namespace Platform
