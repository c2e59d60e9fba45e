#pragma once
// What a mode comes to, handed back to the driver, which alone writes its
// lines to standard error and ends the program with its exit code.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct ModeOutcome {
  int ExitCode = 0;
  // Failures and warnings in the order they came: UTF-8, one line each,
  // without the program's name, which the driver puts before each.
  std::vector<std::string> Lines{};
};

inline ModeOutcome FailedOutcome(int exitCode, std::string line) { return {exitCode, {std::move(line)}}; }

// A line a mode says while it goes on, that cannot wait for its outcome
// (it comes before output the mode writes after it); the driver writes it.
using ModeNotice = std::function<void(std::string_view line)>;

}  // namespace quill
