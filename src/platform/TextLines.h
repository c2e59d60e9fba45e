#pragma once
// Text the program prints ends its lines as this system's text files do:
// CR LF on Windows, LF elsewhere. Messages, the version and a final screen
// are text; the bytes of a list (the viewer's canvas, a list on standard
// output) are not, and go out as they are.

#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

extern const std::string_view TextLineEnd;

// Turns LF line ends into lineEnd as text passes in pieces: an LF that
// already has its CR before it (in this piece or the last) is left alone.
class LineEndTranslator {
 public:
  explicit LineEndTranslator(std::string_view lineEnd) : lineEnd_(lineEnd) {}
  std::string Translate(std::string_view text);

 private:
  std::string_view lineEnd_;
  bool afterCr_ = false;
};

// text with its lines ended by TextLineEnd.
std::string WithTextLineEnds(std::string_view text);

// How much of text ends on a whole UTF-8 character: a sequence cut short
// at the end is left for the next piece (bad bytes count as whole).
std::size_t WholeUtf8Prefix(std::string_view text);

// Readies standard output and standard error before anything is printed:
// whatever still goes through the C runtime carries bytes as they are
// written (Windows' would turn every LF into CR LF, a list's bytes
// included). The program's own lines go through OpenStandardError.
// Nothing to do on POSIX systems.
void PrepareStandardStreams();

}  // namespace quill
