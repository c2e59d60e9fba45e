/*
 * Bytes run through a state machine with plain text, the byte after an ESC, and the inside of a
 * control sequence as its states. Write and Finish feed Take, which passes text to TakeText and
 * sequence bytes to the ControlSequence, and has RunSequence act on a complete one. Cursor,
 * colours and bottom_ are shared by these steps. The cursor row may stand one past the canvas's
 * limit, so code that writes cells at the cursor checks for that first. Once ended_ is set,
 * further bytes are ignored. Finish must come last, as it releases the bytes held back.
 */
#include "view/CanvasLayout.h"

#include <algorithm>
#include <utility>

#include "screen/AnsiColourOrder.h"
#include "screen/ControlBytes.h"
#include "screen/TextColours.h"

namespace quill {

namespace {

constexpr int TabWidth = 8;

constexpr std::uint8_t LightBit = 0x08;
constexpr std::uint8_t DefaultForeground = 7;
constexpr std::uint8_t DefaultBackground = 0;

constexpr std::string_view PcbColourLead = "@X";
constexpr std::string_view PcbClearScreen = "@CLS@";

int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

// The start of an "@X" colour or an "@CLS@" that the next bytes may finish.
bool MayBecomePcbCode(std::string_view rest) {
  if (rest.size() < PcbClearScreen.size() && PcbClearScreen.starts_with(rest)) return true;
  const std::size_t codeSize = PcbColourLead.size() + 2;
  // With four bytes there is nothing left to wait for: the colour is whole or it is none. "@X1"
  // may still become one, "@XG" cannot.
  if (rest.size() >= codeSize || !PcbColourLead.starts_with(rest.substr(0, PcbColourLead.size()))) return false;
  for (std::size_t at = PcbColourLead.size(); at < rest.size(); ++at) {
    if (HexDigit(rest[at]) < 0) return false;
  }
  return true;
}

}  // namespace

CanvasLayout::CanvasLayout(LayoutOptions options) : options_(options), canvas_(options.RowLimit) {}

// Puts the separate parts together as a PC attribute byte: foreground 7, light and background 1
// without blink give 7 + 8 + 16 = 31.
std::uint8_t CanvasLayout::Attr() const {
  return static_cast<std::uint8_t>(foreground_ | (light_ ? LightBit : 0) | background_ << 4 |
                                   (blink_ ? TextColour::Blink : 0));
}

void CanvasLayout::SetAttr(std::uint8_t attr) {
  foreground_ = attr & 7;
  light_ = (attr & LightBit) != 0;
  background_ = (attr >> 4) & 7;
  blink_ = (attr & TextColour::Blink) != 0;
}

void CanvasLayout::Write(std::string_view bytes) {
  if (held_.empty()) return Take(bytes, true);
  // The held bytes move to a local string first, because Take may fill held_ again while it is
  // still reading them.
  const std::string joined = std::exchange(held_, std::string()).append(bytes);
  Take(joined, true);
}

void CanvasLayout::Finish() {
  const std::string rest = std::exchange(held_, std::string());
  // With nothing to follow, an unfinished code is drawn: "@CL" at the end of the file shows as
  // three glyphs.
  Take(rest, false);
}

void CanvasLayout::Take(std::string_view bytes, bool moreFollows) {
  holdAllowed_ = moreFollows;
  std::size_t at = 0;
  while (at < bytes.size() && !ended_) {
    const auto byte = static_cast<std::uint8_t>(bytes[at]);
    switch (state_) {
      case State::Text:
        at += TakeText(bytes.substr(at));
        break;
      case State::Escape:
        // The position moves on only for '[', so any other byte is looked at again as text: in ESC
        // ESC [ the first ESC is drawn and the second starts the sequence.
        state_ = State::Text;
        if (byte == '[') {
          sequence_.Start();
          state_ = State::Sequence;
          ++at;
        } else {
          Draw(ControlByte::Escape);  // an ESC that starts no sequence shows, and the byte after it is text
        }
        break;
      case State::Sequence:
        switch (sequence_.Take(byte)) {
          case ControlSequence::Step::More:
            ++at;
            break;
          case ControlSequence::Step::Final:
            ++at;
            state_ = State::Text;
            RunSequence();
            break;
          case ControlSequence::Step::Broken:
            // Dropped; the byte is text again, so a line end still ends the line.
            state_ = State::Text;
            break;
        }
        break;
    }
  }
}

std::size_t CanvasLayout::TakeText(std::string_view rest) {
  const auto byte = static_cast<std::uint8_t>(rest.front());
  if (byte == '@' && options_.PcbCodes) {
    // A result of 0 means no code starts here, and the '@' is drawn like any other glyph.
    if (const std::size_t taken = TakePcbCode(rest); taken != 0) return taken;
  }
  if (byte < 0x20) {
    TakeControl(byte);
  } else {
    Draw(byte);
  }
  return 1;
}

std::size_t CanvasLayout::TakePcbCode(std::string_view rest) {
  if (rest.starts_with(PcbColourLead) && rest.size() >= PcbColourLead.size() + 2) {
    const int high = HexDigit(rest[2]);
    const int low = HexDigit(rest[3]);
    if (high < 0 || low < 0) return 0;
    // The first digit is the background and blink, the second the foreground and light: "@X1F"
    // sets light 7 on 1.
    SetAttr(static_cast<std::uint8_t>(high << 4 | low));
    return PcbColourLead.size() + 2;
  }
  if (rest.starts_with(PcbClearScreen)) {
    EraseInDisplay(2);
    return PcbClearScreen.size();
  }
  if (holdAllowed_ && MayBecomePcbCode(rest)) {
    // The rest reaches to the end of the piece, so reporting all of it as consumed ends the loop
    // in Take; the bytes are read again with the next piece or in Finish.
    held_ = rest;
    return rest.size();
  }
  return 0;
}

void CanvasLayout::TakeControl(std::uint8_t byte) {
  switch (byte) {
    case ControlByte::CarriageReturn:
      column_ = 1;
      return;
    case ControlByte::LineFeed:
      // A new line, as ansilove and the BBS viewers draw it: a list with
      // Unix line ends reads as lines, not as a staircase.
      column_ = 1;
      LineFeed();
      return;
    case ControlByte::Backspace:
      // Only the cursor moves; the glyph there stays until something is drawn over it.
      column_ = std::max(column_ - 1, 1);
      return;
    case ControlByte::Tab:
      // Columns 1 to 8 go to 9, column 9 goes to 17. From column 73 the next stop would be 81, so
      // it is cut to 80 and a tab never wraps.
      column_ = std::min((column_ - 1) / TabWidth * TabWidth + TabWidth + 1, Canvas::Columns);
      return;
    case ControlByte::Bell:
      return;
    case ControlByte::EndOfFile:
      ended_ = true;
      return;
    case ControlByte::Escape:
      state_ = State::Escape;
      return;
    default:
      Draw(byte);  // every other control byte is a glyph on the PC screen
      return;
  }
}

bool CanvasLayout::EnsureRow() {
  // Merely standing past the last row is allowed, so a file whose final line end closes the last
  // row is not marked as truncated.
  if (row_ <= canvas_.RowLimit()) return true;
  canvas_.MarkTruncated();
  ended_ = true;
  return false;
}

void CanvasLayout::Draw(std::uint8_t glyph) {
  if (!EnsureRow()) return;
  canvas_.Set(column_, row_, Cell{glyph, Attr()});
  bottom_ = std::max(bottom_, row_);
  // As ANSI.SYS: the cursor leaves column 80 at once, so a line end right
  // after the 80th character leaves an empty row.
  if (column_ < Canvas::Columns) {
    ++column_;
  } else {
    column_ = 1;
    LineFeed();
  }
}

void CanvasLayout::LineFeed() {
  // Line ends beyond the limit leave the cursor waiting one row past it: with a limit of 100, row_
  // stays at 101.
  row_ = std::min(row_ + 1, canvas_.RowLimit() + 1);
  bottom_ = std::max(bottom_, row_);
}

int CanvasLayout::LowestReachableRow() const {
  // A cleared screen has bottom_ at 0 but counts as row 1, which makes the reach exactly one
  // screen height.
  return std::min(std::max(bottom_, 1) + ScreenModel::Rows - 1, canvas_.RowLimit());
}

// The current row is always allowed, even one past the limit. Otherwise a purely sideways move
// there would pull the cursor back onto the last row, and the next glyph would overwrite it.
void CanvasLayout::MoveTo(int column, int row) {
  column_ = std::clamp(column, 1, Canvas::Columns);
  // A caller's terminal stops the cursor at the bottom of its screen, so a
  // move makes no rows below it: a few bytes cannot draw a million rows.
  row_ = std::clamp(row, 1, std::max(LowestReachableRow(), row_));
}

void CanvasLayout::RunSequence() {
  if (sequence_.Foreign()) return;
  // A missing count and a count of 0 both move by one.
  const auto count = [this] { return std::max(sequence_.Value(0, 1), 1); };
  switch (sequence_.Final()) {
    case 'm':
      SelectGraphics();
      return;
    case 'A':
      MoveTo(column_, row_ - count());
      return;
    case 'B':
      MoveTo(column_, row_ + count());
      return;
    case 'C':
      MoveTo(column_ + count(), row_);
      return;
    case 'D':
      MoveTo(column_ - count(), row_);
      return;
    case 'H':
    case 'f':
      // The row comes first in the sequence: ESC [ 5 ; 10 H goes to column 10 of row 5.
      MoveTo(sequence_.Value(1, 1), sequence_.Value(0, 1));
      return;
    case 'J':
      EraseInDisplay(sequence_.Value(0, 0));
      return;
    case 'K':
      EraseInLine(sequence_.Value(0, 0));
      return;
    case 's':
      savedColumn_ = column_;
      savedRow_ = row_;
      return;
    case 'u':
      // Passing through MoveTo matters after a clear, when the saved row may lie below what can
      // now be reached.
      MoveTo(savedColumn_, savedRow_);
      return;
    default:
      return;
  }
}

void CanvasLayout::SelectGraphics() {
  bool swap = false;
  // A bare ESC [ m has no parameters but must still reset, so the loop runs once and Value
  // supplies the 0.
  const std::size_t count = std::max<std::size_t>(sequence_.Count(), 1);
  for (std::size_t index = 0; index < count; ++index) {
    const int value = sequence_.Value(index, 0);
    if (value == 0) {
      foreground_ = DefaultForeground;
      background_ = DefaultBackground;
      light_ = false;
      blink_ = false;
    } else if (value == 1) {
      light_ = true;
    } else if (value == 5) {
      blink_ = true;
    } else if (value == 7) {
      swap = true;
    } else if (value >= 30 && value <= 37) {
      // ANSI and VGA number the colours differently: red is 1 in ANSI and 4 in VGA.
      foreground_ = VgaColourOfAnsi(static_cast<std::uint8_t>(value - 30));
    } else if (value == 39) {
      foreground_ = DefaultForeground;
    } else if (value >= 40 && value <= 47) {
      background_ = VgaColourOfAnsi(static_cast<std::uint8_t>(value - 40));
    } else if (value == 49) {
      background_ = DefaultBackground;
    }
    // Any other parameter is skipped on its own; the rest still apply.
  }
  // The swap waits for the last parameter, so 7;31;40 gives black on red in any order. No reverse
  // flag is kept: a later sequence with 7 swaps the colours back.
  if (swap) std::swap(foreground_, background_);
}

void CanvasLayout::EraseInDisplay(int mode) {
  // Filling the row past the limit would make the canvas grow beyond it.
  const bool onCanvas = row_ <= canvas_.RowLimit();
  switch (mode) {
    case 0:
      if (onCanvas) canvas_.Fill(row_, column_, Canvas::Columns, BlankCell());
      canvas_.FillRows(row_ + 1, canvas_.Rows(), BlankCell());
      return;
    case 1:
      canvas_.FillRows(1, row_ - 1, BlankCell());
      if (onCanvas) canvas_.Fill(row_, 1, column_, BlankCell());
      return;
    case 2:
      // The cells are dropped, not filled, so the screen reads as Canvas::Blank whatever colour is
      // set. The current colours stay in force for what is drawn next.
      canvas_.Clear();
      column_ = 1;
      row_ = 1;
      bottom_ = 0;
      return;
    default:
      return;
  }
}

void CanvasLayout::EraseInLine(int mode) {
  if (row_ > canvas_.RowLimit()) return;
  switch (mode) {
    case 0:
      canvas_.Fill(row_, column_, Canvas::Columns, BlankCell());
      return;
    case 1:
      canvas_.Fill(row_, 1, column_, BlankCell());
      return;
    case 2:
      canvas_.Fill(row_, 1, Canvas::Columns, BlankCell());
      return;
    default:
      return;
  }
}

Canvas LayOutCanvas(std::string_view bytes, const LayoutOptions& options) {
  CanvasLayout layout(options);
  layout.Write(bytes);
  layout.Finish();
  return layout.TakeDrawing();
}

}  // namespace quill
