#pragma once
// The key sequences of the usual terminals (xterm in both cursor modes,
// VT220, PuTTY, rxvt, the Linux console, tmux and screen) and the PC keys
// they stand for. Modified forms (xterm's ESC [ 1 ; 5 A, rxvt's ESC [ 2 $)
// are worked out by the decoder from these plain ones.

#include <span>
#include <string_view>

#include "screen/KeyCodes.h"

namespace quill {

struct KeySequence {
  std::string_view Bytes;
  Key Value;
};

std::span<const KeySequence> BuiltInKeySequences();

}  // namespace quill
