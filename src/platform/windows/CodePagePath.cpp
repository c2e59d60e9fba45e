#include "platform/CodePagePath.h"

#include <windows.h>

#include <string>

#include "platform/windows/WideText.h"

namespace quill {

namespace {

// A program without a console (a scheduled task) still reads a pipe that
// a console program wrote: the OEM code page is the console's default.
UINT CodePageOf(NameBytesFrom from) {
  if (from == NameBytesFrom::File) return ::GetACP();
  const UINT console = ::GetConsoleCP();
  return console != 0 ? console : ::GetOEMCP();
}

}  // namespace

std::filesystem::path PathFromCodePage(std::string_view bytes, NameBytesFrom from) {
  if (bytes.empty()) return {};
  const UINT codePage = CodePageOf(from);
  const int size = static_cast<int>(bytes.size());
  const int needed = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  // A code page the system cannot read: the name as UTF-8 would be, with
  // U+FFFD for what is not, so that the message shows what was there.
  if (needed <= 0) return std::filesystem::path(WidenUtf8(bytes));
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  ::MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), needed);
  return std::filesystem::path(wide);
}

}  // namespace quill
