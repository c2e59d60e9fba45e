#include "convert/engine/SeparatorStream.h"

#include <algorithm>

#include "convert/engine/LayoutSurvey.h"

namespace quill {

namespace {

// The lines that start within the window, with the first bytes of one
// that runs past it.
constexpr std::size_t SurveyLimit = LayoutSurvey::Window + RuleLookahead;

}  // namespace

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

void SeparatorStream::Finish(LineSink& out) {
  heldAtFinish_ = holding_;
  if (choosing_) {
    // A short list: every line it has chose; kept for KeepsLayoutWith.
    chosenAtFinish_ = firstLines_;
    ChooseLayout(out);
    heldAtFinish_ = holding_;
  }
  if (holding_) ProduceHeld(false, out);
}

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
    windowBytes_ += DosLineEnd.size();
  }
  if (!cut && windowBytes_ < SurveyLimit) return;
  ChooseLayout(out);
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
      piece = {};
    } else {
      const std::size_t take = std::min(piece.size(), RuleLookahead - head_.size());
      head_.append(piece.substr(0, take));
      piece.remove_prefix(take);
      if (head_.size() < RuleLookahead && !endsLine) return;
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
  if (holding_) {
    if (IsCounterHead(lineStart) || IsColumn1Head(lineStart)) ++counts_.SeparatorsAboveHeads;
    ProduceHeld(OpensEntry(lineStart, rules_), out);
  }
  if (whole && IsSeparatorShaped(lineStart, rules_.Code)) {
    held_.assign(lineStart);
    holding_ = true;
    rest_ = Rest::NoOutput;
    return;
  }
  rest_ = Produce(lineStart, false, out) ? Rest::Copied : Rest::NoOutput;
}

void SeparatorStream::ProduceHeld(bool nextOpensEntry, LineSink& out) {
  holding_ = false;
  if (Produce(held_, nextOpensEntry, out)) out.EndLine();
}

bool SeparatorStream::Produce(std::string_view line, bool nextOpensEntry, LineSink& out) {
  SeparatorLines produced;
  if (work_ == SeparatorWork::Strip) {
    StripLineRule(line, nextOpensEntry, produced, rules_);
  } else {
    SeparatorLineRule(line, nextOpensEntry, state_, produced, rules_);
  }
  Count(produced);
  if (produced.WritesSeparator) out.Write(separatorLine_);
  if (!produced.WritesOutput) return false;
  out.Write(produced.Head);
  out.Write(produced.Mark);
  out.Write(produced.Tail);
  return true;
}

void SeparatorStream::Count(const SeparatorLines& produced) {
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
