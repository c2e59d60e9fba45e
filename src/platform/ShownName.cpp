/*
 * Prepares names for messages by passing them to QuotedName with the backslash rule fixed per
 * system at compile time.
 */
#include "platform/ShownName.h"

#include "platform/Utf8Path.h"
#include "text/QuotedName.h"

namespace quill {
namespace {

#if defined(_WIN32)
constexpr NameQuoting::Backslash SystemBackslash = NameQuoting::Backslash::Kept;
#else
// Doubled, so that a backslash in the name itself cannot be read as the start of a "\ooo" escape.
constexpr NameQuoting::Backslash SystemBackslash = NameQuoting::Backslash::Doubled;
#endif

}  // namespace

std::string ShownName(std::string_view text) {
  return QuotedName(text, {SystemBackslash, NameQuoting::ForeignBytes::Kept});
}

std::string ShownPath(const std::filesystem::path& path) { return ShownName(PathToUtf8(path)); }

std::string ShownUtf8Name(std::string_view text) {
  return QuotedName(text, {SystemBackslash, NameQuoting::ForeignBytes::Escaped});
}

}  // namespace quill
