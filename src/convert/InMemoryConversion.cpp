/*
 * Runs the separator rule over a list held in memory and, in pcb mode, the colour rule over that
 * result.
 */
#include "convert/InMemoryConversion.h"

#include "convert/BlockSource.h"
#include "convert/ColourPass.h"
#include "convert/LineReader.h"
#include "convert/LineStream.h"
#include "convert/SeparatorPass.h"

namespace quill {
namespace {

std::string RunPass(std::string_view bytes, LineStream& rule) {
  MemoryBlocks blocks(bytes);
  LineReader reader(blocks);
  std::string converted;
  StringSink out(converted);
  PassProgress unwatched;
  // Each pass drains its reader completely before the next one starts.
  static_cast<void>(StreamLines(reader, rule, out, unwatched));  // memory and strings do not fail
  return converted;
}

}  // namespace

std::string ConvertListInMemory(std::string_view listBytes, const ConfigRecord& record, bool pcbMode) {
  SeparatorStream separator(record);
  std::string converted = RunPass(listBytes, separator);
  if (!pcbMode) return converted;
  // The colour rule reads the separator's output, not listBytes, so its input lines already end in
  // CR LF.
  ColourStream colours(record);
  return RunPass(converted, colours);
}

}  // namespace quill
