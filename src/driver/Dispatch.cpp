/*
 * Picks the mode from the first word and the options, and words the refusal when nothing may
 * start. ModeOfWord looks at the word alone; ChooseMode lets a problem with the options, the help
 * and the version outrank it, then turns a good mode into BadOption if an option belongs
 * elsewhere. RefusalLine is not told what ChooseMode found but works it out again from the same
 * inputs, so the checks and their order must agree in both.
 */
#include "driver/Dispatch.h"

#include <algorithm>

#include "driver/ViewCommand.h"
#include "platform/ShownName.h"

namespace quill {

namespace {

// Folds only A to Z, and only in the first argument, so the second must already be lower case:
// "/S" matches "/s", but "/s" would not match "/S". The size test comes first because std::equal
// reads as many characters from lowerCase as word has.
bool SameLetters(std::string_view word, std::string_view lowerCase) {
  return word.size() == lowerCase.size() && std::equal(word.begin(), word.end(), lowerCase.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
         });
}

OptionScope ScopeOf(Mode mode) {
  if (mode == Mode::View) return OptionScope::View;
  if (mode == Mode::Conversion) return OptionScope::Conversion;
  if (mode == Mode::Site) return OptionScope::Site;
  // The other modes have no options of their own: as Any they match no narrower scope in Allows,
  // so a conversion's option given with "/s" is refused.
  return OptionScope::Any;
}

// Whether an option of this scope may be given to a mode of that one.
bool Allows(OptionScope option, OptionScope mode) {
  switch (option) {
    case OptionScope::Any:
      return true;
    case OptionScope::ConversionOrView:
      return mode == OptionScope::Conversion || mode == OptionScope::View;
    case OptionScope::ConversionOrSite:
      return mode == OptionScope::Conversion || mode == OptionScope::Site;
    case OptionScope::ConversionViewOrSite:
      return mode == OptionScope::Conversion || mode == OptionScope::View || mode == OptionScope::Site;
    default:
      // What remains are the scopes of a single mode, which must match exactly.
      return option == mode;
  }
}

// The first option given that belongs to a mode other than this one.
const std::pair<std::string, OptionScope>* MisplacedOption(Mode mode, const ProgramOptions& options) {
  const OptionScope scope = ScopeOf(mode);
  const auto misplaced = std::find_if(options.Scoped.begin(), options.Scoped.end(),
                                      [scope](const auto& option) { return !Allows(option.second, scope); });
  // The pointer leads into options.Scoped, so it holds only while the options live unchanged; null
  // means that nothing is misplaced.
  return misplaced == options.Scoped.end() ? nullptr : &*misplaced;
}

Mode ModeOfWord(std::string_view modeWord) {
  if (SameLetters(modeWord, "/s")) return Mode::Setup;
  if (modeWord == "?" || modeWord == "/?") return Mode::Help;
  if (IsViewWord(modeWord)) return Mode::View;
  if (IsSiteWord(modeWord)) return Mode::Site;
  // No mode word means a conversion, which is also what TakeAreaWord relies on when it clears the
  // word.
  if (modeWord.empty() || IsPcbWord(modeWord) || SameLetters(modeWord, "strip")) return Mode::Conversion;
  return Mode::BadWord;
}

}  // namespace

// The empty word is ruled out by hand, since ModeOfWord would call it a conversion.
bool NamesAMode(std::string_view word) { return !word.empty() && ModeOfWord(word) != Mode::BadWord; }

bool IsPcbWord(std::string_view word) { return SameLetters(word, "pcb"); }

ListPass PassOfWord(std::string_view modeWord) {
  if (IsPcbWord(modeWord)) return ListPass::MarkAndColours;
  if (SameLetters(modeWord, "strip")) return ListPass::Strip;
  return ListPass::Mark;
}

bool IsViewWord(std::string_view word) { return SameLetters(word, "view") || SameLetters(word, "/v"); }

bool IsSiteWord(std::string_view word) { return SameLetters(word, "site"); }

Mode ChooseMode(std::string_view modeWord, const ProgramOptions& options) {
  // An option problem wins even over --help, so a line with both is refused.
  if (!options.Problem.empty()) return Mode::BadOption;
  // The shell expands a bare ?, so --help gives the help a name it leaves alone.
  if (options.Help) return Mode::Usage;
  if (options.Version) return Mode::Version;
  const Mode mode = ModeOfWord(modeWord);
  // BadWord has the scope Any, so without the first test a scoped option beside a mistyped word
  // would be blamed instead of the word. RefusalLine looks at BadWord first for the same reason.
  if (mode != Mode::BadWord && MisplacedOption(mode, options)) return Mode::BadOption;
  return mode;
}

std::string RefusalLine(std::string_view modeWord, const ProgramOptions& options) {
  if (!options.Problem.empty()) return ShownName(options.Problem) + " (quill --help lists the options)";
  const Mode mode = ModeOfWord(modeWord);
  if (mode == Mode::BadWord) {
    return "unknown word " + ShownName(modeWord) +
           ": no mode and no such area (the modes are pcb, strip, /s, ?, view, site; quill --help lists them)";
  }
  const auto* misplaced = MisplacedOption(mode, options);
  // Nothing to refuse gives an empty line.
  if (!misplaced) return {};
  const std::string& name = misplaced->first;
  switch (misplaced->second) {
    case OptionScope::ConversionOrView:
      return name + " works only with a conversion or view (quill [pcb] " + name + ")";
    case OptionScope::ConversionOrSite:
      return name + " works only with a conversion or site (quill [pcb] " + name + ")";
    case OptionScope::ConversionViewOrSite:
      return name + " works only with a conversion, view or site (quill [pcb] " + name + ")";
    case OptionScope::View:
      return name + " works only with view (quill view [pcb] " + name + " [FILE])";
    case OptionScope::Site:
      return name + " works only with site (quill site OUT " + name + " [AREA...])";
    default:
      return name + " works only with a conversion (quill [pcb] " + name + ")";
  }
}

}  // namespace quill
