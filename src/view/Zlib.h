#pragma once
// zlib, for the rows of a PNG picture: opened when a picture is made, as
// libansilove is (whose picture libraries have loaded it by then), so that
// no other run pays for it at its start.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct z_stream_s;

namespace quill {

struct ZlibCalls;

class Zlib {
 public:
  // Null where the library is not there, or this quill was built without
  // its header.
  static const Zlib* Loaded();

  // A zlib stream's bytes inflated, when they are one whole stream of at
  // most limit bytes; nothing otherwise.
  std::optional<std::string> Inflated(std::string_view compressed, std::size_t limit) const;
  // The CRC-32 of bytes, continued from crc (0 to start).
  std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes) const;

  const ZlibCalls& Calls() const { return calls_; }

  explicit Zlib(const ZlibCalls& calls) : calls_(calls) {}

 private:
  const ZlibCalls& calls_;
};

// One zlib stream made a piece at a time: each piece's compressed bytes
// are appended to the output given, the rest at Finish.
class Deflation {
 public:
  explicit Deflation(const Zlib& zlib);
  Deflation(const Deflation&) = delete;
  Deflation& operator=(const Deflation&) = delete;
  ~Deflation();

  // False once the library has failed (out of memory).
  bool Add(std::string_view bytes, std::string& out);
  bool Finish(std::string& out);

 private:
  bool Run(std::string_view bytes, int flush, std::string& out);

  const ZlibCalls& calls_;
  std::unique_ptr<z_stream_s> stream_;
  [[maybe_unused]] bool ready_ = false;  // unread in a build without zlib's header
};

}  // namespace quill
