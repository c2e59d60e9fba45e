#pragma once
// A name written by another program in bytes that are not UTF-8. Windows
// tools write names in a code page: Notepad's "ANSI" files in the ANSI
// code page, `dir /b` into a pipe in the console's. POSIX names are bytes,
// and pass as they are.

#include <filesystem>
#include <string_view>

namespace quill {

enum class NameBytesFrom { File, Console };

std::filesystem::path PathFromCodePage(std::string_view bytes, NameBytesFrom from);

}  // namespace quill
