#include "driver/ProgramOptions.h"

namespace quill {

ProgramOptions ReadOptions(const std::vector<std::string>& options) {
  ProgramOptions read;
  for (const std::string& option : options) {
    if (option == "-q" || option == "--quiet")
      read.Quiet = true;
    else if (option == "-h" || option == "--help")
      read.Help = true;
    else if (option == "--version")
      read.Version = true;
    else if (option == "--preview")
      read.Preview = true;
    else if (option == "--html" || option.starts_with("--png="))
      read.WebOutput = true;
    else
      read.Unknown.push_back(option);
  }
  return read;
}

}  // namespace quill
