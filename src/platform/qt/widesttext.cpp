// The widest of many texts without shaping each one. A text of plain
// characters (printable ASCII with at least one Latin letter) in a font whose
// tables hold no substitution or positioning that looks past the next
// character for them is laid out as one run, each glyph's advance set by its
// character and the next one only. Its width is then the sum, over its
// characters, of what each adds beside the next, measured once per pair of
// the font. That sum proves most texts narrower than the widest one found,
// and only texts it cannot rule out are measured in full, so the result is
// the exact widest measure.

#include "platform/qt/widesttext.h"

#include <QByteArray>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRawFont>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Platform {

namespace {

// Below this many texts measuring each costs less than learning the font.
constexpr std::size_t kBoundedFrom = 256;
// The most texts kept as near the widest.
constexpr std::size_t kNearAtMost = 4096;

// Big-endian reads of an OpenType table; a read past its end marks the
// table broken, and a broken table proves nothing.
struct TableReader {
  const QByteArray& data;
  bool broken = false;
  quint32 U16(qint64 at) {
    if (at < 0 || at + 2 > data.size()) {
      broken = true;
      return 0;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData()) + at;
    return static_cast<quint32>(p[0] << 8 | p[1]);
  }
  quint32 U32(qint64 at) { return U16(at) << 16 | U16(at + 2); }
};

// The coverage index of a glyph, -1 where the table does not cover it.
qint64 CoverageIndex(TableReader& t, qint64 at, quint32 glyph) {
  const quint32 format = t.U16(at), count = t.U16(at + 2);
  for (quint32 i = 0; i < count && !t.broken; ++i) {
    if (format == 1 && t.U16(at + 4 + 2 * i) == glyph) return i;
    if (format == 2) {
      const qint64 range = at + 4 + 6 * static_cast<qint64>(i);
      const quint32 first = t.U16(range), last = t.U16(range + 2);
      if (glyph >= first && glyph <= last) return t.U16(range + 4) + glyph - first;
    }
  }
  if (format != 1 && format != 2) t.broken = true;
  return -1;
}

// One lookup subtable, its extension wrapper taken off.
struct Subtable {
  quint32 type;
  qint64 at;
};

// Features a text is laid out without: the font's alternates, variants and
// discretionary forms, which only a request turns on, and fractions, which
// only a fraction slash (not ASCII) turns on.
bool IsOffUnasked(const QByteArray& tag) {
  static const std::set<QByteArray> off = {
      "aalt", "salt", "smcp", "c2sc", "pcap", "c2pc", "unic", "sups", "subs", "sinf", "ordn", "onum", "lnum",
      "pnum", "tnum", "zero", "case", "hist", "dlig", "hlig", "swsh", "cswh", "titl", "afrc", "frac", "numr",
      "dnom", "ornm", "nalt", "jalt", "ital", "pwid", "hwid", "fwid", "qwid", "twid", "tnam", "trad", "smpl",
      "expt", "jp78", "jp83", "jp90", "jp04", "nlck", "ruby", "cpsp", "cpct", "size"};
  const bool numbered = tag.size() == 4 && std::isdigit(static_cast<unsigned char>(tag[2])) &&
                        std::isdigit(static_cast<unsigned char>(tag[3]));
  return off.contains(tag) || (numbered && (tag.startsWith("ss") || tag.startsWith("cv")));
}

// Which lookups may act on a text: all but those only features off unasked
// use. A font whose features vary by its variation settings keeps them all.
std::vector<bool> LookupsInUse(TableReader& t, quint32 count) {
  std::vector<bool> used(count, false), asked(count, false);
  if (t.U16(0) != 1 || (t.U16(2) >= 1 && t.U32(10) != 0)) return std::vector<bool>(count, true);
  const qint64 features = t.U16(6);
  const quint32 n = t.U16(features);
  for (quint32 i = 0; i < n && !t.broken; ++i) {
    const qint64 record = features + 2 + 6 * static_cast<qint64>(i);
    const QByteArray tag = t.data.mid(record, 4);
    const qint64 feature = features + t.U16(record + 4);
    const quint32 lookups = t.U16(feature + 2);
    for (quint32 k = 0; k < lookups && !t.broken; ++k) {
      const quint32 index = t.U16(feature + 4 + 2 * k);
      if (index >= count) continue;
      asked[index] = true;
      if (!IsOffUnasked(tag)) used[index] = true;
    }
  }
  // A lookup no feature names is one that others call on: kept.
  for (quint32 i = 0; i < count; ++i) used[i] = used[i] || !asked[i];
  return used;
}

std::vector<Subtable> SubtablesOf(TableReader& t, quint32 extensionType) {
  std::vector<Subtable> subtables;
  if (t.data.isEmpty()) return subtables;
  const qint64 lookups = t.U16(8);
  const quint32 count = t.U16(lookups);
  const std::vector<bool> used = LookupsInUse(t, count);
  for (quint32 i = 0; i < count && !t.broken; ++i) {
    if (!used[i]) continue;
    const qint64 lookup = lookups + t.U16(lookups + 2 + 2 * i);
    const quint32 type = t.U16(lookup), subs = t.U16(lookup + 4);
    for (quint32 k = 0; k < subs && !t.broken; ++k) {
      const qint64 at = lookup + t.U16(lookup + 6 + 2 * k);
      if (type == extensionType) {
        subtables.push_back({t.U16(at + 2), at + t.U32(at + 4)});
      } else {
        subtables.push_back({type, at});
      }
    }
  }
  return subtables;
}

// The coverage a contextual subtable needs its first input glyph in.
qint64 FirstInputCoverage(TableReader& t, const Subtable& s, bool chained) {
  const quint32 format = t.U16(s.at);
  if (format == 1 || format == 2) return s.at + t.U16(s.at + 2);
  if (format != 3) t.broken = true;
  if (!chained) return s.at + t.U16(s.at + 6);
  const qint64 backtrack = t.U16(s.at + 2);
  return s.at + t.U16(s.at + 6 + 2 * backtrack);
}

// What the font's tables let be summed pair by pair, per ASCII character.
struct FontFacts {
  std::array<bool, 128> plain{};
  // What a character adds beside the next (the next 0: at the end), in a
  // run of Latin script; NaN until measured.
  std::vector<double> pair = std::vector<double>(128 * 128, NAN);
  char latin = 0;  // a plain Latin letter, which keeps a run Latin
};

bool IsLatinLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The glyphs a glyph can become by context-free substitutions, itself
// included.
std::set<quint32> Reachable(TableReader& t, const std::vector<Subtable>& subs, quint32 glyph) {
  std::set<quint32> reached{glyph};
  std::vector<quint32> todo{glyph};
  while (!todo.empty() && !t.broken && reached.size() < 4096) {
    const quint32 g = todo.back();
    todo.pop_back();
    auto add = [&](quint32 out) {
      if (reached.insert(out).second) todo.push_back(out);
    };
    for (const Subtable& s : subs) {
      if (s.type != 1 && s.type != 2) continue;
      const quint32 format = t.U16(s.at);
      const qint64 index = CoverageIndex(t, s.at + t.U16(s.at + 2), g);
      if (index < 0) continue;
      if (s.type == 1 && format == 1) add((g + t.U16(s.at + 4)) & 0xFFFF);
      else if (s.type == 1 && format == 2) add(t.U16(s.at + 6 + 2 * index));
      else if (s.type == 2 && format == 1) {
        const qint64 sequence = s.at + t.U16(s.at + 6 + 2 * index);
        const quint32 n = t.U16(sequence);
        for (quint32 k = 0; k < n && !t.broken; ++k) add(t.U16(sequence + 2 + 2 * k));
      } else {
        t.broken = true;
      }
    }
  }
  if (reached.size() >= 4096) t.broken = true;
  return reached;
}

// Whether a glyph starts nothing that looks past the next glyph, and moves
// no glyph after it: no ligature, contextual or alternate substitution, no
// cursive or contextual positioning, no pair positioning that also moves
// the second glyph.
bool ActsAlone(TableReader& gsub, const std::vector<Subtable>& subs, TableReader& gpos,
               const std::vector<Subtable>& poss, quint32 glyph) {
  for (const Subtable& s : subs) {
    if (s.type == 1 || s.type == 2) continue;
    const bool chained = s.type == 6 || s.type == 8;
    const qint64 coverage =
        s.type == 5 || s.type == 6 ? FirstInputCoverage(gsub, s, chained) : s.at + gsub.U16(s.at + 2);
    if (s.type == 7 || s.type > 8 || CoverageIndex(gsub, coverage, glyph) >= 0) return false;
  }
  for (const Subtable& s : poss) {
    if (s.type == 1 || (s.type >= 4 && s.type <= 6)) continue;
    if (s.type == 2 && gpos.U16(s.at + 6) == 0) continue;  // pairs that move the first glyph only
    const qint64 coverage =
        s.type == 7 || s.type == 8 ? FirstInputCoverage(gpos, s, s.type == 8) : s.at + gpos.U16(s.at + 2);
    if (s.type > 8 || CoverageIndex(gpos, coverage, glyph) >= 0) return false;
  }
  return !gsub.broken && !gpos.broken;
}

// A glyph the font's glyph classes call anything but a base glyph might be
// skipped by a lookup, which would then join characters that are not next
// to each other.
bool IsBaseGlyph(TableReader& gdef, quint32 glyph) {
  if (gdef.data.isEmpty()) return true;
  const qint64 at = gdef.U16(4);
  if (at == 0) return true;
  const quint32 format = gdef.U16(at);
  if (format == 1) {
    const quint32 first = gdef.U16(at + 2), count = gdef.U16(at + 4);
    return glyph >= first && glyph < first + count && gdef.U16(at + 6 + 2 * (glyph - first)) == 1 && !gdef.broken;
  }
  if (format != 2) return false;
  const quint32 ranges = gdef.U16(at + 2);
  for (quint32 i = 0; i < ranges && !gdef.broken; ++i) {
    const qint64 range = at + 4 + 6 * static_cast<qint64>(i);
    if (glyph >= gdef.U16(range) && glyph <= gdef.U16(range + 2)) return gdef.U16(range + 4) == 1 && !gdef.broken;
  }
  return false;
}

// An old-style kerning table adds to pairs only when each of its subtables
// is a plain list of horizontal pairs.
bool KerningIsByPairs(const QByteArray& kern) {
  if (kern.isEmpty()) return true;
  TableReader t{kern};
  if (t.U16(0) != 0) return false;
  const quint32 count = t.U16(2);
  qint64 at = 4;
  for (quint32 i = 0; i < count && !t.broken; ++i) {
    if (t.U16(at + 4) != 0x0001) return false;
    at += t.U16(at + 2);
  }
  return !t.broken;
}

FontFacts Learn(const QFont& font) {
  FontFacts facts;
  if (font.letterSpacing() != 0 || font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase)
    return facts;
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
  if (!font.featureTags().isEmpty()) return facts;  // a feature asked for may be one of those off unasked
#endif
  const QRawFont raw = QRawFont::fromFont(font);
  if (!raw.isValid() || raw.fontTable("cmap").isEmpty() || !KerningIsByPairs(raw.fontTable("kern"))) return facts;
  for (const char* tag : {"morx", "mort", "kerx", "trak"})
    if (!raw.fontTable(tag).isEmpty()) return facts;
  const QByteArray gsubData = raw.fontTable("GSUB"), gposData = raw.fontTable("GPOS"), gdefData = raw.fontTable("GDEF");
  TableReader gsub{gsubData}, gpos{gposData}, gdef{gdefData};
  const std::vector<Subtable> subs = SubtablesOf(gsub, 7), poss = SubtablesOf(gpos, 9);
  for (int c = 32; c < 127; ++c) {
    const QChar ch(static_cast<char16_t>(c));
    if (!raw.supportsCharacter(ch)) continue;
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString(ch));
    if (glyphs.size() != 1 || glyphs[0] == 0) continue;
    bool plain = true;
    for (const quint32 g : Reachable(gsub, subs, glyphs[0]))
      plain = plain && IsBaseGlyph(gdef, g) && ActsAlone(gsub, subs, gpos, poss, g);
    facts.plain[static_cast<std::size_t>(c)] = plain && !gsub.broken && !gpos.broken && !gdef.broken;
  }
  // A table found broken on the way proves nothing for any character.
  if (gsub.broken || gpos.broken || gdef.broken) facts.plain.fill(false);
  for (const char c : {'x', 'n', 'o', 'a', 'e', 'u', 'm'})
    if (facts.plain[static_cast<std::size_t>(c)] && facts.latin == 0) facts.latin = c;
  if (facts.latin == 0) facts.plain.fill(false);
  return facts;
}

// Known by the font asked for and by the face and size it resolves to, which
// a change of screen or of the installed fonts may change.
FontFacts& FactsOf(const QFont& font) {
  static std::map<QString, std::unique_ptr<FontFacts>> known;
  const QString key = font.key() + '|' + QFontInfo(font).family() + '|' +
                      QString::number(QFontMetricsF(font).height(), 'g', 17);
  std::unique_ptr<FontFacts>& facts = known[key];
  if (!facts) facts = std::make_unique<FontFacts>(Learn(font));
  return *facts;
}

// What character a adds beside the next one, b (0 at the end), in a Latin
// run: a Latin letter after the pair keeps it in one, and its own share
// cancels.
double PairShare(FontFacts& facts, const QFontMetricsF& metrics, unsigned char a, unsigned char b) {
  double& share = facts.pair[a * 128 + b];
  if (!std::isnan(share)) return share;
  const QString z(QChar(static_cast<char16_t>(facts.latin))), qa(QChar(static_cast<char16_t>(a))),
      qb(QChar(static_cast<char16_t>(b)));
  if (b != 0) {
    share = metrics.horizontalAdvance(qa + qb + z) - metrics.horizontalAdvance(qb + z);
  } else {
    // a at the end: its run after z, less what z adds beside a.
    share = metrics.horizontalAdvance(z + qa) - PairShare(facts, metrics, static_cast<unsigned char>(facts.latin), a);
  }
  return share;
}

// The sum over a text's characters of what each adds beside the next; -1
// for a text that is not plain throughout or holds no Latin letter.
double PlainSum(FontFacts& facts, const QFontMetricsF& metrics, std::string_view text) {
  double width = 0;
  bool latin = false;
  auto plain = [&facts](unsigned char c) { return c < 128 && facts.plain[c]; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    // Both are known plain before their pair is looked up.
    if (!plain(c) || (next != 0 && !plain(next))) return -1;
    latin = latin || IsLatinLetter(c);
    const double known = facts.pair[c * 128 + next];
    width += std::isnan(known) ? PairShare(facts, metrics, c, next) : known;
  }
  return latin ? width : -1;
}

// The sum PlainSum gives, worked out with the fine metrics of the font;
// -1 where it holds no proof.
double PlainSumOf(const QFont& font, std::string_view text) {
  return PlainSum(FactsOf(font), QFontMetricsF(font), text);
}

}  // namespace

double PairSumWidth(const QFont& font, std::string_view text) { return PlainSumOf(font, text); }

double WidestTextAtMost(const QFont& font, std::size_t count,
                        const std::function<std::string_view(std::size_t)>& text) {
  FontFacts& facts = FactsOf(font);
  const QFontMetricsF fine(font);
  double widest = 0, greatest = -1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view t = text(i);
    const double sum = PlainSum(facts, fine, t);
    if (sum >= 0) greatest = std::max(greatest, sum);
    else widest = std::max(widest, fine.horizontalAdvance(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()))));
  }
  return greatest < 0 ? widest : std::max(widest, greatest + kPairSumMargin);
}

int WidestText(const QFont& font, std::size_t count, const std::function<std::string_view(std::size_t)>& text) {
  const QFontMetrics metrics(font);
  auto measured = [&](std::size_t i) {
    const std::string_view t = text(i);
    return metrics.horizontalAdvance(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
  };
  int widest = 0;
  if (count < kBoundedFrom) {
    for (std::size_t i = 0; i < count; ++i) widest = std::max(widest, measured(i));
    return widest;
  }
  FontFacts& facts = FactsOf(font);
  const QFontMetricsF fine(font);
  // The texts that are not plain are measured, and the plain one of the
  // greatest sum; the measure is the sum rounded, so a sum a pixel short of
  // the widest measure is out of its reach with room to spare. The plain
  // texts that came within 2 of the greatest sum so far are kept, which
  // holds every one that may reach the widest measure, unless there are too
  // many of them or that measure falls a pixel short of the greatest sum.
  struct Near {
    double sum;
    std::size_t at;
  };
  std::vector<Near> near;
  bool nearAll = true;
  double greatest = -1;
  std::size_t greatestAt = count;
  for (std::size_t i = 0; i < count; ++i) {
    const double sum = PlainSum(facts, fine, text(i));
    if (sum < 0) {
      widest = std::max(widest, measured(i));
      continue;
    }
    if (sum > greatest) {
      greatest = sum;
      greatestAt = i;
    }
    if (!nearAll || sum <= greatest - 2) continue;
    near.push_back({sum, i});
    if (near.size() < kNearAtMost) continue;
    std::erase_if(near, [greatest](const Near& n) { return n.sum <= greatest - 2; });
    nearAll = near.size() < kNearAtMost / 2;
  }
  if (greatestAt == count) return widest;
  widest = std::max(widest, measured(greatestAt));
  if (nearAll && widest >= greatest - 1) {
    for (const Near& n : near)
      if (n.at != greatestAt && n.sum + 1 > widest) widest = std::max(widest, measured(n.at));
    return widest;
  }
  for (std::size_t i = 0; i < count; ++i)
    if (const double sum = PlainSum(facts, fine, text(i)); i != greatestAt && sum >= 0 && sum + 1 > widest)
      widest = std::max(widest, measured(i));
  return widest;
}

}  // namespace Platform
