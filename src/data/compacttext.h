#pragma once
// A text in 16 bytes: up to 15 bytes held inside, a longer one on the heap.
// A table of a million columns keeps a heading for each, nearly all of them
// short: a String takes twice the room for the same text.

#include <cstdint>
#include <cstring>
#include <string_view>

class CompactText {
 public:
  CompactText() { Clear(); }
  explicit CompactText(std::string_view text) { Take(text); }
  CompactText(const CompactText& other) { Take(other.View()); }
  CompactText(CompactText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.Clear();
  }
  CompactText& operator=(const CompactText& other) {
    if (this != &other) Assign(other.View());
    return *this;
  }
  CompactText& operator=(CompactText&& other) noexcept {
    if (this != &other) {
      Free();
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);
      other.Clear();
    }
    return *this;
  }
  ~CompactText() { Free(); }

  // The text, valid until this one changes or goes.
  std::string_view View() const {
    if (!OnHeap()) return std::string_view(bytes_, static_cast<std::size_t>(bytes_[kLast]));
    return std::string_view(HeapPointer(), HeapSize());
  }
  void Assign(std::string_view text) {
    // The text may be this one's own: it is copied before the old goes.
    CompactText made(text);
    *this = std::move(made);
  }
  // Bytes held on the heap beside the 16.
  std::size_t HeapBytes() const { return OnHeap() ? HeapSize() : 0; }

 private:
  static constexpr std::size_t kLast = 15;
  static constexpr char kHeap = static_cast<char>(0x7F);  // in the last byte: the text is on the heap
  bool OnHeap() const { return bytes_[kLast] == kHeap; }
  void Clear() { std::memset(bytes_, 0, sizeof bytes_); }
  void Take(std::string_view text) {
    Clear();
    if (text.size() <= kLast) {
      if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
      bytes_[kLast] = static_cast<char>(text.size());
      return;
    }
    char* heap = new char[text.size()];
    std::memcpy(heap, text.data(), text.size());
    std::memcpy(bytes_, &heap, sizeof heap);
    // The size in the seven bytes before the last, low byte first (a text
    // under 2^56 bytes).
    const std::uint64_t size = text.size();
    for (std::size_t k = 0; k < 7; ++k) bytes_[8 + k] = static_cast<char>((size >> (8 * k)) & 0xFF);
    bytes_[kLast] = kHeap;
  }
  void Free() {
    if (OnHeap()) delete[] HeapPointer();
  }
  char* HeapPointer() const {
    char* heap = nullptr;
    std::memcpy(&heap, bytes_, sizeof heap);
    return heap;
  }
  std::size_t HeapSize() const {
    std::uint64_t size = 0;
    for (std::size_t k = 0; k < 7; ++k) size |= std::uint64_t{static_cast<unsigned char>(bytes_[8 + k])} << (8 * k);
    return static_cast<std::size_t>(size);
  }
  static_assert(sizeof(char*) == 8);
  alignas(8) char bytes_[16];
};
