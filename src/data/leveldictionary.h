#pragma once
// The distinct texts of one categorical variable, numbered in order of first
// appearance over all observations, and each observation's number (0 for a
// missing cell). The data window builds one per categorical variable when it
// classifies, so that a slice change recounts the levels from these numbers
// without looking at the texts again. The numbers take one byte per
// observation while there are fewer than 256 texts, two below 65,536.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/types.h"

class LevelDictionary {
 public:
  // Every observation 1 to observations missing, no texts.
  void Reset(Integer observations);
  // Forgets everything (frees the memory).
  void Clear();

  // The number of text (which is added when new); 0 for the empty text.
  std::uint32_t Intern(std::string_view text);
  // The same for a cell whose text a nonzero key stands for exactly (see
  // ParseNumberCell); quicker, since no text is compared.
  std::uint32_t InternKey(std::uint64_t key, std::string_view text);
  void Set(Integer i, std::uint32_t number) {
    // Called for every observation of every column: widening is the rare case.
    if ((width_ == 1 && number > 0xFF) || (width_ == 2 && number > 0xFFFF)) Widen(number > 0xFFFF ? 4 : 2);
    const std::size_t k = static_cast<std::size_t>(i);
    if (width_ == 1) narrow_[k] = static_cast<std::uint8_t>(number);
    else if (width_ == 2) mid_[k] = static_cast<std::uint16_t>(number);
    else wide_[k] = number;
  }
  std::uint32_t At(Integer i) const {
    const std::size_t k = static_cast<std::size_t>(i);
    return width_ == 1 ? narrow_[k] : width_ == 2 ? mid_[k] : wide_[k];
  }
  // The numbers as one array of Width() bytes each, for tight loops.
  int Width() const { return width_; }
  const std::uint8_t* Narrow() const { return narrow_.data(); }
  const std::uint16_t* Mid() const { return mid_.data(); }
  const std::uint32_t* Wide() const { return wide_.data(); }
  // Distinct non-empty texts.
  Integer Count() const { return static_cast<Integer>(texts_.size()) - 1; }
  const String& Text(std::uint32_t number) const { return texts_[number]; }
  Integer Observations() const { return observations_; }
  // Afterwards observation i has the number observation order[i - 1] + 1 had.
  void Reorder(const std::vector<Integer>& order);

 private:
  void Widen(int width);
  void GrowSlots();

  Integer observations_ = 0;
  std::vector<String> texts_ = std::vector<String>(1);
  std::vector<std::uint64_t> hashes_ = std::vector<std::uint64_t>(1);
  // The first 16 bytes of each text, zero-padded, for quick comparisons.
  struct Head {
    std::uint64_t a = 0, b = 0, size = 0;
  };
  std::vector<Head> heads_ = std::vector<Head>(1);
  std::vector<std::uint32_t> slots_;
  int width_ = 1;
  std::vector<std::uint8_t> narrow_;
  std::vector<std::uint16_t> mid_;
  std::vector<std::uint32_t> wide_;
};

// A fast hash of a short text.
std::uint64_t HashText(std::string_view text);
