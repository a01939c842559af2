// Unicode case folding for the text functions, from Qt.
#include <QString>

#include "platform/text.h"

namespace Platform {

String ToLowerUnicode(const String& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toLower().toStdString();
}

int CompareTextUnicode(const String& a, const String& b) {
  int c = QString::compare(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())),
                           QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                           Qt::CaseInsensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace Platform
