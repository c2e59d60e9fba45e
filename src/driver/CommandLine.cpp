#include "driver/CommandLine.h"

#include <algorithm>

namespace quill {

namespace {
bool IsSeparator(char byte) { return static_cast<unsigned char>(byte) <= 0x20; }
}  // namespace

std::string JoinCommandTail(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const std::string& argument : arguments) {
    if (&argument != &arguments.front()) tail += ' ';
    tail += argument;
  }
  return tail;
}

std::string FirstParameter(std::string_view commandTail) {
  const auto start = std::find_if_not(commandTail.begin(), commandTail.end(), IsSeparator);
  const auto end = std::find_if(start, commandTail.end(), IsSeparator);
  return std::string(start, end);
}

}  // namespace quill
