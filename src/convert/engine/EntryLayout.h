#pragma once
// How a list shows where a file entry begins, and the tests of a line's
// first bytes for each way.

#include <cstddef>
#include <optional>
#include <string_view>

namespace quill {

// Counter: a download counter in brackets, "[" in column 14 and "]" in
// column 17 ("NAME.EXT     [00]"), as the DOS tool read lists.
// Name: a file name with an extension in column 1.
// Column1: any printable start in column 1 that is no rule, so also names
// without an extension (README, a directory), 4DOS DESCRIPT.ION lists and
// names followed by a date or a size.
enum class EntryLayout { Counter, Name, Column1 };

// The layout a run takes: one asked for, or (Auto) the one the list shows.
enum class LayoutChoice { Auto, Counter, Name, Column1 };

// The layout asked for; nothing for Auto.
std::optional<EntryLayout> AskedLayout(LayoutChoice choice);

// The name of the layout, as --entries takes it.
const char* LayoutName(EntryLayout layout);

// Every test of a line here looks at its first bytes only, this many: a
// line that comes in pieces is decided as soon as they are in.
inline constexpr std::size_t RuleLookahead = 256;
// The longest file name an entry head of the Name layout may start with.
inline constexpr std::size_t MaxFileNameLength = RuleLookahead - 1;

// Asked of every line: inline, as is the choice among the layouts.
inline bool IsCounterHead(std::string_view line) { return line.size() >= 17 && line[13] == '[' && line[16] == ']'; }
// A file name in column 1, a dot within it, followed by a blank or the
// line's end; a PCBoard code is no part of a name.
bool IsNameHead(std::string_view line);
// A byte a file name, a directory or a description may begin with: not a
// control byte or a blank, not "+" (the continuation mark), FFh or the
// shade, box and block graphics a heading or a frame is drawn with.
inline bool MayBeginEntry(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  if (value <= 0x20 || value == 0x7F || value == '+' || value == 0xFF) return false;
  return value < 0xB0 || value > 0xDF;
}

inline bool IsRuleByte(char byte) {
  switch (byte) {
    case '-':
    case '=':
    case '_':
    case '*':
    case '~':
    case '#':
    case '.':
    case '+':
      return true;
    default:
      return false;
  }
}

// A line's text after its colour codes opens an entry: a byte one may
// begin with, and a first word that is no rule.
bool IsColumn1Text(std::string_view text);
bool IsColumn1HeadAfterCodes(std::string_view line);

// After the colour codes it begins with (ANSI SGR sequences, PCBoard
// codes), a printable byte other than "+", FFh and the PC's shade, box
// and block bytes B0h-DFh, and a first word that is not a rule (three or
// more of - = _ * ~ # . +).
inline bool IsColumn1Head(std::string_view line) {
  if (line.empty()) return false;
  // Most lines begin with neither a colour code nor a rule byte: the first
  // byte decides them.
  const char first = line.front();
  if (first != '\x1B' && first != '@') return MayBeginEntry(first) && (!IsRuleByte(first) || IsColumn1Text(line));
  return IsColumn1HeadAfterCodes(line);
}
inline bool IsEntryHead(std::string_view line, EntryLayout layout) {
  switch (layout) {
    case EntryLayout::Name:
      return IsNameHead(line);
    case EntryLayout::Column1:
      return IsColumn1Head(line);
    case EntryLayout::Counter:
      break;
  }
  return IsCounterHead(line);
}

// How many bytes of colour codes line begins with: ESC "[", digits and
// ";", then "m"; and PCBoard codes.
std::size_t LeadingColourCodes(std::string_view line);

}  // namespace quill
