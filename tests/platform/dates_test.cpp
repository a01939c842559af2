// Dates as text and their seconds from the origin, midnight of 1 January 1904.

#include "platform/dates.h"

#include <gtest/gtest.h>

#include <optional>

namespace dates_test {

TEST(Dates, TheAcceptedFormsGiveSecondsFromTheOrigin) {
  struct Case {
    const char* text;
    std::optional<Double> seconds;
  };
  // The seconds as Python's datetime counts them from datetime(1904, 1, 1).
  const std::vector<Case> cases = {
      {"1904-01-01", 0.0},
      {"1904-01-01 00:00:01", 1.0},
      {"1903-12-31", -86400.0},
      {"2024-03-05 14:30:15", 3792493815.0},
      {"2024/03/05T14:30:15", 3792493815.0},
      {" 5 March 2024 14:30:15 ", 3792493815.0},
      {"March 5, 2024 14:30:15", 3792493815.0},
      {"mar 5 2024 14:30:15", 3792493815.0},
      {"2000-02-29", 3034627200.0},
      {"1900-02-29", std::nullopt},
      {"2023-02-29", std::nullopt},
      {"2024-13-01", std::nullopt},
      {"2024-03-05 24:00", std::nullopt},
      {"2024-03/05", std::nullopt},
      {"2024-03-05 later", std::nullopt},
      {"5 Smarch 2024", std::nullopt},
      {"12.5", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Platform::DateSeconds(c.text), c.seconds) << c.text;
}

}  // namespace
