/*
 * Takes the name's bytes as the path unchanged, whatever their source.
 */
#include "platform/CodePagePath.h"

#include <string>

namespace quill {

std::filesystem::path PathFromCodePage(std::string_view bytes, NameBytesFrom) {
  return std::filesystem::path(std::string(bytes));
}

}  // namespace quill
