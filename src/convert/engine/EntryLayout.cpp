#include "convert/engine/EntryLayout.h"

#include <algorithm>

#include "convert/engine/PcbCode.h"
#include "screen/ControlBytes.h"

namespace quill {

namespace {

constexpr char Escape = static_cast<char>(ControlByte::Escape);
constexpr std::size_t LeastRuleLength = 3;

bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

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

// An ESC "[" ... "m" sequence of digits and ";" at the start: its length, or 0.
std::size_t SgrLength(std::string_view bytes) {
  if (bytes.size() < 3 || bytes[0] != Escape || bytes[1] != '[') return 0;
  const std::size_t end = bytes.find_first_not_of("0123456789;", 2);
  return end != std::string_view::npos && bytes[end] == 'm' ? end + 1 : 0;
}

}  // namespace

bool IsColumn1Text(std::string_view text) {
  text = text.substr(0, RuleLookahead);
  if (text.empty() || !MayBeginEntry(text.front())) return false;
  const std::string_view word = text.substr(0, std::min(text.find_first_of(" \t"), text.size()));
  return word.size() < LeastRuleLength || !std::all_of(word.begin(), word.end(), IsRuleByte);
}

std::optional<EntryLayout> AskedLayout(LayoutChoice choice) {
  switch (choice) {
    case LayoutChoice::Counter:
      return EntryLayout::Counter;
    case LayoutChoice::Name:
      return EntryLayout::Name;
    case LayoutChoice::Column1:
      return EntryLayout::Column1;
    case LayoutChoice::Auto:
      break;
  }
  return std::nullopt;
}

const char* LayoutName(EntryLayout layout) {
  switch (layout) {
    case EntryLayout::Name:
      return "name";
    case EntryLayout::Column1:
      return "column1";
    case EntryLayout::Counter:
      break;
  }
  return "counter";
}

bool IsNameHead(std::string_view line) {
  const std::string_view lead = line.substr(0, MaxFileNameLength + 1);
  // A PCBoard code ends the name, as the ANSI sequence a pcb run makes of
  // it would: the line is the same head, or none, before and after.
  std::size_t length = 0;
  while (length < lead.size() && IsFileNameByte(lead[length]) && !PcbCodeColour(lead.substr(length))) ++length;
  if (length == 0 || length > MaxFileNameLength) return false;
  if (length < line.size() && !IsBlank(line[length])) return false;
  const std::string_view name = line.substr(0, length);
  return name.front() != '.' && name.back() != '.' && name.find('.') != std::string_view::npos;
}

std::size_t LeadingColourCodes(std::string_view line) {
  std::size_t at = 0;
  for (;;) {
    const std::string_view rest = line.substr(at);
    if (const std::size_t sgr = SgrLength(rest); sgr > 0) {
      at += sgr;
    } else if (PcbCodeColour(rest)) {
      at += PcbCodeLength;
    } else {
      return at;
    }
  }
}

bool IsColumn1HeadAfterCodes(std::string_view line) {
  const std::string_view lead = line.substr(0, RuleLookahead);
  return IsColumn1Text(lead.substr(LeadingColourCodes(lead)));
}

}  // namespace quill
