#include "convert/engine/SeparatorPass.h"

#include <algorithm>
#include <iterator>

#include "screen/ControlBytes.h"

namespace quill {
namespace {

constexpr char TextLineMark = '\x08';
constexpr char ContinuationMark = '+';
constexpr std::string_view TextLineMarkBytes = "\x08";
constexpr std::string_view EntryMarkBytes = "\xFF";
constexpr std::string_view ContinuationMarkBytes = "+\xFF";
constexpr char BoxCorner = '\xDA';  // "┌": a heading box that closes the entries above it
constexpr std::size_t EntryHeadKept = 18;
// ESC "[", two bytes of code, ";1m": the most an old separator line's shape takes.
constexpr std::size_t OldSeparatorShapeLength = 7;
constexpr std::size_t SeparatorCodeMost = 2;
constexpr char SeparatorStartBytes[] = {static_cast<char>(ControlByte::Escape), '['};
constexpr std::string_view SeparatorStart{SeparatorStartBytes, std::size(SeparatorStartBytes)};
constexpr std::string_view SeparatorCodeEnd = ";1m";

// Character k (from 1) is byte; false when the line is shorter than k.
bool CharIs(std::string_view line, std::size_t k, char byte) { return line.size() >= k && line[k - 1] == byte; }

bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

bool IsCounterHead(std::string_view line) { return CharIs(line, 14, '[') && CharIs(line, 17, ']'); }

// What DOS, Amiga and Unix names are made of, short of the bytes that would
// take a heading or a sentence for a name: no blank (nor FFh, the PC's
// no-break blank), no control byte, none of the separators of paths and
// sentences (/ \ : , ; " * ? < > | = [ ]). Bytes from 80h on are the PC's
// accented letters, or UTF-8.
bool IsFileNameByte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  if (value >= 0x80) return value != 0xFF;
  if ((value >= '0' && value <= '9') || (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z')) return true;
  return std::string_view(".!#$%&'()+-@^_`{}~").find(byte) != std::string_view::npos;
}

// A file name in column 1, a dot within it, followed by a blank or the
// line's end.
bool IsNameHead(std::string_view line) {
  const std::string_view lead = line.substr(0, MaxFileNameLength + 1);
  const std::size_t length =
      static_cast<std::size_t>(std::find_if_not(lead.begin(), lead.end(), IsFileNameByte) - lead.begin());
  if (length == 0 || length > MaxFileNameLength) return false;
  if (length < line.size() && !IsBlank(line[length])) return false;
  const std::string_view name = line.substr(0, length);
  return name.front() != '.' && name.back() != '.' && name.find('.') != std::string_view::npos;
}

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
bool BreaksList(char byte) {
  return byte == ControlByte::CarriageReturn || byte == ControlByte::LineFeed || byte == ControlByte::EndOfFile;
}

void AppendWhole(std::string& to, std::string_view text) {
  std::copy_if(text.begin(), text.end(), std::back_inserter(to), [](char byte) { return !BreaksList(byte); });
}

}  // namespace

std::string MakeSeparatorLine(const ConfigRecord& config) {
  std::string line(SeparatorStart);
  // The code is two bytes of the same record: the same care applies.
  AppendWhole(line, config.SeparatorCode());
  line += SeparatorCodeEnd;
  AppendWhole(line, config.SeparatorText());
  return line;
}

bool IsOldSeparatorLine(std::string_view line) {
  if (!line.starts_with(SeparatorStart)) return false;
  const std::string_view afterStart = line.substr(SeparatorStart.size());
  for (std::size_t codeLength = 0; codeLength <= std::min(SeparatorCodeMost, afterStart.size()); ++codeLength) {
    if (afterStart.substr(codeLength).starts_with(SeparatorCodeEnd)) return true;
  }
  return false;
}

bool IsEntryHead(std::string_view line, EntryLayout layout) {
  return layout == EntryLayout::Name ? IsNameHead(line) : IsCounterHead(line);
}

void SeparatorLineRule(std::string_view currentLine, SeparatorState& state, SeparatorLines& produced,
                       EntryLayout layout) {
  const bool oldSeparator = IsOldSeparatorLine(currentLine);
  const bool entryHead = IsEntryHead(currentLine, layout);

  if (entryHead) state.InEntry = true;
  // After the entry start on purpose: a head that begins with either byte opens nothing.
  if (CharIs(currentLine, 1, BoxCorner) || CharIs(currentLine, 1, TextLineMark)) state.InEntry = false;

  produced.Kind = oldSeparator     ? LineKind::OldSeparator
                  : !state.InEntry ? LineKind::Text
                  : entryHead      ? LineKind::EntryHead
                                   : LineKind::Continuation;
  // The marks, each starting again from currentLine, so the last that
  // applies decides: the text-line and continuation marks exclude each
  // other and both win over the entry mark. None drops a byte of the line
  // but the indentation the continuation mark stands for.
  produced.Head = currentLine;
  produced.Mark = {};
  produced.Tail = {};
  if (CharIs(currentLine, 17, ']') && CharIs(currentLine, 19, ' ')) {
    produced.Head = currentLine.substr(0, EntryHeadKept);
    produced.Mark = EntryMarkBytes;
    produced.Tail = currentLine.substr(EntryHeadKept);
  }
  if (!state.InEntry && !CharIs(currentLine, 1, TextLineMark) && !oldSeparator) {
    produced.Head = {};
    produced.Mark = TextLineMarkBytes;
    produced.Tail = currentLine;
  }
  if (state.InEntry && !oldSeparator && !entryHead && !CharIs(currentLine, 1, ContinuationMark)) {
    produced.Head = {};
    produced.Mark = ContinuationMarkBytes;
    produced.Tail = currentLine.substr(Indentation(currentLine));
  }
  // The output line is never empty, so its first byte is that of Head or,
  // when Head is empty, of Mark.
  const char first = !produced.Head.empty()  ? produced.Head.front()
                     : produced.Mark.empty() ? '\0'
                                             : produced.Mark.front();
  const bool marked = first == TextLineMark || first == ContinuationMark;
  const bool previousQualifies =
      !IsOldSeparatorLine(state.PreviousStart) && !CharIs(state.PreviousStart, 1, TextLineMark);
  produced.WritesSeparator = !marked && previousQualifies;
  state.PreviousStart.assign(currentLine.substr(0, OldSeparatorShapeLength));
  produced.WritesOutput = !oldSeparator;
}

SeparatorOutput SeparatorLineRule(std::string_view currentLine, SeparatorState& state, std::string_view separatorLine,
                                  EntryLayout layout) {
  SeparatorLines lines;
  SeparatorLineRule(currentLine, state, lines, layout);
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

SeparatorStream::SeparatorStream(const ConfigRecord& config, EntryLayout layout)
    : separatorLine_(MakeSeparatorLine(config) + std::string(DosLineEnd)),
      layout_(layout),
      lookahead_(SeparatorRuleLookahead(layout)) {
  head_.reserve(lookahead_);
}

void SeparatorStream::Feed(std::string_view piece, bool endsLine, LineSink& out) {
  if (rest_ == Rest::Undecided) {
    if (head_.empty() && (endsLine || piece.size() >= lookahead_)) {
      // The usual case: the piece holds all the rule needs.
      Decide(piece, out);
      piece = {};
    } else {
      const std::size_t take = std::min(piece.size(), lookahead_ - head_.size());
      head_.append(piece.substr(0, take));
      piece.remove_prefix(take);
      if (head_.size() < lookahead_ && !endsLine) return;
      Decide(head_, out);
      head_.clear();
    }
  }
  if (rest_ == Rest::Copied && !piece.empty()) out.Write(piece);
  if (!endsLine) return;
  if (rest_ == Rest::Copied) out.EndLine();
  rest_ = Rest::Undecided;
}

void SeparatorStream::Decide(std::string_view currentLine, LineSink& out) {
  SeparatorLines produced;
  SeparatorLineRule(currentLine, state_, produced, layout_);
  Count(produced);
  if (produced.WritesSeparator) out.Write(separatorLine_);
  if (!produced.WritesOutput) {
    rest_ = Rest::NoOutput;
    return;
  }
  out.Write(produced.Head);
  out.Write(produced.Mark);
  out.Write(produced.Tail);
  rest_ = Rest::Copied;
}

void SeparatorStream::Count(const SeparatorLines& produced) {
  ++counts_.Lines;
  if (produced.WritesSeparator) ++counts_.SeparatorsWritten;
  switch (produced.Kind) {
    case LineKind::Text:
      ++counts_.TextLines;
      break;
    case LineKind::EntryHead:
      ++counts_.EntryHeads;
      break;
    case LineKind::Continuation:
      ++counts_.ContinuationLines;
      break;
    case LineKind::OldSeparator:
      ++counts_.OldSeparatorsRemoved;
      break;
  }
}

}  // namespace quill
