#pragma once
// What a conversion run would make of a list, worked out in memory: the
// same reading of lines and the same passes, nothing written anywhere.

#include <string>
#include <string_view>

#include "config/ConfigRecord.h"

namespace quill {

// The bytes the list would hold after a plain run, or after a pcb run with
// pcbMode.
std::string ConvertListInMemory(std::string_view listBytes, const ConfigRecord& record, bool pcbMode);

}  // namespace quill
