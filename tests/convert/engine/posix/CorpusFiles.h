#pragma once
// Reading the real lists and screens the corpus tests run the rules over,
// and the settings they run with.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/ConfigRecord.h"
#include "convert/engine/BlockSource.h"
#include "convert/engine/RuleRunner.h"
#include "platform/NamedFile.h"
#include "support/FileContent.h"

namespace quill::test {

inline std::string Contents(const std::filesystem::path& path) { return test_support::ReadFile(path); }

inline Lines ReadLinesOf(const std::string& bytes) {
  MemoryBlocks blocks(bytes);
  return test::ReadEveryLine(blocks);
}

inline Lines ReadLines(const std::filesystem::path& path) {
  const NamedFile file{FileDescriptor(::open(path.c_str(), O_RDONLY)), path};
  EXPECT_TRUE(file.Descriptor.IsOpen()) << path;
  return test::ReadEveryLine(file);
}

// A separator of box lines, and a colour for each PCBoard colour.
inline ConfigRecord CorpusSettings() {
  ConfigRecord config{};
  config.SetSeparatorCode("36");
  config.SetSeparatorText(std::string(40, '\xC4'));
  for (int n = 1; n <= ConfigRecord::PcbColours; ++n) config.AnsiMap(n) = static_cast<std::uint8_t>(n % 9);
  return config;
}

}  // namespace quill::test
