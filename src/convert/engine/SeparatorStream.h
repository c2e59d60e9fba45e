#pragma once
// The separator pass over lines that come in pieces: each line is decided
// from its first bytes and the rest copied; a line of an old separator's
// shape waits (at most 255 bytes) for the first bytes of the next, which
// tell whether it stands above an entry. With --entries=auto the first
// 64 KiB of lines wait for the layout to be chosen from them.

#include <cstddef>
#include <string>
#include <string_view>

#include "config/ConfigRecord.h"
#include "convert/engine/LineRule.h"
#include "convert/engine/SeparatorPass.h"

namespace quill {

// What one pass did, counted as it goes. The way back counts the marks it
// took out in the same fields.
struct SeparatorCounts {
  std::size_t Lines = 0;  // read
  std::size_t TextLines = 0;
  std::size_t EntryHeads = 0;
  std::size_t ContinuationLines = 0;
  std::size_t SeparatorsWritten = 0;
  std::size_t OldSeparatorsRemoved = 0;
  // Lines of a separator's shape right above an entry head of any layout.
  std::size_t SeparatorsAboveHeads = 0;
  bool operator==(const SeparatorCounts&) const = default;
};

// Which rule the pass runs: the marks, or the way back.
enum class SeparatorWork { Mark, Strip };

class SeparatorStream final : public LineRule {
 public:
  // colours: a pcb run, whose colour rule rewrites the separator line too.
  SeparatorStream(const ConfigRecord& config, LayoutChoice layout, SeparatorWork work = SeparatorWork::Mark,
                  bool colours = false);
  void Feed(std::string_view piece, bool endsLine, LineSink& out) override;
  std::size_t FeedLines(std::span<const std::string_view> lines, LineSink& out) override;
  void Finish(LineSink& out) override;
  const SeparatorCounts& Counts() const { return counts_; }
  // The layout asked for, or the one chosen (known once a line was
  // written, or after Finish).
  EntryLayout Layout() const { return rules_.Layout; }
  // Lines fed after Finish come out as one pass over all the lines gives
  // them: Finish decided no line's kind for want of the line after it, and
  // chose no layout from a window those lines would have filled further
  // (or they would leave the choice as it is: KeepsLayoutWith).
  bool ContinuesAlike() const { return !heldAtFinish_; }
  bool LayoutChosenAtFinish() const { return !chosenAtFinish_.empty(); }
  // Whether more lines after the last (their first bytes, as the list
  // holds them) would leave auto's choice as Finish made it.
  bool KeepsLayoutWith(std::string_view more) const;

 private:
  void Survey(std::string_view piece, bool endsLine, LineSink& out);
  void ChooseLayout(LineSink& out);
  void FeedLine(std::string_view piece, bool endsLine, LineSink& out);
  void Decide(std::string_view lineStart, bool whole, LineSink& out);
  void Hold(std::string_view line);
  // The held line, now that the first bytes of the next are in.
  void ResolveHeld(std::string_view nextStart, LineSink& out);
  // A line of a separator's shape, decided with the next one's first bytes.
  void ProduceAbove(std::string_view line, std::string_view nextStart, LineSink& out);
  void ProduceHeld(bool nextOpensEntry, LineSink& out);
  // The start of a line that does not stand above the next one: whether
  // its rest is to be copied.
  bool Produce(std::string_view lineStart, LineSink& out);
  void ProduceWhole(std::string_view line, bool nextOpensEntry, LineSink& out);
  // The rule over a line (or its start), counted, its separator written:
  // how the line is to be written.
  LineOutput Apply(std::string_view line, bool nextOpensEntry, LineSink& out);
  void Count(const LineAction& produced);

  SeparatorRules rules_;
  const std::string separatorLine_;  // with its line end: one write
  const SeparatorWork work_;
  bool choosing_;           // the layout is still to be chosen from firstLines_
  std::string firstLines_;  // meanwhile: the lines, each ended by an LF
  std::size_t windowBytes_ = 0;
  SeparatorState state_;
  std::string head_;  // the line's first bytes, while they come in short pieces
  std::string held_;  // a line of a separator's shape, whole, waiting for the next
  bool holding_ = false;
  enum class Rest { Undecided, Copied, NoOutput };
  Rest rest_ = Rest::Undecided;
  SeparatorCounts counts_;
  bool heldAtFinish_ = false;
  std::string chosenAtFinish_;  // the lines the layout was chosen from at Finish, if it was
};

}  // namespace quill
