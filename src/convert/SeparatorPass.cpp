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
constexpr std::size_t EntryHeadKept = 18;
constexpr std::size_t PreviousStartLength = 2;

// Character k (from 1) is byte; false when the line is shorter than k.
bool CharIs(std::string_view line, std::size_t k, char byte) { return line.size() >= k && line[k - 1] == byte; }

bool IsEntryHead(std::string_view line) { return CharIs(line, 14, '[') && CharIs(line, 17, ']'); }

bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

// What the continuation mark replaces: the description column's
// indentation, the first 34 characters when they are all blanks; on a line
// laid out otherwise (tabs, a "|" column, no indentation) only the blanks
// before its text, so no text is lost.
std::size_t Indentation(std::string_view line) {
  static constexpr std::string_view UsualIndentation = "                                  ";
  static_assert(UsualIndentation.size() == IndentationWidth);
  const std::string_view lead = line.substr(0, IndentationWidth);
  if (lead == UsualIndentation) return IndentationWidth;  // the common layout, at the speed of a compare
  return static_cast<std::size_t>(std::find_if_not(lead.begin(), lead.end(), IsBlank) - lead.begin());
}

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

void SeparatorLineRule(std::string_view currentLine, SeparatorState& state, SeparatorLines& produced) {
  const bool secondIsBracket = CharIs(currentLine, 2, '[');

  if (IsEntryHead(currentLine)) state.InEntry = true;
  // After the entry start on purpose: a head that begins with either byte opens nothing.
  if (CharIs(currentLine, 1, BoxCorner) || CharIs(currentLine, 1, TextLineMark)) state.InEntry = false;

  // The marks, each starting again from currentLine, so the last that
  // applies decides: the text-line and continuation marks exclude each
  // other and both win over the entry mark.
  produced.Head = currentLine;
  produced.Mark = {};
  produced.Tail = {};
  produced.RestFollows = true;
  if (CharIs(currentLine, 17, ']') && CharIs(currentLine, 19, ' ')) {
    produced.Head = currentLine.substr(0, EntryHeadKept);
    produced.Mark = EntryMarkBytes;
    produced.Tail = currentLine.substr(EntryHeadKept, MarkedTextLength);
    produced.RestFollows = false;
  }
  if (!state.InEntry && !CharIs(currentLine, 1, TextLineMark) && !secondIsBracket) {
    produced.Head = {};
    produced.Mark = TextLineMarkBytes;
    produced.Tail = currentLine;
    produced.RestFollows = true;
  }
  if (state.InEntry && !secondIsBracket && !IsEntryHead(currentLine) && !CharIs(currentLine, 1, ContinuationMark)) {
    produced.Head = {};
    produced.Mark = ContinuationMarkBytes;
    produced.Tail = currentLine.substr(Indentation(currentLine), MarkedTextLength);
    produced.RestFollows = false;
  }
  // The output line is never empty, so its first byte is that of Head or,
  // when Head is empty, of Mark.
  const char first = !produced.Head.empty()  ? produced.Head.front()
                     : produced.Mark.empty() ? '\0'
                                             : produced.Mark.front();
  const bool marked = first == TextLineMark || first == ContinuationMark;
  const bool previousQualifies = !CharIs(state.PreviousStart, 2, '[') && !CharIs(state.PreviousStart, 1, TextLineMark);
  produced.WritesSeparator = !marked && previousQualifies;
  state.PreviousStart.assign(currentLine.substr(0, PreviousStartLength));
  produced.WritesOutput = !secondIsBracket;
}

SeparatorOutput SeparatorLineRule(std::string_view currentLine, SeparatorState& state, std::string_view separatorLine) {
  SeparatorLines lines;
  SeparatorLineRule(currentLine, state, lines);
  SeparatorOutput produced;
  if (lines.WritesSeparator) produced.SeparatorLine = std::string(separatorLine);
  if (lines.WritesOutput) {
    std::string outputLine(lines.Head);
    outputLine += lines.Mark;
    outputLine += lines.Tail;
    produced.OutputLine = std::move(outputLine);
  }
  return produced;
}

SeparatorStream::SeparatorStream(const ConfigRecord& config)
    : separatorLine_(MakeSeparatorLine(config) + std::string(DosLineEnd)) {
  head_.reserve(SeparatorRuleLookahead);
}

void SeparatorStream::Feed(std::string_view piece, bool endsLine, LineSink& out) {
  if (rest_ == Rest::Undecided) {
    if (head_.empty() && (endsLine || piece.size() >= SeparatorRuleLookahead)) {
      // The usual case: the piece holds all the rule needs.
      Decide(piece, out);
      piece = {};
    } else {
      const std::size_t take = std::min(piece.size(), SeparatorRuleLookahead - head_.size());
      head_.append(piece.substr(0, take));
      piece.remove_prefix(take);
      if (head_.size() < SeparatorRuleLookahead && !endsLine) return;
      Decide(head_, out);
      head_.clear();
    }
  }
  if (rest_ == Rest::Copied && !piece.empty()) out.Write(piece);
  if (!endsLine) return;
  if (rest_ != Rest::NoOutput) out.EndLine();
  rest_ = Rest::Undecided;
}

void SeparatorStream::Decide(std::string_view currentLine, LineSink& out) {
  SeparatorLines produced;
  SeparatorLineRule(currentLine, state_, produced);
  if (produced.WritesSeparator) out.Write(separatorLine_);
  if (!produced.WritesOutput) {
    rest_ = Rest::NoOutput;
    return;
  }
  out.Write(produced.Head);
  out.Write(produced.Mark);
  out.Write(produced.Tail);
  rest_ = produced.RestFollows ? Rest::Copied : Rest::Dropped;
}

}  // namespace quill
