/*
 * Sends each part through Write, so only what finds no room reaches Overflow.
 */
#include "convert/engine/LineSink.h"

namespace quill {

void LineSink::WriteLineInParts(std::string_view head, std::string_view mark, std::string_view tail) {
  Write(head);
  Write(mark);
  Write(tail);
  EndLine();
}

}  // namespace quill
