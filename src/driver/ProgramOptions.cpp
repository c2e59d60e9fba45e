#include "driver/ProgramOptions.h"

#include <array>
#include <optional>

namespace quill {

namespace {

enum class Value { None, Required };

// A switch sets its flag; an option with a value reads it and says what is
// wrong with it, if anything.
using ValueReader = std::string (*)(ProgramOptions& options, const std::string& value);

struct OptionRow {
  std::string_view Long;
  std::string_view Short;  // empty: none
  OptionScope Scope;
  bool ProgramOptions::*Flag = nullptr;
  ValueReader ReadValue = nullptr;
  Value Takes() const { return ReadValue ? Value::Required : Value::None; }
};

constexpr auto OptionTable = std::to_array<OptionRow>({
    {"--quiet", "-q", OptionScope::Any, &ProgramOptions::Quiet},
    {"--help", "-h", OptionScope::Any, &ProgramOptions::Help},
    {"--version", "", OptionScope::Any, &ProgramOptions::Version},
    {"--preview", "", OptionScope::View, &ProgramOptions::Preview},
    {"--html", "", OptionScope::View, &ProgramOptions::Html},
    {"--png", "", OptionScope::View, nullptr,
     [](ProgramOptions& options, const std::string& value) {
       if (value.empty()) return std::string("option --png needs a file name (--png=OUT.png)");
       options.PngFile = value;
       return std::string();
     }},
});

const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : OptionTable) {
    if (name == row.Long || (!row.Short.empty() && name == row.Short)) return &row;
  }
  return nullptr;
}

// An unknown option as it was written: a short one's value is part of
// its word.
std::string Written(const OptionWord& option) {
  if (!option.Value) return option.Name;
  return option.Name + (option.Name.starts_with("--") ? "=" : "") + *option.Value;
}

std::string Problem(const OptionWord& option) {
  const OptionRow* row = FindOption(option.Name);
  if (!row) return "unknown option " + Written(option);
  if (row->Takes() == Value::None && option.Value) return "option " + option.Name + " takes no value";
  if (row->Takes() == Value::Required && !option.Value) return "option " + option.Name + " needs a value";
  return {};
}

}  // namespace

ProgramOptions ReadOptions(const std::vector<OptionWord>& options) {
  ProgramOptions read;
  for (const OptionWord& option : options) {
    std::string problem = Problem(option);
    if (problem.empty()) {
      const OptionRow& row = *FindOption(option.Name);
      if (row.Flag) read.*row.Flag = true;
      if (row.ReadValue) problem = row.ReadValue(read, *option.Value);
      if (row.Scope != OptionScope::Any) read.Scoped.emplace_back(option.Name, row.Scope);
    }
    if (!problem.empty() && read.Problem.empty()) read.Problem = std::move(problem);
  }
  return read;
}

bool TakesNextWord(std::string_view option) {
  const OptionRow* row = FindOption(option);
  return row && row->Takes() == Value::Required && option == row->Short;
}

ReadCommand ReadArguments(const std::vector<std::string>& arguments) {
  ReadCommand command{ParseCommandLine(arguments, TakesNextWord), {}};
  command.Options = ReadOptions(command.Line.Options);
  return command;
}

}  // namespace quill
