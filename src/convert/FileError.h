#pragma once
// A file operation of the conversion run that failed: what was being done,
// to which file, and the system's reason. The run shows it as one line.

#include <cstring>
#include <filesystem>
#include <string>

namespace quill {

struct FileError {
  std::string Action;  // "Cannot write", "Cannot replace", ...
  std::filesystem::path File;
  int Errno = 0;
  std::string Reason{};  // in place of the errno's text, when set

  std::string Message() const { return Action + " " + File.string() + ": " + (Reason.empty() ? std::strerror(Errno) : Reason); }
};

}  // namespace quill
