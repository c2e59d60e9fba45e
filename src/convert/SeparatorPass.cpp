#include "convert/SeparatorPass.h"

#include <algorithm>

namespace quill {
namespace {

constexpr char TextLineMark = '\x08';
constexpr char EntryMark = '\xFF';
constexpr char ContinuationMark = '+';
constexpr char BoxCorner = '\xDA';  // "┌": a heading box that closes the entries above it
constexpr std::size_t MarkedTextLength = 80;
constexpr std::size_t EntryHeadKept = 18;
constexpr std::size_t ContinuationDropped = 34;

// Character k (from 1) is byte; false when the line is shorter than k.
bool CharIs(std::string_view line, std::size_t k, char byte) { return line.size() >= k && line[k - 1] == byte; }

bool IsEntryHead(std::string_view line) { return CharIs(line, 14, '[') && CharIs(line, 17, ']'); }

// Bytes that would end a line or the whole list once written.
bool BreaksList(char byte) { return byte == '\x0D' || byte == '\x0A' || byte == '\x1A'; }

void AppendWhole(std::string& to, std::string_view text) {
  std::copy_if(text.begin(), text.end(), std::back_inserter(to), [](char byte) { return !BreaksList(byte); });
}

std::string EntryMarked(std::string_view line) {
  std::string marked(line.substr(0, EntryHeadKept));
  marked += EntryMark;
  marked += line.substr(EntryHeadKept, MarkedTextLength);
  return marked;
}

std::string ContinuationMarked(std::string_view line) {
  std::string marked{ContinuationMark, EntryMark};
  if (line.size() > ContinuationDropped) marked += line.substr(ContinuationDropped, MarkedTextLength);
  return marked;
}

}  // namespace

std::string MakeSeparatorLine(const ConfigRecord& config) {
  std::string line = "\x1B[";
  // The code is two bytes of the same record: the same care applies.
  AppendWhole(line, config.SeparatorCode());
  line += ";1m";
  AppendWhole(line, config.SeparatorText());
  return line;
}

SeparatorOutput SeparatorLineRule(std::string_view CurrentLine, SeparatorState& state, std::string_view separatorLine) {
  SeparatorOutput produced;
  std::string OutputLine(CurrentLine);
  const bool secondIsBracket = CharIs(CurrentLine, 2, '[');

  if (IsEntryHead(CurrentLine)) state.InEntry = true;
  // After the entry start on purpose: a head that begins with either byte opens nothing.
  if (CharIs(CurrentLine, 1, BoxCorner) || CharIs(CurrentLine, 1, TextLineMark)) state.InEntry = false;
  if (CharIs(CurrentLine, 17, ']') && CharIs(CurrentLine, 19, ' ')) OutputLine = EntryMarked(CurrentLine);
  if (!state.InEntry && !CharIs(CurrentLine, 1, TextLineMark) && !secondIsBracket) {
    OutputLine.assign(1, TextLineMark);
    OutputLine += CurrentLine;
  }
  if (state.InEntry && !secondIsBracket && !IsEntryHead(CurrentLine) && !CharIs(CurrentLine, 1, ContinuationMark)) {
    OutputLine = ContinuationMarked(CurrentLine);
  }
  const bool marked = CharIs(OutputLine, 1, TextLineMark) || CharIs(OutputLine, 1, ContinuationMark);
  const bool previousQualifies = !CharIs(state.PreviousLine, 2, '[') && !CharIs(state.PreviousLine, 1, TextLineMark);
  if (!marked && previousQualifies) produced.SeparatorLine = std::string(separatorLine);
  state.PreviousLine.assign(CurrentLine);
  if (!secondIsBracket) produced.OutputLine = std::move(OutputLine);
  return produced;
}

}  // namespace quill
