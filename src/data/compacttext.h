#pragma once
// Many texts in one block, each found by a 32-bit offset: at the offset its
// length (in a byte below 128, in more bytes for a longer one) and then its
// bytes. A table of a million columns keeps a heading for each, nearly all
// of them short: a record of its own for each would take twice the room.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class CompactTexts {
 public:
  // Offset 0 stands for the empty text, which every empty entry shares
  // (and no other text has: the block's first byte is none's).
  CompactTexts() = default;

  std::size_t size() const { return at_.size(); }
  // Text k, valid until the texts next change.
  std::string_view operator[](std::size_t k) const {
    if (at_[k] == 0) return {};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + at_[k];
    std::size_t length = 0;
    for (unsigned shift = 0;; shift += 7) {
      const unsigned char b = *p++;
      length |= static_cast<std::size_t>(b & 0x7F) << shift;
      if (b < 0x80) break;
    }
    return std::string_view(reinterpret_cast<const char*>(p), length);
  }
  void push_back(std::string_view text) {
    const std::uint32_t at = Append(text);
    at_.push_back(at);
  }
  // Entries beyond the last are empty texts.
  void resize(std::size_t count) { at_.resize(count, 0); }
  void reserve(std::size_t count) { at_.reserve(count); }
  // Replaces text k (which must be there). The old text's bytes stay in the
  // block until those of replaced texts come to half of it: the block is
  // then made anew of the texts in use.
  void Set(std::size_t k, std::string_view text) {
    if ((*this)[k] == text) return;
    // A text of the block itself is copied before the block may move.
    const bool own = !text.empty() && text.data() >= bytes_.data() && text.data() < bytes_.data() + bytes_.size();
    const std::string copy = own ? std::string(text) : std::string();
    if (own) text = copy;
    if (const std::size_t length = (*this)[k].size(); length > 0) unused_ += EncodedSize(length) + length;
    at_[k] = Append(text);
    if (unused_ > 4096 && unused_ * 2 > bytes_.size()) Compact();
  }
  // Bytes the texts take (a copy takes as many).
  std::size_t HeapBytes() const { return bytes_.size() + at_.size() * sizeof(std::uint32_t); }

 private:
  static std::size_t EncodedSize(std::size_t length) {
    std::size_t n = 1;
    for (; length >= 0x80; length >>= 7) ++n;
    return n;
  }
  // Appends a text, giving its offset (0 for the empty text).
  std::uint32_t Append(std::string_view text) {
    if (text.empty()) return 0;
    if (bytes_.empty()) bytes_.push_back(0);
    const std::size_t need = EncodedSize(text.size()) + text.size();
    if (bytes_.size() + need > kMaxBytes && unused_ > 0) Compact();
    if (bytes_.size() + need > kMaxBytes) throw std::length_error("texts too long for one block");
    const std::uint32_t at = static_cast<std::uint32_t>(bytes_.size());
    for (std::size_t length = text.size();; length >>= 7) {
      if (length < 0x80) {
        bytes_.push_back(static_cast<char>(length));
        break;
      }
      bytes_.push_back(static_cast<char>((length & 0x7F) | 0x80));
    }
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return at;
  }
  void Compact() {
    CompactTexts made;
    made.at_.reserve(at_.size());
    made.bytes_.reserve(bytes_.size() - unused_);
    for (std::size_t k = 0; k < at_.size(); ++k) made.push_back((*this)[k]);
    *this = std::move(made);
  }
  static constexpr std::size_t kMaxBytes = 0xFFFFFFFFu;
  std::vector<char> bytes_;
  std::vector<std::uint32_t> at_;
  std::size_t unused_ = 0;  // bytes of texts replaced since
};
