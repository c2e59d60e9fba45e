#pragma once
// What the options of the command line ask for.

#include <string>
#include <vector>

namespace quill {

struct ProgramOptions {
  bool Quiet = false;      // -q, --quiet: nothing drawn, nothing paced
  bool Help = false;       // -h, --help
  bool Version = false;    // --version
  bool Preview = false;    // --preview: the viewer shows a conversion's result
  bool WebOutput = false;  // --html, --png=FILE: the viewer writes a page or a picture
  std::vector<std::string> Unknown;
};

ProgramOptions ReadOptions(const std::vector<std::string>& options);

}  // namespace quill
