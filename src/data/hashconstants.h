#pragma once
// The odd multipliers the data layer's hashes mix with. Multiplying by one
// of them and folding the high bits down spreads every bit of a 64-bit word
// over the whole word; these are the well-tried constants of 64-bit mixing
// finalisers, kept in one place so that each hash says which step it takes.

#include <cstddef>
#include <cstdint>

namespace HashConstants {

// 2^64 divided by the golden ratio, made odd: consecutive keys land far apart.
inline constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15ULL;
// The two multipliers of the finaliser that ends each text and key hash.
inline constexpr std::uint64_t kFirstMix = 0xBF58476D1CE4E5B9ULL;
inline constexpr std::uint64_t kSecondMix = 0x94D049BB133111EBULL;
// Spreads a text's length into its hash's seed.
inline constexpr std::uint64_t kLengthMix = 0xC2B2AE3D27D4EB4FULL;
// The multiplier of the one-step spread of a value's bits into a bucket.
inline constexpr std::uint64_t kSpreadMix = 0xFF51AFD7ED558CCDULL;

// One multiply between two folds: enough to spread a 64-bit key over the
// buckets of a table.
inline std::size_t Spread(std::uint64_t key) {
  key ^= key >> 33;
  key *= kSpreadMix;
  key ^= key >> 33;
  return static_cast<std::size_t>(key);
}

}  // namespace HashConstants
