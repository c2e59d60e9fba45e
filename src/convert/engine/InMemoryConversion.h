#pragma once
// The conversion of a list held in memory, for showing what a run would
// make of it: the same passes as the run, without a file.

#include <string>
#include <string_view>

#include "config/ConfigRecord.h"
#include "convert/engine/SeparatorPass.h"

namespace quill {

// The bytes FILES.BBS would hold after a run over listBytes with these
// settings: the separator pass, and with pcbMode the colour-code pass,
// and the bytes after a Ctrl-Z that ends the list early as they are.
std::string ConvertListInMemory(std::string_view listBytes, const ConfigRecord& record, bool pcbMode,
                                EntryLayout entries = EntryLayout::Counter);

}  // namespace quill
