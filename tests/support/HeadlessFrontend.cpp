/*
 * Each read takes the front entry of one queue, so stops and resizes happen exactly where they
 * stand among the keys. A stop mark is moved to pendingStop_, where TakeStopRequest hands it out
 * once and resets it; a resize changes the row count before its key is returned.
 */
#include "support/HeadlessFrontend.h"

#include <utility>

namespace quill {

std::optional<Key> HeadlessFrontend::ReadKey(bool wait) {
  if (!wait && patient_) return std::nullopt;
  // Recorded before the script is looked at, so the surface is kept even when the read then
  // throws.
  if (wait && surface_) surfacesAtKeys_.push_back(*surface_);
  if (script_.empty()) {
    if (wait) throw KeyScriptExhausted();
    return std::nullopt;
  }
  if (const auto* mark = std::get_if<StopMark>(&script_.front())) {
    pendingStop_ = mark->Stop;
    script_.pop_front();
    return std::nullopt;
  }
  if (const auto* mark = std::get_if<ResizeMark>(&script_.front())) {
    surfaceRows_ = mark->Rows;
    script_.pop_front();
    return Key::Scan(WindowResizedScanCode);
  }
  const Key key = std::get<Key>(script_.front());
  script_.pop_front();
  return key;
}

StopRequest HeadlessFrontend::TakeStopRequest() { return std::exchange(pendingStop_, StopRequest::None); }

void HeadlessFrontend::PushKeys(std::initializer_list<Key> keys) {
  for (const Key key : keys) PushKey(key);
}

void HeadlessFrontend::PushText(std::string_view text) {
  for (const char byte : text) PushKey(Key::Char(static_cast<std::uint8_t>(byte)));
}

}  // namespace quill
