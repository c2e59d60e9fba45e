#pragma once
// Copying the rest of one file into another inside the kernel (as cp and
// cat do), without the bytes passing through the program.

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/FileDescriptor.h"
#include "platform/Result.h"

namespace quill {

enum class KernelCopyEnd { Copied, Unsupported };

// Copies from the current offset of from to that of to, calling
// beforeBlock before each block (it may throw to stop the copy).
// Unsupported when this pair of file systems cannot, before any byte has
// moved: the caller copies by hand then. A failed read is "Cannot read"
// fromPath, any other failure writeAction toPath.
Result<KernelCopyEnd> CopyInKernel(const FileDescriptor& from, const std::filesystem::path& fromPath,
                                   const FileDescriptor& to, const std::filesystem::path& toPath,
                                   std::string_view writeAction, const std::function<void()>& beforeBlock);

}  // namespace quill
