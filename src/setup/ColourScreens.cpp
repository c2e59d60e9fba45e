/*
 * Lets the user pick colours from one shared list and stores them in the configuration record.
 * Both setup items go through PickFromColourList, which fills the caller's menu afresh, runs it
 * and turns the choice into a screen colour. A result of 0 means that nothing was picked, and the
 * record then keeps its value. The PCBoard item also draws a preview of the mappings and a prompt
 * before each pick.
 */
#include "setup/ColourScreens.h"

#include "config/ColourTable.h"
#include "screen/TextColours.h"
#include "toolkit/Banner.h"

namespace quill {

namespace {
constexpr std::uint8_t ListBoxColour = TextColour::LightBlue;
constexpr std::uint8_t LabelColour = TextColour::LightGrey;
constexpr int SeparatorListColumn = 28;
constexpr int PcbListColumn = 30;
constexpr int ListRow = 7;
constexpr int ListWidth = 23;

constexpr auto PreviewLead = Cp437("PCB =[");
constexpr auto PreviewMiddle = Cp437("]= -=> [=");
constexpr auto PreviewTail = Cp437("]=");
constexpr auto PreviewBlock = Cp437("███");
constexpr auto PromptLead = Cp437(" CoNVeRT PCB-CoLouR =[");
constexpr auto PromptBlock = Cp437("████");
constexpr auto PromptTail = Cp437("]= iNTo :");
constexpr int PromptColumn = 24;
constexpr int PromptRow = 4;
constexpr int PreviewFirstRow = 19;
constexpr int PreviewColumnStep = 27;
constexpr int PreviewRowsPerColumn = 5;

// A list text and the table entry at the same index belong together. This checks only that the
// counts agree; the order has to be kept by hand.
static_assert(ColourListTexts.size() == ColourTable.size());
static_assert(ColourListTexts[0].size() == 21 && ColourListTexts[3].size() == 22);
static_assert(PreviewLead.Size + 2 * PreviewBlock.Size + PreviewMiddle.Size + PreviewTail.Size == 23);
static_assert(PromptLead.Size + PromptBlock.Size + PromptTail.Size == 35);

// The screen colour of a 1-based list choice, or 0 for Esc.
std::uint8_t ScreenColourOf(int choice) {
  // Choice 1 is index 0 of the table. Callers take 0 as no choice, so black cannot be picked
  // through this list.
  if (choice < 1 || choice > static_cast<int>(ColourTable.size())) return 0;
  return ColourTable[static_cast<std::size_t>(choice - 1)].ScreenColour;
}

// The colour list with its left edge at the column; the screen colour of
// the entry picked, or 0 for Esc.
std::uint8_t PickFromColourList(TextConsole& console, PopupMenu& menu, int column) {
  menu.Reset(column, ListRow, ListWidth);
  console.SetForeground(ListBoxColour);
  for (const auto& text : ColourListTexts) menu.AddItem(text);
  return ScreenColourOf(menu.Run());
}

void WriteIn(TextConsole& console, std::uint8_t colour, std::string_view text) {
  console.SetForeground(colour);
  console.WriteText(text);
}

void DrawPreviewRow(TextConsole& console, const ConfigRecord& record, int pcbColour) {
  // Five colours go in each column, from rows 19 to 23, and the columns start at 2, 29 and 56.
  // Colour 8 gives 7 / 5 = 1 and 7 % 5 = 2, so it lands at column 29, row 21. A preview is 23
  // wide, which leaves 4 columns free before the next.
  const int column = 2 + PreviewColumnStep * ((pcbColour - 1) / PreviewRowsPerColumn);
  const int row = PreviewFirstRow + (pcbColour - 1) % PreviewRowsPerColumn;
  console.MoveTo(column, row);
  WriteIn(console, LabelColour, PreviewLead);
  // The PCBoard colour number serves directly as the foreground here; the second block shows what
  // it is mapped to.
  WriteIn(console, static_cast<std::uint8_t>(pcbColour), PreviewBlock);
  WriteIn(console, LabelColour, PreviewMiddle);
  // The stored value as it is: 0 hides the block, above 15 blinks.
  WriteIn(console, record.ColourMap(pcbColour), PreviewBlock);
  WriteIn(console, LabelColour, PreviewTail);
}

void DrawPreview(TextConsole& console, const ConfigRecord& record) {
  // Draws across the screen, 1, 6, 11, then 2, 7, 12 and so on; DrawPreviewRow works out the place
  // from the number alone.
  for (int j = 1; j <= PreviewRowsPerColumn; ++j) {
    for (int offset = 0; offset < ConfigRecord::PcbColours; offset += PreviewRowsPerColumn) {
      DrawPreviewRow(console, record, j + offset);
    }
  }
}

void DrawPrompt(TextConsole& console, int pcbColour) {
  console.MoveTo(PromptColumn, PromptRow);
  WriteIn(console, LabelColour, PromptLead);
  WriteIn(console, static_cast<std::uint8_t>(pcbColour), PromptBlock);
  WriteIn(console, LabelColour, PromptTail);
}
}  // namespace

void ChooseSeparatorColour(TextConsole& console, PopupMenu& menu, ConfigRecord& record) {
  const std::uint8_t colour = PickFromColourList(console, menu, SeparatorListColumn);
  if (colour != 0) record.SeparatorAttr = colour;
}

std::uint8_t PickColour(TextConsole& console, PopupMenu& menu) {
  return PickFromColourList(console, menu, PcbListColumn);
}

void MapPcbColours(TextConsole& console, PopupMenu& menu, ConfigRecord& record) {
  // The preview is drawn anew in each pass, so a colour picked in one pass shows in the next. Esc
  // only moves on to the next colour; it does not leave the loop.
  for (int pcbColour = 1; pcbColour <= ConfigRecord::PcbColours; ++pcbColour) {
    DrawSetupHeader(console);
    DrawPreview(console, record);
    DrawPrompt(console, pcbColour);
    const std::uint8_t colour = PickColour(console, menu);
    // ColourMap takes the 1-based colour number and gives access to the stored value, so the pick
    // is in the record at once.
    if (colour != 0) record.ColourMap(pcbColour) = colour;
  }
}

}  // namespace quill
