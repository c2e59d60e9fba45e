#include "convert/SeparatorPass.h"

#include <algorithm>

namespace quill {
namespace {

constexpr char TextLineMark = '\x08';
constexpr char ContinuationMark = '+';
constexpr std::string_view TextLineMarkBytes = "\x08";
constexpr std::string_view EntryMarkBytes = "\xFF";
constexpr std::string_view ContinuationMarkBytes = "+\xFF";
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

}  // namespace

std::string MakeSeparatorLine(const ConfigRecord& config) {
  std::string line = "\x1B[";
  // The code is two bytes of the same record: the same care applies.
  AppendWhole(line, config.SeparatorCode());
  line += ";1m";
  AppendWhole(line, config.SeparatorText());
  return line;
}

void SeparatorLineRule(std::string_view CurrentLine, SeparatorState& state, SeparatorLines& produced) {
  const bool secondIsBracket = CharIs(CurrentLine, 2, '[');

  if (IsEntryHead(CurrentLine)) state.InEntry = true;
  // After the entry start on purpose: a head that begins with either byte opens nothing.
  if (CharIs(CurrentLine, 1, BoxCorner) || CharIs(CurrentLine, 1, TextLineMark)) state.InEntry = false;

  // The marks, each starting again from CurrentLine, so the last that
  // applies decides: the text-line and continuation marks exclude each
  // other and both win over the entry mark.
  produced.Head = CurrentLine;
  produced.Mark = {};
  produced.Tail = {};
  if (CharIs(CurrentLine, 17, ']') && CharIs(CurrentLine, 19, ' ')) {
    produced.Head = CurrentLine.substr(0, EntryHeadKept);
    produced.Mark = EntryMarkBytes;
    produced.Tail = CurrentLine.substr(EntryHeadKept, MarkedTextLength);
  }
  if (!state.InEntry && !CharIs(CurrentLine, 1, TextLineMark) && !secondIsBracket) {
    produced.Head = {};
    produced.Mark = TextLineMarkBytes;
    produced.Tail = CurrentLine;
  }
  if (state.InEntry && !secondIsBracket && !IsEntryHead(CurrentLine) && !CharIs(CurrentLine, 1, ContinuationMark)) {
    produced.Head = {};
    produced.Mark = ContinuationMarkBytes;
    produced.Tail = CurrentLine.size() > ContinuationDropped ? CurrentLine.substr(ContinuationDropped, MarkedTextLength)
                                                             : std::string_view();
  }
  // The output line is never empty, so its first byte is that of Head or,
  // when Head is empty, of Mark.
  const char first = !produced.Head.empty() ? produced.Head.front() : produced.Mark.empty() ? '\0' : produced.Mark.front();
  const bool marked = first == TextLineMark || first == ContinuationMark;
  const bool previousQualifies = !CharIs(state.PreviousLine, 2, '[') && !CharIs(state.PreviousLine, 1, TextLineMark);
  produced.WritesSeparator = !marked && previousQualifies;
  state.PreviousLine.assign(CurrentLine);
  produced.WritesOutput = !secondIsBracket;
}

SeparatorOutput SeparatorLineRule(std::string_view CurrentLine, SeparatorState& state, std::string_view separatorLine) {
  SeparatorLines lines;
  SeparatorLineRule(CurrentLine, state, lines);
  SeparatorOutput produced;
  if (lines.WritesSeparator) produced.SeparatorLine = std::string(separatorLine);
  if (lines.WritesOutput) {
    std::string OutputLine(lines.Head);
    OutputLine += lines.Mark;
    OutputLine += lines.Tail;
    produced.OutputLine = std::move(OutputLine);
  }
  return produced;
}

}  // namespace quill
