/*
 * One table of options answers each question about them: which names exist, whether a value
 * belongs to them, where the result is stored and what --help shows. ReadArguments hands
 * TakesNextWord to the parser, so the table already has a say in how words are split, then passes
 * the parsed options to ReadOptions. That checks each one with Problem before its row writes into
 * ProgramOptions. Errors are not thrown: the first message stays in ProgramOptions::Problem and
 * reading goes on.
 */
#include "driver/ProgramOptions.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace quill {

namespace {

enum class Value { None, Required };

// A number of decimal digits alone, from least to most.
std::optional<int> WholeNumber(std::string_view text, int least, int most) {
  // Six digits at most keep the sum below 1,000,000, so it cannot overflow an int. Signs and
  // blanks are refused, and leading zeros count: 0000001 fails even where 1 is allowed.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  int value = 0;
  for (const char digit : text) value = value * 10 + (digit - '0');
  if (value < least || value > most) return std::nullopt;
  return value;
}

// The words --entries takes.
std::optional<LayoutChoice> LayoutChoiceNamed(std::string_view name) {
  constexpr std::pair<std::string_view, LayoutChoice> Words[] = {{"auto", LayoutChoice::Auto},
                                                                 {"counter", LayoutChoice::Counter},
                                                                 {"name", LayoutChoice::Name},
                                                                 {"column1", LayoutChoice::Column1}};
  for (const auto& [word, choice] : Words) {
    if (name == word) return choice;
  }
  return std::nullopt;
}

// A switch sets its flag; an option with a value reads it and says what is
// wrong with it, if anything.
using ValueReader = std::string (*)(ProgramOptions& options, const std::string& value);

struct OptionRow {
  std::string_view Long;
  std::string_view Short;  // empty: none
  OptionScope Scope;
  std::string_view ValueName;  // what the value stands for, in --help; empty for a switch
  std::string_view Help;       // one line of --help
  // A member pointer, so the constant table can name a field before there is a ProgramOptions
  // object. Each row sets either this or ReadValue, and the other stays null.
  bool ProgramOptions::*Flag = nullptr;
  ValueReader ReadValue = nullptr;
  // Derived from the reader, so a row cannot ask for a value that nothing would read.
  Value Takes() const { return ReadValue ? Value::Required : Value::None; }
};

// The order here is the order of OptionHelpList. The table lives as long as the program, which
// lets FindOption hand out pointers into it.
constexpr auto OptionTable = std::to_array<OptionRow>({
    {"--quiet", "-q", OptionScope::Any, "", "draw nothing (the nightly job): only failures and warnings",
     &ProgramOptions::Quiet},
    {"--help", "-h", OptionScope::Any, "", "this help", &ProgramOptions::Help},
    {"--version", "", OptionScope::Any, "", "the version", &ProgramOptions::Version},
    {"--preview", "", OptionScope::View, "", "what a conversion would make of the list", &ProgramOptions::Preview},
    {"--html", "", OptionScope::View, "", "one HTML page on standard output instead", &ProgramOptions::Html},
    {"--verbose", "-v", OptionScope::Conversion, "", "a line per area on standard output", &ProgramOptions::Verbose},
    {"--backup", "", OptionScope::Conversion, "", "keep the old list as NAME.BAK beside it", &ProgramOptions::Backup},
    {"--stdout", "", OptionScope::Conversion, "", "the converted list on standard output; no file touched",
     &ProgramOptions::Stdout},
    {"--entries", "", OptionScope::ConversionViewOrSite, "counter|name",
     "which lines are entry heads (default counter)", nullptr,
     [](ProgramOptions& options, const std::string& value) {
       const std::optional<LayoutChoice> choice = LayoutChoiceNamed(value);
       if (!choice) return "option --entries takes auto, counter, name or column1, not " + value;
       options.Entries = *choice;
       return std::string();
     }},
    {"--areas", "", OptionScope::ConversionOrSite, "FILE", "more areas, one a line of FILE (- for standard input)",
     nullptr,
     [](ProgramOptions& options, const std::string& value) {
       // A value that is present but empty gets past Problem, which looks only at whether there is
       // one, so it is refused here.
       if (value.empty()) return std::string("option --areas needs a file name (--areas=FILE, or - for stdin)");
       options.AreasFile = value;
       return std::string();
     }},
    {"--jobs", "-j", OptionScope::ConversionOrSite, "N",
     "without a terminal or for site, N areas at once (default: the cores)", nullptr,
     [](ProgramOptions& options, const std::string& value) {
       const std::optional<int> jobs = WholeNumber(value, 1, 1024);
       if (!jobs) return "option --jobs takes a number from 1 to 1024, not " + value;
       options.Jobs = *jobs;
       return std::string();
     }},
    {"--wait", "", OptionScope::Conversion, "SECONDS", "the longest wait for another run (default 600)", nullptr,
     [](ProgramOptions& options, const std::string& value) {
       const std::optional<int> seconds = WholeNumber(value, 0, 86'400);
       if (!seconds) return "option --wait takes seconds from 0 to 86400, not " + value;
       options.WaitSeconds = *seconds;
       return std::string();
     }},
    {"--title", "", OptionScope::Site, "TEXT", "the board's title on the site's pages (default \"File areas\")",
     nullptr,
     [](ProgramOptions& options, const std::string& value) {
       if (value.empty()) return std::string("option --title needs the board's title (--title=TEXT)");
       options.Title = value;
       return std::string();
     }},
    {"--png", "", OptionScope::View, "OUT.png", "a PNG picture in the VGA font instead", nullptr,
     [](ProgramOptions& options, const std::string& value) {
       if (value.empty()) return std::string("option --png needs a file name (--png=OUT.png)");
       options.PngFile = value;
       return std::string();
     }},
});

const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : OptionTable) {
    // Without the check for an empty Short, an empty name would match --version, the first row
    // that has no short form.
    if (name == row.Long || (!row.Short.empty() && name == row.Short)) return &row;
  }
  return nullptr;
}

// An unknown option as it was written: a short one's value is part of
// its word.
std::string Written(const OptionWord& option) {
  if (!option.Value) return option.Name;
  // --foo with value 3 gives --foo=3, -x with value 3 gives -x3.
  return option.Name + (option.Name.starts_with("--") ? "=" : "") + *option.Value;
}

// An empty result is a promise to ReadOptions: the row exists, and a value is there exactly when
// the row has a reader.
std::string Problem(const OptionWord& option) {
  const OptionRow* row = FindOption(option.Name);
  if (!row) return "unknown option " + Written(option);
  if (row->Takes() == Value::None && option.Value) return "option " + option.Name + " takes no value";
  if (row->Takes() == Value::Required && !option.Value) return "option " + option.Name + " needs a value";
  return {};
}

}  // namespace

// Options apply in order, so a repeated one ends with its last good value: -j 2 then -j 8 leaves
// 8, and a bad third -j does not change that.
ProgramOptions ReadOptions(const std::vector<OptionWord>& options) {
  ProgramOptions read;
  for (const OptionWord& option : options) {
    std::string problem = Problem(option);
    if (problem.empty()) {
      const OptionRow& row = *FindOption(option.Name);
      if (row.Flag) read.*row.Flag = true;
      // Problem has already refused a missing value, so the dereference has something to read.
      if (row.ReadValue) problem = row.ReadValue(read, *option.Value);
      // Recorded as typed, -v or --verbose, and even when the reader refused the value.
      if (row.Scope != OptionScope::Any) read.Scoped.emplace_back(option.Name, row.Scope);
    }
    if (!problem.empty() && read.Problem.empty()) read.Problem = std::move(problem);
  }
  return read;
}

// -j 4 takes the 4, while --jobs 4 does not: comparing with Short leaves the long form needing its
// value in the same word.
bool TakesNextWord(std::string_view option) {
  const OptionRow* row = FindOption(option);
  return row && row->Takes() == Value::Required && option == row->Short;
}

std::vector<OptionHelp> OptionHelpList() {
  std::vector<OptionHelp> list;
  for (const OptionRow& row : OptionTable) list.push_back({row.Long, row.Short, row.ValueName, row.Scope, row.Help});
  return list;
}

ReadCommand ReadArguments(const std::vector<std::string>& arguments) {
  ReadCommand command{ParseCommandLine(arguments, TakesNextWord), {}};
  command.Options = ReadOptions(command.Line.Options);
  return command;
}

}  // namespace quill
