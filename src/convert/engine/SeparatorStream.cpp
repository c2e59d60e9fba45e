/*
 * Runs the separator rule over a list that arrives in arbitrary pieces or in batches of whole
 * lines, and writes the result to a sink. While the layout is still open, Survey collects lines
 * and ChooseLayout replays them through FeedLine; after that, input goes to the rule directly.
 * Decide settles a line once enough of its start is in, and rest_ carries between calls whether
 * its remaining bytes are copied. A separator-shaped line depends on its successor, so it waits in
 * held_ until the next line or Finish resolves it, which keeps the output in input order.
 */
#include "convert/engine/SeparatorStream.h"

#include <algorithm>

#include "convert/engine/LayoutSurvey.h"

namespace quill {

namespace {

// The lines that start within the window, with the first bytes of one
// that runs past it.
constexpr std::size_t SurveyLimit = LayoutSurvey::Window + RuleLookahead;

}  // namespace

// rules_ has to be built before separatorLine_, which reads its Line; the members are declared in
// that order. With auto, Counter is a placeholder: no line goes through the rule until
// ChooseLayout has set the surveyed layout.
SeparatorStream::SeparatorStream(const ConfigRecord& config, LayoutChoice layout, SeparatorWork work, bool colours)
    : rules_(MakeSeparatorRules(config, AskedLayout(layout).value_or(EntryLayout::Counter), colours)),
      separatorLine_(rules_.Line + std::string(DosLineEnd)),
      work_(work),
      choosing_(!AskedLayout(layout)) {
  head_.reserve(RuleLookahead);
  held_.reserve(MaxOldSeparatorLength);
  if (choosing_) firstLines_.reserve(SurveyLimit);
}

void SeparatorStream::Feed(std::string_view piece, bool endsLine, LineSink& out) {
  if (choosing_) return Survey(piece, endsLine, out);
  FeedLine(piece, endsLine, out);
}

std::size_t SeparatorStream::FeedLines(std::span<const std::string_view> lines, LineSink& out) {
  std::size_t fed = 0;
  while (fed < lines.size() && !out.Failed()) {
    const std::string_view line = lines[fed++];
    if (choosing_) {
      Survey(line, true, out);
      continue;
    }
    // The held line precedes this one in the list, and held_ has room for one line, so it is
    // resolved first.
    if (holding_) ResolveHeld(line, out);
    if (!IsSeparatorShaped(line, rules_.Code)) {
      ProduceWhole(line, false, out);
    } else if (fed < lines.size()) {
      ProduceAbove(line, lines[fed], out);  // the next line is at hand: no need to hold this one
    } else {
      Hold(line);
    }
  }
  return fed;
}

// Choosing comes first because the replay can itself leave a line held. A line held here has no
// successor, so it is written as an ordinary line and not dropped as an old separator.
void SeparatorStream::Finish(LineSink& out) {
  if (choosing_) {
    // A short list: every line it has chose; kept for KeepsLayoutWith.
    chosenAtFinish_ = firstLines_;
    ChooseLayout(out);
  }
  heldAtFinish_ = holding_;
  if (holding_) ProduceHeld(false, out);
}

// Repeats the survey over the lines kept at Finish plus more, with the same limit, and compares
// the layouts. With nothing kept, there is no choice to overturn.
bool SeparatorStream::KeepsLayoutWith(std::string_view more) const {
  if (chosenAtFinish_.empty()) return true;
  std::string lines = chosenAtFinish_;
  AppendSurveyLines(lines, more, SurveyLimit);
  return SurveyLayout(lines, rules_) == rules_.Layout;
}

void SeparatorStream::Survey(std::string_view piece, bool endsLine, LineSink& out) {
  const std::size_t take = std::min(piece.size(), SurveyLimit - windowBytes_);
  firstLines_.append(piece.substr(0, take));
  windowBytes_ += take;
  const bool cut = take < piece.size();
  if (!cut && endsLine) {
    firstLines_ += LineFeedChar;
    // Counts the line end at its size in the list, though firstLines_ stores a single LF: a
    // 10-byte line adds 11 bytes there and 12 here.
    windowBytes_ += DosLineEnd.size();
  }
  if (!cut && windowBytes_ < SurveyLimit) return;
  ChooseLayout(out);
  // The window filled up inside this piece. ChooseLayout has replayed the first part as an
  // unfinished line, and the remainder continues it.
  if (cut) FeedLine(piece.substr(take), endsLine, out);
}

void SeparatorStream::ChooseLayout(LineSink& out) {
  rules_.Layout = SurveyLayout(firstLines_, rules_);
  choosing_ = false;
  std::string_view lines = firstLines_;
  while (!lines.empty()) {
    const std::size_t end = lines.find(LineFeedChar);
    if (end == std::string_view::npos) {
      FeedLine(lines, false, out);  // the line goes on in the pieces to come
      break;
    }
    FeedLine(lines.substr(0, end), true, out);
    lines.remove_prefix(end + 1);
  }
  firstLines_.clear();
  firstLines_.shrink_to_fit();
}

void SeparatorStream::FeedLine(std::string_view piece, bool endsLine, LineSink& out) {
  if (rest_ == Rest::Undecided) {
    if (head_.empty() && (endsLine || piece.size() >= RuleLookahead)) {
      // The usual case: the piece holds all the rule needs.
      Decide(piece, endsLine, out);
      // Decide has dealt with the entire piece; emptied so that it is not written again below.
      piece = {};
    } else {
      const std::size_t take = std::min(piece.size(), RuleLookahead - head_.size());
      head_.append(piece.substr(0, take));
      piece.remove_prefix(take);
      if (head_.size() < RuleLookahead && !endsLine) return;
      // The line is whole only if it ended and none of it is left outside head_; otherwise the
      // remainder is copied below.
      Decide(head_, endsLine && piece.empty(), out);
      head_.clear();
    }
  }
  if (rest_ == Rest::Copied && !piece.empty()) out.Write(piece);
  if (!endsLine) return;
  if (rest_ == Rest::Copied) out.EndLine();
  rest_ = Rest::Undecided;
}

void SeparatorStream::Decide(std::string_view lineStart, bool whole, LineSink& out) {
  if (holding_) ResolveHeld(lineStart, out);
  if (whole && IsSeparatorShaped(lineStart, rules_.Code)) {
    Hold(lineStart);
    // Suppresses the line end as well: ProduceWhole writes it when the held line is resolved.
    rest_ = Rest::NoOutput;
    return;
  }
  rest_ = Produce(lineStart, out) ? Rest::Copied : Rest::NoOutput;
}

void SeparatorStream::Hold(std::string_view line) {
  held_.assign(line);
  holding_ = true;
}

void SeparatorStream::ResolveHeld(std::string_view nextStart, LineSink& out) {
  holding_ = false;
  ProduceAbove(held_, nextStart, out);
}

void SeparatorStream::ProduceAbove(std::string_view line, std::string_view nextStart, LineSink& out) {
  // Counts heads of both kinds, whatever the run's layout, while the removal below follows rules_.
  // A separator above a head that opens no entry under those rules is counted here but kept.
  if (IsCounterHead(nextStart) || IsColumn1Head(nextStart)) ++counts_.SeparatorsAboveHeads;
  ProduceWhole(line, OpensEntry(nextStart, rules_), out);
}

void SeparatorStream::ProduceHeld(bool nextOpensEntry, LineSink& out) {
  holding_ = false;
  ProduceWhole(held_, nextOpensEntry, out);
}

bool SeparatorStream::Produce(std::string_view lineStart, LineSink& out) {
  // The next line may be unknown, but false is enough: it matters only for whole separator-shaped
  // lines, which take the held path.
  const LineOutput output = Apply(lineStart, false, out);
  if (output == LineOutput::None) return false;
  const LineParts parts = PartsOf(output, lineStart);
  out.Write(parts.Head);
  out.Write(parts.Mark);
  out.Write(parts.Tail);
  return true;
}

// This and the next two run for every line of a list: inlined into the
// loop over the lines, where a call would cost as much as their work.
[[gnu::always_inline]] inline void SeparatorStream::ProduceWhole(std::string_view line, bool nextOpensEntry,
                                                                 LineSink& out) {
  const LineOutput output = Apply(line, nextOpensEntry, out);
  if (output == LineOutput::None) return;
  const LineParts parts = PartsOf(output, line);
  out.WriteLine(parts.Head, parts.Mark, parts.Tail);
}

[[gnu::always_inline]] inline LineOutput SeparatorStream::Apply(std::string_view line, bool nextOpensEntry,
                                                                LineSink& out) {
  const LineAction action = work_ == SeparatorWork::Strip ? StripLineAction(line, nextOpensEntry, rules_)
                                                          : SeparatorLineAction(line, nextOpensEntry, state_, rules_);
  Count(action);
  if (action.WritesSeparator) out.Write(separatorLine_);
  return action.Output;
}

[[gnu::always_inline]] inline void SeparatorStream::Count(const LineAction& produced) {
  ++counts_.Lines;
  if (produced.WritesSeparator) ++counts_.SeparatorsWritten;
  switch (produced.Kind) {
    case LineKind::Text:
      ++counts_.TextLines;
      break;
    case LineKind::EntryHead:
      ++counts_.EntryHeads;
      break;
    case LineKind::Continuation:
      ++counts_.ContinuationLines;
      break;
    case LineKind::OldSeparator:
      ++counts_.OldSeparatorsRemoved;
      break;
    case LineKind::Unmarked:
      break;
  }
}

}  // namespace quill
