#pragma once
// The conversion of a list's bytes, the same for a run and for a preview:
// the lines through the separator rule and, with pcb, the colour rule
// chained after it, in one reading; then, where the list ended at a
// Ctrl-Z that more bytes follow, those bytes as they are.

#include <optional>
#include <string>
#include <system_error>

#include "config/ConfigRecord.h"
#include "convert/engine/ChainedRules.h"
#include "convert/engine/ColourPass.h"
#include "convert/engine/LineReader.h"
#include "convert/engine/LineRule.h"
#include "convert/engine/LineSink.h"
#include "convert/engine/SeparatorPass.h"
#include "platform/Result.h"

namespace quill {

// Which rules run, and which lines the separator rule takes as entry heads.
struct ListRules {
  bool PcbMode = false;
  EntryLayout Entries = EntryLayout::Counter;
};

// What the rules did, counted as they did it.
struct ListCounts {
  SeparatorCounts Separators;
  ColourCounts Colours;
};

Result<ListCounts> ConvertList(LineReader& reader, const ConfigRecord& config, const ListRules& rules, LineSink& out,
                               PassProgress& progress);

// The rules kept over a list's bytes read in more than one go: lines that
// a list gained at its end, converted after the rest, come out as one
// conversion of the longer list writes them, where the bytes before them
// ended at a line end and held no Ctrl-Z.
class ListConverter {
 public:
  ListConverter(const ConfigRecord& config, const ListRules& rules);
  ListConverter(const ListConverter&) = delete;
  ListConverter& operator=(const ListConverter&) = delete;
  ~ListConverter() = default;

  // Every line reader gives, after the lines converted before.
  Status Convert(LineReader& reader, LineSink& out, PassProgress& progress);
  ListCounts Counts() const;

 private:
  SeparatorStream separator_;
  std::optional<ColourStream> colours_;
  std::optional<ChainedRules> both_;
  LineRule* rule_;
};

// A list counted so must not be written: it has separator lines of an
// earlier run but no entry head in this layout, so it was converted in
// another one, and this run would mark every entry as text for good.
bool ConvertedInOtherLayout(const ListCounts& counts);
// The reason of an Error for such a list, naming the layout to use.
std::error_code ConvertedInAnotherLayout(EntryLayout layout);
// A list with lines and no entry head in this layout: worth a warning.
bool FoundNoEntry(const ListCounts& counts);
// The name of the layout, as --entries takes it.
const char* LayoutName(EntryLayout layout);

}  // namespace quill
