#pragma once
// The widest of many one-line texts in a font, in whole pixels, exactly as
// measuring each with the font's metrics gives it, but without shaping
// every text: on a menu of 10^6 rows that took seconds.

#include <QFont>

#include <cstddef>
#include <functional>
#include <string_view>

#include "platform/types.h"

namespace Platform {

// The widest of texts 0 .. count - 1 (0 without texts).
int WidestText(const QFont& font, std::size_t count, const std::function<std::string_view(std::size_t)>& text);

}  // namespace Platform
