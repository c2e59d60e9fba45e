/*
 * Tallies entry heads line by line, then picks a layout from the tallies. SurveyListStart turns
 * raw bytes into LF-ended lines, SurveyLayout feeds them to one LayoutSurvey, and Choice lets
 * heads right below separator-shaped lines outweigh the rest.
 */
#include "convert/engine/LayoutSurvey.h"

#include <algorithm>

#include "convert/engine/LineSink.h"

namespace quill {

void LayoutSurvey::Add(std::string_view line) {
  const bool separator = line == rules_.Line || line == rules_.Written;
  const bool counter = !separator && IsCounterHead(line);
  const bool column1 = !separator && IsColumn1Head(line);
  if (afterSeparator_ && (counter || column1)) {
    ++headsUnderSeparators_;
    if (counter) ++counterHeadsUnderSeparators_;
  }
  if (counter) ++counterHeads_;
  if (column1) ++column1Heads_;
  // Set last: the test above needs the previous line's shape.
  afterSeparator_ = IsSeparatorShaped(line, rules_.Code);
}

EntryLayout LayoutSurvey::Choice() const {
  if (headsUnderSeparators_ > 0) {
    return 2 * counterHeadsUnderSeparators_ >= headsUnderSeparators_ ? EntryLayout::Counter : EntryLayout::Column1;
  }
  // Three counter heads against six column1 heads give Counter, against seven Column1; the zero
  // test keeps a headless list from becoming Counter.
  return counterHeads_ > 0 && 2 * counterHeads_ >= column1Heads_ ? EntryLayout::Counter : EntryLayout::Column1;
}

EntryLayout SurveyLayout(std::string_view firstLines, const SeparatorRules& rules) {
  LayoutSurvey survey(rules);
  std::size_t start = 0;
  while (!firstLines.empty() && start < LayoutSurvey::Window) {
    const std::size_t end = std::min(firstLines.find(LineFeedChar), firstLines.size());
    const std::string_view line = firstLines.substr(0, end);
    survey.Add(line);
    // Counts two end bytes though one LF is stored: 10 bytes advance 12.
    start += line.size() + DosLineEnd.size();
    firstLines.remove_prefix(std::min(end + 1, firstLines.size()));
  }
  return survey.Choice();
}

void AppendSurveyLines(std::string& lines, std::string_view listStart, std::size_t limit) {
  for (std::size_t at = 0; at < listStart.size() && lines.size() < limit;) {
    const std::size_t end = std::min(listStart.find(LineFeedChar, at), listStart.size());
    std::string_view line = listStart.substr(at, end - at);
    if (line.ends_with(CarriageReturnChar)) line.remove_suffix(1);
    lines.append(line);
    lines += LineFeedChar;
    at = end + 1;
  }
}

EntryLayout SurveyListStart(std::string_view listStart, const SeparatorRules& rules) {
  std::string lines;
  // Only an unended last line grows, by one LF, so this limit never cuts the list.
  AppendSurveyLines(lines, listStart, listStart.size() + 1);
  return SurveyLayout(lines, rules);
}

}  // namespace quill
