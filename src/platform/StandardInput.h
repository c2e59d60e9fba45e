#pragma once
// All of standard input, for a list of areas piped in
// (`find ... | quill --areas=-`).

#include <string>

#include "platform/Result.h"

namespace quill {

Result<std::string> ReadStandardInput();

}  // namespace quill
