#pragma once
// `quill --stdout`: the bytes a run would write, to an open file (standard
// output) as they are, with no file of the area touched: not the list,
// not files.2, no lock taken. A list converted in another layout is
// refused before a byte goes out, as the run refuses it.

#include <filesystem>

#include "config/ConfigRecord.h"
#include "convert/engine/ListConversion.h"
#include "platform/FileDescriptor.h"
#include "platform/Result.h"

namespace quill {

Result<ListCounts> WriteConvertedList(const std::filesystem::path& list, const ConfigRecord& config,
                                      const ListRules& rules, NativeFile out);

}  // namespace quill
