// The areas-file reader fed any bytes, and the area check fed what it
// reads. Checked on every input:
// - the text is decoded as its byte-order mark says: a UTF-8 mark is
//   dropped and nothing else changes; UTF-16 of either byte order becomes
//   valid UTF-8, which written as UTF-16 again decodes to itself; without a
//   mark the bytes stay as they are;
// - every path is a line of that text (no line end in it) with the blanks
//   at its two ends dropped: not empty, no blank at either end, no comment;
// - a refusal of the check shows its name with no control byte, no
//   byte-order mark and nothing that is not UTF-8 left as it was.
//
// Input: the areas file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "convert/AreaList.h"
#include "convert/AreasFileText.h"
#include "platform/Utf8Path.h"
#include "text/Utf8.h"

namespace {

using namespace quill;

std::string AsUtf16(std::string_view utf8, bool bigEndian) {
  std::string units = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  const auto put = [&](char32_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    units += bigEndian ? high : low;
    units += bigEndian ? low : high;
  };
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8(utf8);
    FUZZ_CHECK(step.Kind == Utf8Step::Outcome::Character);
    if (step.CodePoint < 0x10000) {
      put(step.CodePoint);
    } else {
      put(0xD800 + ((step.CodePoint - 0x10000) >> 10));
      put(0xDC00 + ((step.CodePoint - 0x10000) & 0x3FF));
    }
    utf8.remove_prefix(step.Length);
  }
  return units;
}

void CheckDecoding(std::string_view bytes, const std::string& decoded) {
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    FUZZ_CHECK(decoded == bytes.substr(3));
  } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    FUZZ_CHECK(IsValidUtf8(decoded));
    for (const bool bigEndian : {false, true}) FUZZ_CHECK(DecodedAreasText(AsUtf16(decoded, bigEndian)) == decoded);
  } else {
    FUZZ_CHECK(decoded == bytes);
  }
}

bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

void CheckRefusal(std::string_view refusal) {
  FUZZ_CHECK(IsValidUtf8(refusal));
  FUZZ_CHECK(refusal.find("\xEF\xBB\xBF") == std::string_view::npos);
  for (const char byte : refusal) FUZZ_CHECK(static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string decoded = DecodedAreasText(bytes);
  CheckDecoding(bytes, decoded);

  const std::vector<std::filesystem::path> paths = ReadAreaLines(bytes, NameBytesFrom::File);
  std::size_t searchFrom = 0;
  for (const std::filesystem::path& path : paths) {
    const std::string line = path.string();
    FUZZ_CHECK(!line.empty());
    FUZZ_CHECK(!IsBlank(line.front()) && !IsBlank(line.back()));
    FUZZ_CHECK(line.front() != '#');
    FUZZ_CHECK(line.find('\n') == std::string::npos);
    // In the order of the text.
    const std::size_t at = decoded.find(line, searchFrom);
    FUZZ_CHECK(at != std::string::npos);
    searchFrom = at + line.size();
  }

  // The paths are anyone's: the check only looks, and opens regular files to read.
  if (!paths.empty()) {
    const AreaCheck check = CheckAreas({paths.front()});
    if (!check.Refusal.empty()) CheckRefusal(check.Refusal);
  }
  return 0;
}
