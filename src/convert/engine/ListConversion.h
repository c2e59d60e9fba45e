#pragma once
// The conversion of a list's bytes, the same for a run and for a preview:
// the lines through the separator rule and, with pcb, the colour rule
// chained after it, in one reading (or through the way back, for strip);
// then, where the list ended at a Ctrl-Z that more bytes follow, those
// bytes as they are.

#include <cstddef>
#include <optional>
#include <string>
#include <system_error>

#include "config/ConfigRecord.h"
#include "convert/engine/ColourPass.h"
#include "convert/engine/LineReader.h"
#include "convert/engine/LineRule.h"
#include "convert/engine/LineSink.h"
#include "convert/engine/RuleSet.h"
#include "convert/engine/SeparatorStream.h"
#include "platform/Result.h"

namespace quill {

// What --entries=auto makes of a list: its layout and the entries found.
struct LayoutFinding {
  EntryLayout Layout = EntryLayout::Counter;
  std::size_t Entries = 0;
};

// What the rules did, counted as they did it.
struct ListCounts {
  SeparatorCounts Separators;
  ColourCounts Colours;
  EntryLayout Layout = EntryLayout::Counter;  // the one taken, asked for or chosen
  bool LayoutAsked = false;
  // Where the layout asked for found no entry: what auto finds instead.
  std::optional<LayoutFinding> AutoFinds;
};

Result<ListCounts> ConvertList(LineReader& reader, const ConfigRecord& config, const RuleSet& rules, LineSink& out,
                               PassProgress& progress);

// A list counted so must not be written: the layout asked for finds no
// entry head in it (what auto finds was looked for), but separator lines
// stand above heads of another, so it was converted in that one, and this
// run would mark every entry as text for good.
bool ConvertedInOtherLayout(const ListCounts& counts);
// The reason of an Error for such a list, naming the layout auto takes.
std::error_code ConvertedInAnotherLayout(EntryLayout asked, EntryLayout autoTakes);
// A list with lines and no entry head in its layout: worth a warning.
bool FoundNoEntry(const ListCounts& counts);

}  // namespace quill
