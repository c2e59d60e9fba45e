#include "platform/KernelCopy.h"

namespace quill {

// Windows copies whole files in the kernel (CopyFileW), not the rest of an
// open one into another: the caller's copy by hand does it.
Result<KernelCopyEnd> CopyInKernel(const FileDescriptor&, const std::filesystem::path&, const FileDescriptor&,
                                   const std::filesystem::path&, std::string_view, const std::function<void()>&) {
  return KernelCopyEnd::Unsupported;
}

}  // namespace quill
