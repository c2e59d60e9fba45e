#include "driver/Dispatch.h"

#include <algorithm>

#include "driver/ViewCommand.h"
#include "platform/ShownName.h"

namespace quill {

namespace {

bool SameLetters(std::string_view word, std::string_view lowerCase) {
  return word.size() == lowerCase.size() && std::equal(word.begin(), word.end(), lowerCase.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
         });
}

OptionScope ScopeOf(Mode mode) {
  if (mode == Mode::View) return OptionScope::View;
  if (mode == Mode::Conversion) return OptionScope::Conversion;
  return OptionScope::Any;
}

// The first option given that belongs to a mode other than this one.
const std::pair<std::string, OptionScope>* MisplacedOption(Mode mode, const ProgramOptions& options) {
  const OptionScope scope = ScopeOf(mode);
  const auto misplaced = std::find_if(options.Scoped.begin(), options.Scoped.end(), [scope](const auto& option) {
    const bool both = option.second == OptionScope::ConversionOrView &&
                      (scope == OptionScope::Conversion || scope == OptionScope::View);
    return option.second != scope && !both;
  });
  return misplaced == options.Scoped.end() ? nullptr : &*misplaced;
}

Mode ModeOfWord(std::string_view modeWord) {
  if (SameLetters(modeWord, "/s")) return Mode::Setup;
  if (modeWord == "?" || modeWord == "/?") return Mode::Help;
  if (IsViewWord(modeWord)) return Mode::View;
  if (modeWord.empty() || IsPcbWord(modeWord) || SameLetters(modeWord, "strip")) return Mode::Conversion;
  return Mode::BadWord;
}

}  // namespace

bool NamesAMode(std::string_view word) { return !word.empty() && ModeOfWord(word) != Mode::BadWord; }

bool IsPcbWord(std::string_view word) { return SameLetters(word, "pcb"); }

ListPass PassOfWord(std::string_view modeWord) {
  if (IsPcbWord(modeWord)) return ListPass::MarkAndColours;
  if (SameLetters(modeWord, "strip")) return ListPass::Strip;
  return ListPass::Mark;
}

bool IsViewWord(std::string_view word) { return SameLetters(word, "view") || SameLetters(word, "/v"); }

Mode ChooseMode(std::string_view modeWord, const ProgramOptions& options) {
  if (!options.Problem.empty()) return Mode::BadOption;
  // The shell expands a bare ?, so --help gives the help a name it leaves alone.
  if (options.Help) return Mode::Usage;
  if (options.Version) return Mode::Version;
  const Mode mode = ModeOfWord(modeWord);
  if (mode != Mode::BadWord && MisplacedOption(mode, options)) return Mode::BadOption;
  return mode;
}

std::string RefusalLine(std::string_view modeWord, const ProgramOptions& options) {
  if (!options.Problem.empty()) return ShownName(options.Problem) + " (quill --help lists the options)";
  const Mode mode = ModeOfWord(modeWord);
  if (mode == Mode::BadWord) {
    return "unknown word " + ShownName(modeWord) +
           ": no mode and no such area (the modes are pcb, strip, /s, ?, view; quill --help lists them)";
  }
  const auto* misplaced = MisplacedOption(mode, options);
  if (!misplaced) return {};
  if (misplaced->second == OptionScope::ConversionOrView) {
    return misplaced->first + " works only with a conversion or view (quill [pcb] " + misplaced->first + ")";
  }
  if (misplaced->second == OptionScope::View) {
    return misplaced->first + " works only with view (quill view [pcb] " + misplaced->first + " [FILE])";
  }
  return misplaced->first + " works only with a conversion (quill [pcb] " + misplaced->first + ")";
}

}  // namespace quill
