#pragma once
// Which rules a run applies to a list, as one value handed down from the
// command line to the engine.

#include "convert/engine/EntryLayout.h"

namespace quill {

// Mark: separator lines and marks. MarkAndColours: the same, then PCBoard
// colour codes to ANSI (`quill pcb`). Strip: the marks taken out again
// (`quill strip`).
enum class ListPass { Mark, MarkAndColours, Strip };

struct RuleSet {
  ListPass Pass = ListPass::Mark;
  // Which lines open an entry, for the marks and for the way back.
  LayoutChoice Entries = LayoutChoice::Auto;

  bool Colours() const { return Pass == ListPass::MarkAndColours; }
  bool Strips() const { return Pass == ListPass::Strip; }
};

}  // namespace quill
