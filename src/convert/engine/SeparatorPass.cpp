#include "convert/engine/SeparatorPass.h"

#include <algorithm>

#include "convert/engine/ColourPass.h"

namespace quill {
namespace {

constexpr char TextLineMark = '\x08';
constexpr char ContinuationMark = '+';
constexpr char EntryMark = '\xFF';
constexpr std::string_view TextLineMarkBytes = "\x08";
constexpr std::string_view EntryMarkBytes = "\xFF";
constexpr std::string_view ContinuationMarkBytes = "+\xFF";
constexpr char BoxCorner = '\xDA';  // "┌": a heading box that closes the entries above it
constexpr std::size_t EntryHeadKept = 18;
constexpr std::string_view UsualIndentation = "                                  ";
static_assert(UsualIndentation.size() == IndentationWidth);

// Character k (from 1) is byte; false when the line is shorter than k.
bool CharIs(std::string_view line, std::size_t k, char byte) { return line.size() >= k && line[k - 1] == byte; }

bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

// What the continuation mark replaces: the description column's
// indentation, the first 34 characters when they are all blanks; on a line
// laid out otherwise (tabs, a "|" column, no indentation) only the blanks
// before its text, so no text is lost.
std::size_t Indentation(std::string_view line) {
  const std::string_view lead = line.substr(0, IndentationWidth);
  if (lead == UsualIndentation) return IndentationWidth;  // the common layout, at the speed of a compare
  return static_cast<std::size_t>(std::find_if_not(lead.begin(), lead.end(), IsBlank) - lead.begin());
}

bool IsOldSeparator(std::string_view line, bool nextOpensEntry, const SeparatorRules& rules) {
  return nextOpensEntry && IsSeparatorShaped(line, rules.Code);
}

}  // namespace

SeparatorRules MakeSeparatorRules(const ConfigRecord& config, EntryLayout layout, bool colours) {
  SeparatorRules rules{layout, MakeSeparatorLine(config), MakeSeparatorCode(config), {}};
  rules.Written = colours ? ColourLineRule(rules.Line, MakeColourSelections(config)) : rules.Line;
  return rules;
}

bool IsHeadLine(std::string_view line, const SeparatorRules& rules) {
  return IsEntryHead(line, rules.Layout) && line != rules.Line && line != rules.Written;
}

bool OpensEntry(std::string_view line, const SeparatorRules& rules) {
  return !line.empty() && line.front() != TextLineMark && line.front() != BoxCorner &&
         line.front() != ContinuationMark && IsHeadLine(line, rules);
}

void SeparatorLineRule(std::string_view currentLine, bool nextOpensEntry, SeparatorState& state,
                       SeparatorLines& produced, const SeparatorRules& rules) {
  produced = SeparatorLines{};
  // Before the entry-head test: a line of that shape right above an entry
  // is the separator of an earlier run, whatever else it looks like.
  if (IsOldSeparator(currentLine, nextOpensEntry, rules)) {
    produced.Kind = LineKind::OldSeparator;
    return;
  }
  const bool head = IsHeadLine(currentLine, rules);
  if (head) state.InEntry = true;
  // After the entry start on purpose: a head that begins with either byte opens nothing.
  if (CharIs(currentLine, 1, BoxCorner) || CharIs(currentLine, 1, TextLineMark)) state.InEntry = false;

  // Marked lines keep their bytes; no mark drops a byte of the line but
  // the indentation the continuation mark stands for.
  produced.WritesOutput = true;
  produced.Head = currentLine;
  if (!state.InEntry) {
    produced.Kind = LineKind::Text;
    if (!CharIs(currentLine, 1, TextLineMark)) {
      produced.Head = {};
      produced.Mark = TextLineMarkBytes;
      produced.Tail = currentLine;
    }
    return;
  }
  if (head) {
    produced.Kind = LineKind::EntryHead;
    produced.WritesSeparator = !CharIs(currentLine, 1, ContinuationMark);
    if (produced.WritesSeparator && rules.Layout == EntryLayout::Counter && CharIs(currentLine, 17, ']') &&
        CharIs(currentLine, 19, ' ')) {
      produced.Head = currentLine.substr(0, EntryHeadKept);
      produced.Mark = EntryMarkBytes;
      produced.Tail = currentLine.substr(EntryHeadKept);
    }
    return;
  }
  produced.Kind = LineKind::Continuation;
  if (!CharIs(currentLine, 1, ContinuationMark)) {
    produced.Head = {};
    produced.Mark = ContinuationMarkBytes;
    produced.Tail = currentLine.substr(Indentation(currentLine));
  }
}

void StripLineRule(std::string_view currentLine, bool nextOpensEntry, SeparatorLines& produced,
                   const SeparatorRules& rules) {
  produced = SeparatorLines{};
  if (IsOldSeparator(currentLine, nextOpensEntry, rules)) {
    produced.Kind = LineKind::OldSeparator;
    return;
  }
  produced.WritesOutput = true;
  produced.Kind = LineKind::Unmarked;
  produced.Head = currentLine;
  if (CharIs(currentLine, 1, TextLineMark)) {
    produced.Kind = LineKind::Text;
    produced.Head = currentLine.substr(1);
  } else if (currentLine.starts_with(ContinuationMarkBytes)) {
    produced.Kind = LineKind::Continuation;
    produced.Head = {};
    if (currentLine.size() > ContinuationMarkBytes.size()) produced.Mark = UsualIndentation;
    produced.Tail = currentLine.substr(ContinuationMarkBytes.size());
  } else if (CharIs(currentLine, 17, ']') && CharIs(currentLine, 19, EntryMark)) {
    produced.Kind = LineKind::EntryHead;
    produced.Head = currentLine.substr(0, EntryHeadKept);
    produced.Tail = currentLine.substr(EntryHeadKept + 1);
  }
}

}  // namespace quill
