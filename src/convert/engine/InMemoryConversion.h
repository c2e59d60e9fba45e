#pragma once
// The conversion of a list held in memory, for showing what a run would
// make of it: the same passes as the run, without a file.

#include <string>
#include <string_view>

#include "config/ConfigRecord.h"
#include "convert/engine/RuleSet.h"

namespace quill {

// The bytes FILES.BBS would hold after a run over listBytes with these
// settings and rules, the bytes after a Ctrl-Z that ends the list early
// as they are.
std::string ConvertListInMemory(std::string_view listBytes, const ConfigRecord& record, const RuleSet& rules);

}  // namespace quill
