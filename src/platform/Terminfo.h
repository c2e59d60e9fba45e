#pragma once
// The terminfo entry of the terminal in use (ncurses' libtinfo), read once.
// What its capabilities mean to the program is the terminal layer's.

#include <map>
#include <optional>
#include <set>
#include <string>

namespace quill {

class TerminfoEntry {
 public:
  // Loads the entry for term (TERM when null); nothing when there is none.
  // That is an answer, not a failure: a terminal terminfo does not know is
  // driven by the built-in ANSI tables, and nothing is reported.
  static std::optional<TerminfoEntry> Load(const char* term = nullptr);

  // A string capability such as "kcuu1"; nothing when absent or cancelled.
  std::optional<std::string> String(const char* capability) const;
  // A numeric capability such as "colors"; -1 when absent.
  int Number(const char* capability) const;
  // A boolean capability such as "bce"; false when absent.
  bool Flag(const char* capability) const;

 private:
  TerminfoEntry() = default;

  // Copied out of the database on load, so that an entry is a plain value
  // and leaves no terminal of the library's set up behind it.
  std::map<std::string, std::string, std::less<>> strings_;
  std::map<std::string, int, std::less<>> numbers_;
  std::set<std::string, std::less<>> flags_;
};

}  // namespace quill
