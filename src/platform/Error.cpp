/*
 * Gives the program's own file problems a std::error_code category, so they travel and print like
 * system errors. Error::Message puts the action, the path if there is one, and the code's text
 * into one line.
 */
#include "platform/Error.h"

#include "platform/ShownName.h"

namespace quill {

namespace {

class FileProblemCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "quill"; }
  std::string message(int value) const override {
    switch (static_cast<FileProblem>(value)) {
      case FileProblem::NotARegularFile:
        return "Not a regular file";
      case FileProblem::ForeignLink:
        return "Link owned by another user, not followed";
      case FileProblem::ForeignHardLink:
        return "It has other names (hard links) and is not its directory owner's: not used by root";
      case FileProblem::SwappedWhileOpened:
        return "It was replaced by another file while it was opened";
      case FileProblem::Link:
        return "A symbolic link, not followed";
    }
    return "Unknown problem";
  }
};

}  // namespace

std::string Error::Message() const {
  if (Path.empty()) return Action + ": " + Code.message();
  return Action + " " + ShownPath(Path) + ": " + Code.message();
}

std::error_code MakeErrorCode(FileProblem problem) {
  // An error_code keeps a pointer to its category and compares it by address, so there must be one
  // instance that outlives the codes.
  static const FileProblemCategory category;
  return {static_cast<int>(problem), category};
}

}  // namespace quill
