#include "site/ListLayout.h"

#include <algorithm>

#include "convert/engine/EntryLayout.h"
#include "convert/engine/SeparatorLine.h"
#include "view/CanvasLayout.h"

namespace quill {

namespace {

constexpr char TextLineMark = '\x08';
constexpr char ContinuationMark = '+';
constexpr char BoxCorner = '\xDA';

// Follows the lines as their bytes go into the layout, telling each line's
// kind from its first bytes once it has ended.
class EntryTracker {
 public:
  EntryTracker(const CanvasLayout& layout, EntryLayout entries) : layout_(layout), entries_(entries) {}

  void Take(std::string_view bytes) {
    if (atLineStart_) {
      lineRow_ = layout_.CursorRow();
      head_.clear();
      atLineStart_ = false;
    }
    head_.append(bytes.substr(0, std::min(bytes.size(), Lookahead - std::min(Lookahead, head_.size()))));
  }

  void EndLine() {
    std::string_view line = head_;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const int lastRow = std::max(lineRow_, layout_.CursorRow() - 1);
    const bool marked = !line.empty() && (line[0] == TextLineMark || line[0] == ContinuationMark);
    const bool separator = IsSeparatorShaped(line, {});
    if (!separator && !marked && (afterSeparator_ || IsEntryHead(line, entries_))) {
      entries.push_back({lineRow_, lastRow});
    } else if (inEntry_ && !separator && Continues(line)) {
      entries.back().Last = lastRow;
    } else {
      inEntry_ = false;
    }
    if (!entries.empty() && entries.back().Head == lineRow_) inEntry_ = true;
    afterSeparator_ = separator;
    atLineStart_ = true;
  }

  // A last line with no line end is a line all the same.
  void Finish() {
    if (!atLineStart_) EndLine();
  }

  std::vector<EntryRows> entries;

 private:
  // The rule decides within a line's first bytes, as a conversion's does.
  static constexpr std::size_t Lookahead = RuleLookahead;

  static bool Continues(std::string_view line) {
    if (line.empty() || line[0] == BoxCorner) return false;
    return line[0] == ContinuationMark || line[0] == ' ' || line[0] == '\t' || line[0] == '|';
  }

  const CanvasLayout& layout_;
  const EntryLayout entries_;
  std::string head_;
  int lineRow_ = 1;
  bool atLineStart_ = true;
  bool afterSeparator_ = false;
  bool inEntry_ = false;
};

}  // namespace

Result<LaidOutList> LayOutList(BlockSource& source, const ListLayoutOptions& options) {
  CanvasLayout layout(LayoutOptions{options.PcbCodes, options.RowLimit});
  EntryTracker tracker(layout, options.Entries);
  while (!layout.Ended()) {
    const Result<std::string_view> block = source.Next();
    if (!block) return block.Failure();
    std::string_view rest = block.Value();
    if (rest.empty()) break;
    // A line at a time into the layout, so each line's first row is known;
    // the layout sees every byte in order, as from one write.
    while (!rest.empty() && !layout.Ended()) {
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      const std::string_view piece = rest.substr(0, end);
      tracker.Take(piece);
      layout.Write(rest.substr(0, std::min(end + 1, rest.size())));
      if (end < rest.size()) tracker.EndLine();
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  }
  layout.Finish();
  tracker.Finish();
  // A line may start on the row past the last one the drawing has.
  std::erase_if(tracker.entries, [&](EntryRows entry) { return entry.Head > layout.Drawing().Rows(); });
  return LaidOutList{layout.TakeDrawing(), std::move(tracker.entries)};
}

}  // namespace quill
