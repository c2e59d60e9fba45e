// The command line read by the option table, fed any arguments. Checked on
// every input:
// - every word kept is whole and trimmed (no blank or control byte at
//   either end), and there are words after the mode word only when there is
//   one;
// - the line written back in a plain form (each option as one word, then
//   "--", the mode word and the words, if any) reads the same again: the same
//   options, mode word, words, and the same settings and problem;
// - a line without a problem has its settings within their ranges, and a
//   problem names an option.
//
// Input: the arguments, separated by NUL bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "driver/ProgramOptions.h"

namespace {

using quill::OptionWord;
using quill::ProgramOptions;
using quill::ReadCommand;

bool Trimmed(const std::string& word) {
  const auto blank = [](char byte) { return static_cast<unsigned char>(byte) <= 0x20; };
  return !word.empty() && !blank(word.front()) && !blank(word.back());
}

std::string Written(const OptionWord& option) {
  if (!option.Value) return option.Name;
  return option.Name + (option.Name.starts_with("--") ? "=" : "") + *option.Value;
}

bool SameSettings(const ProgramOptions& a, const ProgramOptions& b) {
  return a.Quiet == b.Quiet && a.Help == b.Help && a.Version == b.Version && a.Preview == b.Preview &&
         a.Html == b.Html && a.PngFile == b.PngFile && a.Verbose == b.Verbose && a.Backup == b.Backup &&
         a.Stdout == b.Stdout && a.Entries == b.Entries && a.AreasFile == b.AreasFile && a.Jobs == b.Jobs &&
         a.WaitSeconds == b.WaitSeconds && a.Problem == b.Problem && a.Scoped == b.Scoped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments(1);
  for (std::size_t at = 0; at < size; ++at) {
    if (data[at] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back() += static_cast<char>(data[at]);
    }
  }
  const ReadCommand read = quill::ReadArguments(arguments);

  for (const std::string& word : read.Line.Words) FUZZ_CHECK(Trimmed(word));
  if (read.Line.ModeWord.empty()) {
    FUZZ_CHECK(read.Line.Words.empty());
  } else {
    FUZZ_CHECK(Trimmed(read.Line.ModeWord));
  }
  for (const OptionWord& option : read.Line.Options) FUZZ_CHECK(option.Name.starts_with('-'));

  std::vector<std::string> plain;
  for (const OptionWord& option : read.Line.Options) plain.push_back(Written(option));
  // A last option still waiting for its value ("-j" at the end) would take
  // the "--" for it: the plain form cannot write that line after a mode word.
  const bool waiting = !read.Line.Options.empty() && !read.Line.Options.back().Value &&
                       quill::TakesNextWord(read.Line.Options.back().Name);
  if (!read.Line.ModeWord.empty() && !waiting) {
    plain.emplace_back("--");
    plain.push_back(read.Line.ModeWord);
    plain.insert(plain.end(), read.Line.Words.begin(), read.Line.Words.end());
  }
  const ReadCommand again = quill::ReadArguments(plain);
  FUZZ_CHECK(again.Line.Options == read.Line.Options);
  FUZZ_CHECK(SameSettings(again.Options, read.Options));
  if (!read.Line.ModeWord.empty() && !waiting) {
    FUZZ_CHECK(again.Line.ModeWord == read.Line.ModeWord);
    FUZZ_CHECK(again.Line.Words == read.Line.Words);
  }

  const ProgramOptions& options = read.Options;
  if (options.Problem.empty()) {
    FUZZ_CHECK(options.Jobs >= 0 && options.Jobs <= 1024);
    FUZZ_CHECK(options.WaitSeconds >= 0 && options.WaitSeconds <= 86'400);
    FUZZ_CHECK(!options.PngFile || !options.PngFile->empty());
    FUZZ_CHECK(!options.AreasFile || !options.AreasFile->empty());
    FUZZ_CHECK(options.Scoped.size() <= read.Line.Options.size());
  } else {
    FUZZ_CHECK(options.Problem.starts_with("unknown option ") || options.Problem.starts_with("option "));
  }
  return 0;
}
