#pragma once
// The layout a list shows, for --entries=auto: decided from the lines that
// start in its first 64 KiB, before a byte of it is written.

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/engine/EntryLayout.h"
#include "convert/engine/SeparatorPass.h"

namespace quill {

// Where separator lines stand right above entry heads (of the counter or
// the column1 layout), the list was converted before: it keeps the layout
// those heads show, counter when at least half of them are counter heads.
// Where none do: counter when the list has a counter head and at least
// half as many counter heads as column1 heads; else column1.
class LayoutSurvey {
 public:
  // Lines are measured with CR LF ends, whatever they had.
  static constexpr std::size_t Window = 64 * 1024;

  // rules: the settings' separator line, which is no entry head, and its
  // code, for the separator lines' shape; their layout plays no part.
  explicit LayoutSurvey(const SeparatorRules& rules) : rules_(rules) {}
  // The lines in order: each whole, or at least its first RuleLookahead bytes.
  void Add(std::string_view line);
  EntryLayout Choice() const;

 private:
  const SeparatorRules& rules_;
  bool afterSeparator_ = false;
  std::size_t headsUnderSeparators_ = 0;
  std::size_t counterHeadsUnderSeparators_ = 0;
  std::size_t counterHeads_ = 0;
  std::size_t column1Heads_ = 0;
};

// The choice over firstLines: lines each ended by an LF (no line holds
// one), of which those that start within the window count; the last may
// be cut short.
EntryLayout SurveyLayout(std::string_view firstLines, const SeparatorRules& rules);

// The choice over a list's first bytes as the file holds them (CR LF or
// LF line ends), the window's worth of them or all there are.
EntryLayout SurveyListStart(std::string_view listStart, const SeparatorRules& rules);

// listStart's lines appended to lines in SurveyLayout's form, up to limit bytes.
void AppendSurveyLines(std::string& lines, std::string_view listStart, std::size_t limit);

}  // namespace quill
