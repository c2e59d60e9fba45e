// Settings files from elsewhere through a whole conversion: every value of
// the two length bytes and of every colour byte, in files shorter than a
// record, exactly one record long and longer. The run must finish, write
// the separator line from the fields as far as they reach (never past the
// 72 text or 2 code bytes), and put a well-formed colour selection in place
// of every code. The sanitizer build checks that nothing reads past a field.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigFile.h"
#include "convert/ConversionTestSupport.h"
#include "support/BadRecordFile.h"

namespace quill::test {
namespace {

using namespace quill::testing::RecordOffset;
constexpr std::size_t TextLengthAt = TextLength;
constexpr std::size_t TextAt = Text;
constexpr std::size_t CodeLengthAt = CodeLength;
constexpr std::size_t CodeAt = Code;
constexpr std::size_t AnsiMapAt = AnsiMap;

std::string FileContent(unsigned v, std::size_t size) {
  const std::vector<std::uint8_t> bytes = quill::testing::BadRecordFileContent(v, size);
  return std::string(bytes.begin(), bytes.end());
}

// The record as the file leaves it: what is missing is 0.
std::uint8_t StoredByte(const std::string& content, std::size_t offset) {
  return offset < content.size() ? static_cast<std::uint8_t>(content[offset]) : 0;
}

// The separator line from the stored bytes: at most 72 text and 2 code
// bytes, without the bytes that would break the list's lines.
std::string ExpectedSeparator(const std::string& content) {
  const auto kept = [&](std::size_t at, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
      const char byte = static_cast<char>(StoredByte(content, at + i));
      if (byte != '\r' && byte != '\n' && byte != '\x1a') out += byte;
    }
    return out;
  };
  return "\x1b[" + kept(CodeAt, std::min<std::size_t>(StoredByte(content, CodeLengthAt), 2)) + ";1m" +
         kept(TextAt, std::min<std::size_t>(StoredByte(content, TextLengthAt), 72));
}

// An entry with every PCBoard code in its description.
const std::string ListWithCodes =
    "Header line\r\n"
    "FIRST.ZIP    [01] A @X00@X01@X02@X03@X04@X05@X06@X07@X08@X09@X0A@X0b@X0C@X0d@X0E@X0f end\r\n"
    "                                  more text\r\n";

// One test per file size, each through all 256 values, plain and pcb.
class BadRecordConversionTest : public ConversionTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  // Loads the content as the settings file and converts the list.
  std::string Convert(const std::string& content, bool pcb) {
    WriteFile(paths.SettingsFile, content);
    Result<ConfigRecord> loaded = LoadConfig(paths.SettingsFile);
    EXPECT_TRUE(loaded.Ok());
    config = loaded.Value();
    WriteFile(List(), ListWithCodes);
    EXPECT_EQ(Run(pcb), 0);
    return ListBytes();
  }
};

void ExpectSeparatorFromFields(const std::string& converted, const std::string& content) {
  const std::string expected = "\x08Header line\r\n" + ExpectedSeparator(content) + "\r\n";
  ASSERT_EQ(converted.substr(0, expected.size()), expected);
  ASSERT_EQ(converted.compare(expected.size(), 20, "FIRST.ZIP    [01] A "), 0);
  ASSERT_TRUE(converted.ends_with("+\xffmore text\r\n"));
}

// Every code became an SGR sequence: ESC [ digits and semicolons, m; where
// the ANSI map holds a colour index the sequence selects it.
void ExpectWellFormedSelections(const std::string& converted, const std::string& content) {
  const std::size_t head = converted.find("FIRST.ZIP    [01] A ");
  ASSERT_NE(head, std::string::npos);
  const std::size_t end = converted.find(" end\r\n", head);
  ASSERT_NE(end, std::string::npos);
  const std::string codes = converted.substr(head + 20, end - head - 20);
  std::vector<std::string> selections;
  for (std::size_t at = 0; at < codes.size();) {
    ASSERT_EQ(codes.compare(at, 2, "\x1b["), 0) << at;
    const std::size_t m = codes.find('m', at);
    ASSERT_NE(m, std::string::npos);
    const std::string parameters = codes.substr(at + 2, m - at - 2);
    EXPECT_EQ(parameters.find_first_not_of("0123456789;"), std::string::npos) << parameters;
    selections.push_back(parameters);
    at = m + 1;
  }
  ASSERT_EQ(selections.size(), 16u);
  EXPECT_EQ(selections[0], selections[1]);  // "00" names colour 1 as "01" does
  for (int n = 1; n <= 15; ++n) {
    const std::uint8_t ansi = StoredByte(content, AnsiMapAt + static_cast<std::size_t>(n - 1));
    const std::string& parameters = selections[static_cast<std::size_t>(n)];
    if (ansi >= 1 && ansi <= 7) {
      EXPECT_TRUE(parameters.ends_with("3" + std::to_string(ansi))) << n << ": " << parameters;
    }
  }
}

// The pcb run takes both passes, so it sees every value; the plain run, the
// same separator pass without the colour pass, takes the values where the
// fields change meaning.
TEST_P(BadRecordConversionTest, EveryFieldValueConvertsWithinTheFields) {
  const std::size_t size = GetParam();
  for (unsigned v = 0; v < 256; ++v) {
    SCOPED_TRACE("file of " + std::to_string(size) + " bytes, value " + std::to_string(v));
    const std::string content = FileContent(v, size);
    const std::string coloured = Convert(content, true);
    ExpectSeparatorFromFields(coloured, content);
    ExpectWellFormedSelections(coloured, content);
    if (HasFatalFailure()) return;
  }
  for (unsigned v : {0u, 1u, 2u, 3u, 9u, 15u, 16u, 71u, 72u, 73u, 127u, 128u, 254u, 255u}) {
    SCOPED_TRACE("plain, file of " + std::to_string(size) + " bytes, value " + std::to_string(v));
    const std::string content = FileContent(v, size);
    ExpectSeparatorFromFields(Convert(content, false), content);
    if (HasFatalFailure()) return;
  }
}

// Cuts inside the text, the code, the colour map and the ANSI map, a whole
// record, and a record with bytes after it.
INSTANTIATE_TEST_SUITE_P(FileSizes, BadRecordConversionTest, ::testing::Values(1, 74, 76, 84, 100, 107, 200),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return "Bytes" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace quill::test
