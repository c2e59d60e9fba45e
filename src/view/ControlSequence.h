#pragma once
// One ESC [ sequence as it arrives byte by byte: its numeric parameters,
// then the final byte. Whatever the input, the state stays small: at most
// MaxParameters numbers are kept and each stops growing at MaxValue.

#include <array>
#include <cstddef>
#include <cstdint>

namespace quill {

class ControlSequence {
 public:
  static constexpr std::size_t MaxParameters = 16;
  static constexpr int MaxValue = 9'999'999;

  enum class Step {
    More,    // the byte belongs to the sequence; it goes on
    Final,   // the byte ended it: Final() says which one it is
    Broken,  // the byte cannot stand in a sequence; it was not taken
  };

  // Forgets the sequence before, as ESC [ begins a new one.
  void Start();
  Step Take(std::uint8_t byte);

  std::uint8_t Final() const { return final_; }
  // A private marker (< = > ?), a sub-parameter colon or an intermediate
  // byte came: the sequence means something an ANSI.SYS terminal lacks.
  bool Foreign() const { return foreign_; }
  // The parameters given, empty ones included ("1;;3" is three); at most
  // MaxParameters.
  std::size_t Count() const { return count_; }
  // Parameter index (from 0), or fallback when it is absent or empty.
  int Value(std::size_t index, int fallback) const;

 private:
  std::array<int, MaxParameters> values_{};
  std::array<bool, MaxParameters> given_{};
  std::size_t count_ = 0;
  std::size_t current_ = 0;  // the parameter now being read; may pass the last kept one
  bool foreign_ = false;
  bool intermediate_ = false;  // parameter bytes after an intermediate make it broken
  std::uint8_t final_ = 0;
};

}  // namespace quill
