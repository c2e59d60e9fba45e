#pragma once
// The key sequences a terminfo entry names, added to the decoder so that a
// terminal outside the built-in table still has its cursor and F-keys.

#include "platform/Terminfo.h"
#include "terminal/KeyDecoder.h"

namespace quill {

// Adds kcuu1 kcud1 kcub1 kcuf1 khome kend kich1 kdch1 kpp knp kf1..kf10,
// kbs, and the entry's shifted F1..F10 as Shift+F1..F10.
void AddTerminfoKeys(KeyDecoder& decoder, const TerminfoEntry& entry);

}  // namespace quill
