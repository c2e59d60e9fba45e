/*
 * Wires the caller's bytes through a block source and a line reader into ConvertList, whose output
 * a sink gathers in the returned string; the progress object merely fills a parameter.
 */
#include "convert/engine/InMemoryConversion.h"

#include "convert/engine/BlockSource.h"
#include "convert/engine/LineReader.h"
#include "convert/engine/LineRule.h"
#include "convert/engine/ListConversion.h"

namespace quill {

std::string ConvertListInMemory(std::string_view listBytes, const ConfigRecord& record, const RuleSet& rules) {
  MemoryBlocks blocks(listBytes);
  LineReader reader(blocks);
  std::string converted;
  StringSink out(converted);
  PassProgress unwatched;
  // Memory and strings do not fail.
  static_cast<void>(ConvertList(reader, record, rules, out, unwatched));
  return converted;
}

}  // namespace quill
