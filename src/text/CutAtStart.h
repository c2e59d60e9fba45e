#pragma once
// A text cut to a room by its start, so that its end stays on view: the
// end of a long path is the part that tells one area from another.

#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

// text itself where it fits in room bytes; else its end after "...", in
// room bytes together (only its end where room has no space for the mark).
inline std::string CutAtStart(std::string_view text, std::size_t room) {
  constexpr std::string_view Mark = "...";
  if (text.size() <= room) return std::string(text);
  if (room <= Mark.size()) return std::string(text.substr(text.size() - room));
  std::string kept(Mark);
  return kept.append(text.substr(text.size() - (room - Mark.size())));
}

}  // namespace quill
