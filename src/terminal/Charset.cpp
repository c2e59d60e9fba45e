/*
 * Picks the terminal's character set by comparing names against short fixed lists, and the first
 * match wins. Codeset names and the override are normalized before the comparison, while TERM is
 * compared as it stands.
 */
#include "terminal/Charset.h"

#include <algorithm>
#include <initializer_list>

namespace quill {

namespace {

// Upper case without "-", "_", "." and blanks: "utf-8", "UTF8" and "Utf_8"
// name the same set.
std::string Normalized(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == '-' || c == '_' || c == '.' || c == ' ') continue;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsCp437Codeset(const std::string& codeset) { return IsOneOf(codeset, {"CP437", "IBM437", "437"}); }

// glibc calls the C locale's set ANSI_X3.4-1968, others US-ASCII or 646.
bool IsAsciiCodeset(const std::string& codeset) {
  // These are normalized spellings, so ANSI_X3.4-1968 is listed without its underscore, dot and
  // dash.
  return IsOneOf(codeset, {"", "ANSIX341968", "ASCII", "USASCII", "646", "ISO646US"});
}

}  // namespace

bool IsPcAnsiTerminal(std::string_view term) {
  return IsOneOf(term, {"ansi", "pcansi", "ansi.sys", "syncterm", "ansi-bbs", "cons25"});
}

CharsetChoice ChooseCharset(std::string_view codeset, std::string_view term, std::string_view override) {
  // An override that matches none of the three sets falls through to the terminal and locale
  // rules.
  const std::string wanted = Normalized(override);
  if (wanted == "UTF8") return {Charset::Utf8, {}};
  if (IsCp437Codeset(wanted)) return {Charset::Cp437, {}};
  if (wanted == "ASCII") return {Charset::Ascii, {}};

  const std::string locale = Normalized(codeset);
  if (IsPcAnsiTerminal(term) || IsCp437Codeset(locale)) return {Charset::Cp437, {}};
  if (locale == "UTF8" || IsAsciiCodeset(locale)) return {Charset::Utf8, {}};
  // Keeps the locale's own spelling, not the normalized one, because this name is later used to
  // open the converter.
  return {Charset::EightBit, std::string(codeset)};
}

}  // namespace quill
