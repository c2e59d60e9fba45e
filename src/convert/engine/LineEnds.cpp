#include "convert/engine/LineEnds.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "screen/ControlBytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill {

namespace {

// Every line end byte is below this one, as are only a few other control
// bytes (08h, TAB): a step finds the first byte below it, and only such a
// byte is looked at again.
constexpr unsigned char FirstAboveEnds = static_cast<unsigned char>(ControlByte::EndOfFile) + 1;

bool EndsLine(char byte) {
  return byte == ControlByte::CarriageReturn || byte == ControlByte::LineFeed || byte == ControlByte::EndOfFile;
}

// The first byte below FirstAboveEnds in bytes[from, bytes.size() - 8]'s
// steps, then byte by byte; bytes.size() when there is none.
std::size_t FindLowByteInWords(std::string_view bytes, std::size_t from) {
  constexpr std::uint64_t Ones = 0x0101010101010101;
  constexpr std::uint64_t HighBits = 0x8080808080808080;
  for (; from + sizeof(std::uint64_t) <= bytes.size(); from += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + from, sizeof word);
    // A byte below the limit borrows into its high bit, and a byte from 80h
    // on is masked out; only bytes above a flagged one can be flagged
    // wrongly, so the lowest flag is exact.
    const std::uint64_t low = (word - Ones * FirstAboveEnds) & ~word & HighBits;
    if (low != 0) {
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(low) : std::countl_zero(low);
      return from + static_cast<std::size_t>(bit / 8);
    }
  }
  for (; from < bytes.size(); ++from) {
    if (static_cast<unsigned char>(bytes[from]) < FirstAboveEnds) return from;
  }
  return bytes.size();
}

#if defined(__SSE2__)
// Lines are some dozens of bytes: 32 a step find most line ends in two.
std::size_t FindLowByte(std::string_view bytes, std::size_t from) {
  constexpr std::size_t Half = sizeof(__m128i);
  const char* const data = bytes.data();
  const __m128i highestLow = _mm_set1_epi8(static_cast<char>(FirstAboveEnds - 1));
  // Unsigned: a byte is low where the smaller of it and the limit is itself.
  const auto lowBytes = [&](std::size_t at) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(chunk, highestLow), chunk)));
  };
  for (; from + 2 * Half <= bytes.size(); from += 2 * Half) {
    const unsigned low = lowBytes(from) | lowBytes(from + Half) << Half;
    if (low != 0) return from + static_cast<std::size_t>(std::countr_zero(low));
  }
  if (from + Half <= bytes.size()) {
    if (const unsigned low = lowBytes(from); low != 0) return from + static_cast<std::size_t>(std::countr_zero(low));
    from += Half;
  }
  return FindLowByteInWords(bytes, from);
}
#else
std::size_t FindLowByte(std::string_view bytes, std::size_t from) { return FindLowByteInWords(bytes, from); }
#endif

template <std::size_t (*FindLow)(std::string_view, std::size_t)>
std::size_t FindEnd(std::string_view bytes, std::size_t from) {
  for (;;) {
    from = FindLow(bytes, from);
    if (from == bytes.size() || EndsLine(bytes[from])) return from;
    ++from;
  }
}

}  // namespace

std::size_t FindLineEnd(std::string_view bytes, std::size_t from) { return FindEnd<FindLowByte>(bytes, from); }

std::size_t FindLineEndInWords(std::string_view bytes, std::size_t from) {
  return FindEnd<FindLowByteInWords>(bytes, from);
}

}  // namespace quill
