#pragma once
// A list laid out as `quill view --html` lays it out (the same bytes into
// the same layout, so the same canvas), with the rows where its file
// entries stand: each entry's head line and the continuation lines under
// it, for the page's anchors and the site's search.

#include <string>
#include <vector>

#include "convert/engine/BlockSource.h"
#include "convert/engine/SeparatorPass.h"
#include "platform/Result.h"
#include "view/Canvas.h"

namespace quill {

struct ListLayoutOptions {
  bool PcbCodes = false;                       // "@X" codes as colours
  EntryLayout Entries = EntryLayout::Counter;  // how a head is told in a list not converted yet
  int RowLimit = Canvas::DefaultRowLimit;
};

struct EntryRows {
  int Head = 0;  // the row the head line starts on
  int Last = 0;  // the last row of its last continuation line
};

struct LaidOutList {
  Canvas Drawing;
  std::vector<EntryRows> Entries;  // in the list's order
};

// The whole source, up to a Ctrl-Z or the row limit. An entry head is a
// line right below a separator line that carries no mark (a converted
// list, whatever its layout), or one the layout's rule takes for a head;
// the lines under it that carry the continuation mark or are indented
// belong to it.
Result<LaidOutList> LayOutList(BlockSource& source, const ListLayoutOptions& options);

}  // namespace quill
