#include "platform/Terminfo.h"

#include "platform/ProcessEnvironment.h"

// <term.h> defines a macro for every capability (lines, columns, newline,
// ...): it is included here only, last, and nothing below uses those names.
#include <term.h>

namespace quill {

namespace {

// Absent capabilities come back as a null pointer, cancelled ones (and
// names that are not string capabilities) as (char*)-1.
bool IsPresent(const char* value) { return value != nullptr && value != reinterpret_cast<const char*>(-1); }

}  // namespace

std::optional<TerminfoEntry> TerminfoEntry::Load(const char* term) {
  TERMINAL* const previous = cur_term;
  int status = 0;
  // With a status to fill in, setupterm reports a missing entry instead of
  // printing a message and ending the program.
  if (setupterm(term, StandardOutputFd, &status) != 0 || status != 1) {  // 0 is OK
    if (cur_term != previous) {
      TERMINAL* const failed = set_curterm(previous);
      if (failed != nullptr) del_curterm(failed);
    }
    return std::nullopt;
  }

  TerminfoEntry entry;
  for (int at = 0; strnames[at] != nullptr; ++at) {
    const char* const value = tigetstr(strnames[at]);
    if (IsPresent(value)) entry.strings_.emplace(strnames[at], value);
  }
  for (int at = 0; numnames[at] != nullptr; ++at) {
    const int value = tigetnum(numnames[at]);
    if (value >= 0) entry.numbers_.emplace(numnames[at], value);
  }

  for (int at = 0; boolnames[at] != nullptr; ++at) {
    if (tigetflag(boolnames[at]) > 0) entry.flags_.emplace(boolnames[at]);
  }

  TERMINAL* const loaded = set_curterm(previous);
  if (loaded != nullptr && loaded != previous) del_curterm(loaded);
  return entry;
}

std::optional<std::string> TerminfoEntry::String(const char* capability) const {
  if (capability == nullptr) return std::nullopt;
  const auto found = strings_.find(std::string_view(capability));
  if (found == strings_.end()) return std::nullopt;
  return found->second;
}

int TerminfoEntry::Number(const char* capability) const {
  if (capability == nullptr) return -1;
  const auto found = numbers_.find(std::string_view(capability));
  return found == numbers_.end() ? -1 : found->second;
}

bool TerminfoEntry::Flag(const char* capability) const {
  return capability != nullptr && flags_.contains(std::string_view(capability));
}

}  // namespace quill
