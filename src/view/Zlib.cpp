#include "view/Zlib.h"

#ifdef QUILL_HAVE_ANSILOVE
#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

#include "platform/SharedLibrary.h"
#endif

namespace quill {

#ifdef QUILL_HAVE_ANSILOVE

// The pointers lead into Library, so it is kept beside them and must stay open as long as they are
// used. The names ending in an underscore are the real functions: deflateInit and inflateInit are
// macros in zlib.h.
struct ZlibCalls {
  SharedLibrary Library;
  decltype(&::deflateInit_) DeflateInit;
  decltype(&::deflate) Deflate;
  decltype(&::deflateEnd) DeflateEnd;
  decltype(&::inflateInit_) InflateInit;
  decltype(&::inflate) Inflate;
  decltype(&::inflateEnd) InflateEnd;
  decltype(&::crc32) Crc32;
};

namespace {

// zlib's counts are 32 bits wide: bigger pieces go in parts.
constexpr std::size_t MostAtOnce = std::numeric_limits<uInt>::max() / 2;

std::optional<ZlibCalls> Load() {
  std::optional<SharedLibrary> library = SharedLibrary::Open(QUILL_ZLIB_SONAME);
  if (!library) return std::nullopt;
  ZlibCalls calls{std::move(*library), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  // Looks in calls.Library, since library has been moved from by now. call is a reference, so its
  // type needs the reference taken off before the cast.
  const auto symbol = [&](auto& call, const char* name) {
    call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(calls.Library.Symbol(name));
    return call != nullptr;
  };
  const bool all = symbol(calls.DeflateInit, "deflateInit_") && symbol(calls.Deflate, "deflate") &&
                   symbol(calls.DeflateEnd, "deflateEnd") && symbol(calls.InflateInit, "inflateInit_") &&
                   symbol(calls.Inflate, "inflate") && symbol(calls.InflateEnd, "inflateEnd") &&
                   symbol(calls.Crc32, "crc32");
  // One missing function makes the whole library unusable, so no caller has to test single
  // pointers.
  if (!all) return std::nullopt;
  return calls;
}

// zlib's input pointer is not const by default, though zlib only reads through it.
Bytef* In(std::string_view bytes) { return reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data())); }

}  // namespace

const Zlib* Zlib::Loaded() {
  // Zlib keeps a reference to the calls, so they are static too and come first. A failed load is
  // remembered and not tried again.
  static const std::optional<ZlibCalls> calls = Load();
  static const std::optional<Zlib> zlib = calls ? std::optional<Zlib>(Zlib(*calls)) : std::nullopt;
  return zlib ? &*zlib : nullptr;
}

std::optional<std::string> Zlib::Inflated(std::string_view compressed, std::size_t limit) const {
  // Zeroed, which makes zlib use its own allocator.
  z_stream stream{};
  if (calls_.InflateInit(&stream, ZLIB_VERSION, sizeof(z_stream)) != Z_OK) return std::nullopt;
  std::string out;
  std::array<char, 64 * 1024> block{};
  int status = Z_OK;
  // Each round aims zlib at the input still left and at an empty block: 100,000 bytes come out as
  // 65,536 and then 34,464.
  while (status == Z_OK) {
    const std::size_t take = std::min(compressed.size(), MostAtOnce);
    stream.next_in = In(compressed);
    stream.avail_in = static_cast<uInt>(take);
    stream.next_out = reinterpret_cast<Bytef*>(block.data());
    stream.avail_out = static_cast<uInt>(block.size());
    status = calls_.Inflate(&stream, Z_NO_FLUSH);
    compressed.remove_prefix(take - stream.avail_in);
    out.append(block.data(), block.size() - stream.avail_out);
    // Tested after each block, so out passes the limit by one block at most before the work stops,
    // however much the stream would grow to.
    if (out.size() > limit) status = Z_DATA_ERROR;
    // No progress and nothing left: the stream is cut short.
    if (status == Z_BUF_ERROR || (status == Z_OK && compressed.empty() && stream.avail_out != 0)) status = Z_DATA_ERROR;
  }
  calls_.InflateEnd(&stream);
  // Only a stream that reached its end counts; one that asks for a preset dictionary also leaves
  // the loop and fails here.
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

std::uint32_t Zlib::Crc32(std::uint32_t crc, std::string_view bytes) const {
  while (!bytes.empty()) {
    const std::size_t take = std::min(bytes.size(), MostAtOnce);
    // Each part continues from the last one's result, so the split does not change the sum. No
    // bytes give crc back as it came.
    crc = static_cast<std::uint32_t>(calls_.Crc32(crc, In(bytes), static_cast<uInt>(take)));
    bytes.remove_prefix(take);
  }
  return crc;
}

// make_unique zeroes the stream, as zlib needs for its default allocator. If the start fails,
// ready_ stays false: Run refuses and the destructor has nothing to end.
Deflation::Deflation(const Zlib& zlib) : calls_(zlib.Calls()), stream_(std::make_unique<z_stream>()) {
  ready_ = calls_.DeflateInit(stream_.get(), Z_DEFAULT_COMPRESSION, ZLIB_VERSION, sizeof(z_stream)) == Z_OK;
}

Deflation::~Deflation() {
  if (ready_) calls_.DeflateEnd(stream_.get());
}

bool Deflation::Add(std::string_view bytes, std::string& out) { return Run(bytes, Z_NO_FLUSH, out); }

bool Deflation::Finish(std::string& out) { return Run({}, Z_FINISH, out); }

bool Deflation::Run(std::string_view bytes, int flush, std::string& out) {
  if (!ready_) return false;
  std::array<char, 64 * 1024> block{};
  for (;;) {
    const std::size_t take = std::min(bytes.size(), MostAtOnce);
    stream_->next_in = In(bytes);
    stream_->avail_in = static_cast<uInt>(take);
    stream_->next_out = reinterpret_cast<Bytef*>(block.data());
    stream_->avail_out = static_cast<uInt>(block.size());
    // The caller's flush goes only with the last part; Z_FINISH before that would end the stream
    // early.
    const int status = calls_.Deflate(stream_.get(), take < bytes.size() ? Z_NO_FLUSH : flush);
    bytes.remove_prefix(take - stream_->avail_in);
    out.append(block.data(), block.size() - stream_->avail_out);
    if (status == Z_STREAM_END) return true;
    // Z_BUF_ERROR only says that no progress was possible, as when an empty piece is added, so it
    // is no failure.
    if (status != Z_OK && status != Z_BUF_ERROR) return false;
    // Done with this piece once all is in and zlib has room left over.
    if (flush != Z_FINISH && bytes.empty() && stream_->avail_out != 0) return true;
  }
}

#else

}  // namespace quill

struct z_stream_s {};  // no zlib: nothing is ever compressed

namespace quill {

struct ZlibCalls {};

const Zlib* Zlib::Loaded() { return nullptr; }
std::optional<std::string> Zlib::Inflated(std::string_view, std::size_t) const { return std::nullopt; }
std::uint32_t Zlib::Crc32(std::uint32_t crc, std::string_view) const { return crc; }
Deflation::Deflation(const Zlib& zlib) : calls_(zlib.Calls()) {}
// Defined here, where z_stream_s is complete, because stream_'s deleter needs the whole type.
Deflation::~Deflation() = default;
bool Deflation::Add(std::string_view, std::string&) { return false; }
bool Deflation::Finish(std::string&) { return false; }
bool Deflation::Run(std::string_view, int, std::string&) { return false; }

#endif

}  // namespace quill
