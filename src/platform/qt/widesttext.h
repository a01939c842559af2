#pragma once
// The widest of many one-line texts in a font, in whole pixels, exactly as
// measuring each with the font's metrics gives it, but without shaping
// every text: on a menu of 10^6 rows that took seconds.

#include <QFont>

#include <cstddef>
#include <functional>
#include <string_view>

#include "platform/textroom.h"
#include "platform/types.h"

namespace Platform {

// The widest of texts 0 .. count - 1 (0 without texts).
int WidestText(const QFont& font, std::size_t count, const std::function<std::string_view(std::size_t)>& text);

// The sum over a text's characters of what each adds beside the next (the
// text within kPairSumMargin of its measure in the font's fine metrics), or -1 for a text it does not hold for (measure it instead).
double PairSumWidth(const QFont& font, std::string_view text);
// A width no text 0 .. count - 1 is wider than in the fine metrics of the
// font, and no more than twice kPairSumMargin over the widest: each plain
// text's sum with the margin, the others measured. Its parts' results
// give, at their most, the result of them all.
double WidestTextAtMost(const QFont& font, std::size_t count,
                        const std::function<std::string_view(std::size_t)>& text);

}  // namespace Platform
