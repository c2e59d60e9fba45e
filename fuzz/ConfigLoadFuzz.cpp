// The settings loader fed any file content. Checked on every input: the
// record holds the content's first 107 bytes and zeros after them; both
// strings read within their fields; a save after the load writes exactly
// the 107 bytes of the record, with the derived fields made from the
// colours, and loading that file gives the same record back.

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "config/ConfigFile.h"
#include "config/ConfigRecord.h"
#include "support/FileContent.h"

namespace {

using namespace quill;

// One private directory per process, in memory where the system has it, so
// that the save's syncs cost nothing.
const std::filesystem::path& WorkDirectory() {
  static const std::filesystem::path directory = [] {
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "quill-config-fuzz-XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    std::atexit([] { std::filesystem::remove_all(WorkDirectory()); });
    return std::filesystem::path(pattern);
  }();
  return directory;
}

std::array<std::uint8_t, ConfigRecordSize> BytesOf(const ConfigRecord& record) {
  std::array<std::uint8_t, ConfigRecordSize> bytes{};
  std::memcpy(bytes.data(), &record, bytes.size());
  return bytes;
}

// The colour table: screen colour, ANSI colour index, SGR parameter.
struct Row {
  std::uint8_t Screen, Ansi;
  const char* Code;
};
constexpr Row Table[] = {{2, 2, "32"}, {3, 6, "36"},  {4, 1, "31"}, {5, 5, "35"},
                         {9, 4, "34"}, {14, 3, "33"}, {15, 7, "37"}};
const Row* Find(std::uint8_t screen) {
  for (const Row& row : Table) {
    if (row.Screen == screen) return &row;
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = WorkDirectory() / "quill.cfg";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good());
  }

  Result<ConfigRecord> load = LoadConfig(file);
  FUZZ_CHECK(load.Ok());
  ConfigRecord& record = load.Value();
  const auto loaded = BytesOf(record);
  for (std::size_t i = 0; i < ConfigRecordSize; ++i) FUZZ_CHECK(loaded[i] == (i < size ? data[i] : 0));
  FUZZ_CHECK(record.SeparatorText().size() <= ConfigRecord::SeparatorTextCapacity);
  FUZZ_CHECK(record.SeparatorCode().size() <= ConfigRecord::SeparatorCodeCapacity);
  FUZZ_CHECK(record.SeparatorText().data() == record.SeparatorTextChars.data());
  FUZZ_CHECK(record.SeparatorCode().data() == record.SeparatorCodeChars.data());

  const ConfigRecord before = record;
  FUZZ_CHECK(SaveConfig(record, file, false).Ok());
  const std::string saved = test_support::ReadFile(file);
  FUZZ_CHECK(saved.size() == ConfigRecordSize);
  const auto after = BytesOf(record);
  FUZZ_CHECK(std::memcmp(saved.data(), after.data(), ConfigRecordSize) == 0);

  // Only the derived fields may have changed, and only as the colours say.
  for (int k = 1; k <= ConfigRecord::PcbColours; ++k) {
    FUZZ_CHECK(record.ColourMap(k) == before.ColourMap(k));
    const Row* row = Find(before.ColourMap(k));
    FUZZ_CHECK(record.AnsiMap(k) == (row != nullptr ? row->Ansi : before.AnsiMap(k)));
  }
  FUZZ_CHECK(record.SeparatorAttr == before.SeparatorAttr);
  FUZZ_CHECK(record.SeparatorTextLength == before.SeparatorTextLength);
  FUZZ_CHECK(record.SeparatorTextChars == before.SeparatorTextChars);
  if (const Row* row = Find(before.SeparatorAttr)) {
    FUZZ_CHECK(record.SeparatorCode() == row->Code);
  } else {
    FUZZ_CHECK(record.SeparatorCodeLength == before.SeparatorCodeLength);
    FUZZ_CHECK(record.SeparatorCodeChars == before.SeparatorCodeChars);
  }

  const Result<ConfigRecord> reloaded = LoadConfig(file);
  FUZZ_CHECK(reloaded.Ok() && BytesOf(reloaded.Value()) == after);
  return 0;
}
