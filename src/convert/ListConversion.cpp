#include "convert/ListConversion.h"

#include <optional>

#include "convert/ChainedStream.h"
#include "convert/ColourPass.h"
#include "convert/SeparatorPass.h"

namespace quill {

Status ConvertList(LineReader& reader, const ConfigRecord& config, bool pcbMode, LineSink& out,
                   PassProgress& progress) {
  SeparatorStream separator(config);
  std::optional<ColourStream> colours;
  std::optional<ChainedStream> both;
  LineStream* rule = &separator;
  if (pcbMode) {
    colours.emplace(config);
    // Every colour code begins with "@": a line without one comes out of
    // the colour rule as it went in.
    rule = &both.emplace(separator, *colours, '@');
  }
  if (Status streamed = StreamLines(reader, *rule, out, progress); !streamed) return streamed;
  return reader.CopyTail(out);
}

}  // namespace quill
