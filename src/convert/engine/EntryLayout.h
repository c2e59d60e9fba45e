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
// After the colour codes it begins with (ANSI SGR sequences, PCBoard
// codes), a printable byte other than "+", FFh and the PC's shade, box
// and block bytes B0h-DFh, and a first word that is not a rule (three or
// more of - = _ * ~ # . +).
bool IsColumn1Head(std::string_view line);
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
