#pragma once
// All of standard input, for a list of areas piped in
// (`find ... | quill --areas=-`).

#include <string>

#include "platform/FileDescriptor.h"
#include "platform/RegularFile.h"
#include "platform/Result.h"

namespace quill {

// The name its failures give.
inline constexpr const char* StandardInputName = "standard input";

// A descriptor of its own for standard input: closing it leaves the
// program's standard input open, so no later open can take its number.
Result<FileDescriptor> StandardInputCopy();

inline Result<std::string> ReadStandardInput() {
  const Result<FileDescriptor> input = StandardInputCopy();
  if (!input) return input.Failure();
  return ReadToEnd(input.Value(), StandardInputName);
}

}  // namespace quill
