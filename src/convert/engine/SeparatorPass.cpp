#include "convert/engine/SeparatorPass.h"

#include <algorithm>
#include <cstring>

#include "convert/engine/ColourPass.h"

namespace quill {
namespace {

bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

}  // namespace

// What the continuation mark replaces: the description column's
// indentation, the first 34 characters when they are all blanks; on a line
// laid out otherwise (tabs, a "|" column, no indentation) only the blanks
// before its text, so no text is lost.
std::size_t Indentation(std::string_view line) {
  // The common layout, at the speed of a compare of known size.
  if (line.size() >= IndentationWidth &&
      std::memcmp(line.data(), marks::UsualIndentation.data(), IndentationWidth) == 0)
    return IndentationWidth;
  const std::string_view lead = line.substr(0, IndentationWidth);
  return static_cast<std::size_t>(std::find_if_not(lead.begin(), lead.end(), IsBlank) - lead.begin());
}

SeparatorRules MakeSeparatorRules(const ConfigRecord& config, EntryLayout layout, bool colours) {
  SeparatorRules rules{layout, MakeSeparatorLine(config), MakeSeparatorCode(config), {}};
  rules.Written = colours ? ColourLineRule(rules.Line, MakeColourSelections(config)) : rules.Line;
  return rules;
}

bool OpensEntry(std::string_view line, const SeparatorRules& rules) {
  return !line.empty() && line.front() != marks::TextLine && line.front() != marks::BoxCorner &&
         line.front() != marks::Continuation && IsHeadLine(line, rules);
}

LineAction StripLineAction(std::string_view currentLine, bool nextOpensEntry, const SeparatorRules& rules) {
  if (IsOldSeparator(currentLine, nextOpensEntry, rules)) return {LineKind::OldSeparator, LineOutput::None, false};
  if (CharIs(currentLine, 1, marks::TextLine)) return {LineKind::Text, LineOutput::WithoutFirstByte, false};
  if (currentLine.starts_with(marks::ContinuationBytes)) {
    return {LineKind::Continuation, LineOutput::WithIndentation, false};
  }
  if (CharIs(currentLine, 17, ']') && CharIs(currentLine, 19, marks::Entry)) {
    return {LineKind::EntryHead, LineOutput::WithoutEntryMark, false};
  }
  return {LineKind::Unmarked, LineOutput::AsItIs, false};
}

namespace {

void Fill(const LineAction& action, std::string_view currentLine, SeparatorLines& produced) {
  const LineParts parts = PartsOf(action.Output, currentLine);
  produced =
      SeparatorLines{action.Kind, action.WritesSeparator, action.Output != LineOutput::None, parts.Head, parts.Mark,
                     parts.Tail};
}

}  // namespace

void SeparatorLineRule(std::string_view currentLine, bool nextOpensEntry, SeparatorState& state,
                       SeparatorLines& produced, const SeparatorRules& rules) {
  Fill(SeparatorLineAction(currentLine, nextOpensEntry, state, rules), currentLine, produced);
}

void StripLineRule(std::string_view currentLine, bool nextOpensEntry, SeparatorLines& produced,
                   const SeparatorRules& rules) {
  Fill(StripLineAction(currentLine, nextOpensEntry, rules), currentLine, produced);
}

}  // namespace quill
