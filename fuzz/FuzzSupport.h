#pragma once
// Shared pieces of the fuzz targets: a reader that takes values off the
// front of the input, and a check that stops the run with a message when a
// property does not hold (libFuzzer then keeps the input as a finding).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace quill::fuzz {

[[noreturn]] inline void Violated(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property violated: %s\n", file, line, what);
  std::abort();
}

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::quill::fuzz::Violated(#condition, __FILE__, __LINE__))

// Takes bytes off the front of the fuzzer's input; past the end every value
// reads as 0, so any input is a complete description.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return at_ >= size_; }
  std::size_t Left() const { return Empty() ? 0 : size_ - at_; }
  std::uint8_t Byte() { return Empty() ? 0 : data_[at_++]; }
  std::uint16_t Word() {
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | Byte() << 8);
  }
  // Up to count bytes (fewer at the end).
  std::string_view Bytes(std::size_t count) {
    const std::size_t take = count < Left() ? count : Left();
    const std::string_view taken(reinterpret_cast<const char*>(data_) + at_, take);
    at_ += take;
    return taken;
  }
  std::string_view Rest() { return Bytes(Left()); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace quill::fuzz
