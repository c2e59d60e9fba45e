#pragma once
// The text of an areas file as the tools that write one leave it: UTF-8
// with or without a byte-order mark (Notepad), UTF-16 with its mark
// (PowerShell's `>` and Out-File), or the bytes of some code page.

#include <string>
#include <string_view>

namespace quill {

// bytes as UTF-8 where their byte-order mark says what they are: a UTF-8
// mark is dropped, UTF-16 (either byte order) is decoded, with U+FFFD for
// an unpaired surrogate or an odd last byte. Bytes without a mark are
// given back as they are.
std::string DecodedAreasText(std::string_view bytes);

}  // namespace quill
