#pragma once
// `quill --stdout`: the bytes a run would write, to an open file (standard
// output) as they are, with no file of the area touched: not the list,
// not files.2, no lock taken. A list converted in another layout is
// refused before a byte goes out, as the run refuses it. And the counts of
// a run over a list file without writing it.

#include <filesystem>

#include "config/ConfigRecord.h"
#include "convert/engine/ListConversion.h"
#include "platform/FileDescriptor.h"
#include "platform/Result.h"

namespace quill {

Result<ListCounts> WriteConvertedList(const std::filesystem::path& list, const ConfigRecord& config,
                                      const RuleSet& rules, NativeFile out);

// What a run over the list would count, nothing written.
Result<ListCounts> CountList(const std::filesystem::path& list, const ConfigRecord& config, const RuleSet& rules);

// Where the layout asked for found no entry in the list: what
// --entries=auto finds in it instead, in counts.AutoFinds; and the Error
// for a list converted in another layout (see ConvertedInOtherLayout).
Status FindWithAuto(const std::filesystem::path& list, const ConfigRecord& config, const RuleSet& rules,
                    ListCounts& counts);

}  // namespace quill
