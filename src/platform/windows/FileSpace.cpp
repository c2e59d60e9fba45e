#include "platform/FileSpace.h"

#include <windows.h>

#include <string>

namespace quill {

// Windows reserves room only by setting the file's size (or its
// allocation size, which an open handle loses again), so nothing is done.
Status ReserveSpace(const FileDescriptor&, const std::filesystem::path&, std::int64_t, std::string_view) { return {}; }

Status SetFileLength(const FileDescriptor& file, const std::filesystem::path& path, std::int64_t length,
                     std::string_view action) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = length;
  if (::SetFileInformationByHandle(file.Get(), FileEndOfFileInfo, &end, sizeof end)) return {};
  return Error{std::string(action), path, LastSystemError()};
}

}  // namespace quill
