/*
 * Runs a full-window pager over a canvas that is laid out only as far as needed. Viewer::Run
 * loops: Follow lays out the window's rows and fits the position to them, ShowPlace draws, ReadKey
 * waits, and the key then scrolls, searches or leaves. Long work (going to the end, searching
 * down) steps the feed and looks at the keyboard now and then; keys that come meanwhile wait in
 * typedAhead_ and are read before new ones. DrawViewer composes a frame from its arguments alone,
 * and LeaveScreen copies the last view to the console's screen.
 */
#include "view/ViewerScreen.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>

#include "screen/KeyCodes.h"
#include "screen/TextColours.h"
#include "toolkit/VideoHelpers.h"
#include "view/CanvasSearch.h"
#include "view/ViewerPosition.h"
#include "view/ViewerStatus.h"

namespace quill {

namespace {

constexpr std::uint8_t StatusAttr = TextColour::LightGrey << 4 | TextColour::Black;
constexpr std::uint8_t MatchAttr = TextColour::Brown << 4 | TextColour::White;
// Blocks laid out between two looks at the keyboard while the viewer is
// busy: a few milliseconds of work.
constexpr int StepsBetweenLooks = 8;
// With the slash and the cursor mark the longest prompt takes 62 of the row's 80 columns, so it is
// not cut.
constexpr std::size_t MaxSearchText = 60;
// Many terminals send this code for the Backspace key, so Prompt takes both.
constexpr std::uint8_t Delete = 0x7F;

constexpr Key EscKey = Key::Char(KeyChar::Escape);
constexpr Key ResizeKey = Key::Scan(WindowResizedScanCode);

class Viewer {
 public:
  // position_ starts on an empty canvas until the first Follow. Its initialiser calls
  // WindowRows(), which reads console_, so console_ must stay declared before it.
  Viewer(TextConsole& console, std::string_view name, std::string_view note, CanvasFeed& feed)
      : console_(console), name_(name), note_(note), feed_(feed), position_(0, WindowRows()) {}

  void Run();

 private:
  int WindowRows() const { return console_.Output().SurfaceRows() - 1; }
  const Canvas& Drawing() const { return feed_.Drawing(); }
  Key ReadKey();  // a key typed ahead first
  Key ReadConsoleKey();
  void Show(const std::string& status);
  void ShowPlace();
  void Follow();  // the window's rows laid out, the position kept on the canvas
  void GoTo(int firstRow);
  // Between steps of long work: the progress on the status row; true when
  // Esc or q asked to stop it.
  bool StopAsked(std::string_view progress);
  void LayOutToEnd();
  bool Prompt();
  void Find(bool forward);
  std::optional<int> FindDown(int from);
  // The last match may have been scrolled away. With the first row 10 and 24 window rows, matches
  // on rows 10 to 33 count.
  bool MatchOnView() const {
    return match_ && *match_ >= position_.FirstRow() && *match_ < position_.FirstRow() + position_.WindowRows();
  }
  void LeaveScreen();

  TextConsole& console_;
  const std::string name_;
  const std::string note_;
  CanvasFeed& feed_;
  ViewerPosition position_;
  std::string typed_;   // the text of the last search, as typed
  std::string folded_;  // the same, as FoldCase makes it
  std::optional<int> match_;
  std::string message_;         // said once, in place of the name
  std::deque<Key> typedAhead_;  // keys that came while the viewer was busy
};

Key Viewer::ReadKey() {
  if (!typedAhead_.empty()) {
    const Key key = typedAhead_.front();
    typedAhead_.pop_front();
    return key;
  }
  return ReadConsoleKey();
}

Key Viewer::ReadConsoleKey() { return console_.WaitKeyPress(); }

void Viewer::Show(const std::string& status) {
  TallSurface surface(console_.Output().SurfaceRows());
  DrawViewer(surface, Drawing(), position_.FirstRow(), folded_, status);
  console_.Output().PresentSurface(console_.Screen(), surface);
}

void Viewer::ShowPlace() {
  const ViewerPlace place{position_.FirstRow(), Drawing().Rows(), feed_.Complete(),
                          position_.PerCent(feed_.Complete(), feed_.ReadFraction()), Drawing().Truncated()};
  Show(message_.empty() ? ViewerStatusText(name_, place, note_) : ViewerStatusText(message_, place));
}

// The feed goes first, because the position is kept within the rows the canvas has: row 10 in a
// 24-row window needs rows up to 33. Run calls this before each frame, which also takes in a new
// window height.
void Viewer::Follow() {
  const int rows = WindowRows();
  feed_.ExtendTo(position_.FirstRow() + rows - 1);
  position_.SetCanvasRows(Drawing().Rows());
  position_.SetWindowRows(rows);
}

void Viewer::GoTo(int firstRow) {
  // EndRow is the largest int, so adding the window's rows to it would overflow. If the reader
  // stops the layout, MoveTo goes to the end of what is there.
  if (firstRow == ViewerPosition::EndRow) {
    LayOutToEnd();
  } else {
    feed_.ExtendTo(firstRow + position_.WindowRows() - 1);
  }
  position_.SetCanvasRows(Drawing().Rows());
  position_.MoveTo(firstRow);
}

bool Viewer::StopAsked(std::string_view progress) {
  Show(ViewerPromptText(progress));
  // Only Esc and q act at once; other keys wait their turn, as typed ahead.
  while (console_.KeyWaiting()) {
    // Read from the console itself: ReadKey would hand back the keys just queued here. Esc is used
    // up, while q is queued as well and is read again once the work has stopped.
    const Key key = ReadConsoleKey();
    if (key == EscKey) return true;
    typedAhead_.push_back(key);
    if (key == Key::Char('q') || key == Key::Char('Q')) return true;  // stops, then leaves
  }
  return false;
}

void Viewer::LayOutToEnd() {
  // Step returns false when there is nothing more to lay out. Every eighth step shows progress, so
  // a read fraction of 0.42 gives 42%.
  for (int steps = 1; feed_.Step(); ++steps) {
    if (steps % StepsBetweenLooks != 0) continue;
    std::string progress(" Laying out the file: ");
    progress.append(std::to_string(static_cast<int>(feed_.ReadFraction() * 100))).append("%  (Esc stops)");
    if (StopAsked(progress)) return;
  }
}

// Edits a local copy, so leaving by Esc, or by Backspace on an empty prompt, keeps the last
// search. True means there is a text to find.
bool Viewer::Prompt() {
  std::string typed;
  for (;;) {
    std::string prompt("/");
    Show(ViewerPromptText(prompt.append(typed).append("_")));
    const Key key = ReadKey();
    if (key == EscKey) return false;
    if (key == Key::Char(KeyChar::Enter)) break;
    if (key == Key::Char(KeyChar::Backspace) || key == Key::Char(Delete)) {
      if (typed.empty()) return false;
      typed.pop_back();
    } else if (key == ResizeKey) {
      // Show already takes the new height; Follow lays out the rows a taller window adds and fits
      // the position to it.
      Follow();
    } else if (!key.Extended && key.Code >= ' ' && typed.size() < MaxSearchText) {
      typed += static_cast<char>(key.Code);
    }
  }
  // Enter alone looks for the last text again, as less does.
  if (!typed.empty()) {
    typed_ = typed;
    folded_ = FoldCase(typed);
    // The old row matched another text, so the new search must not go on from it.
    match_.reset();
  }
  return !folded_.empty();
}

// Searches what is laid out, then takes one step and searches again, so a near match costs no
// layout of the whole file. Nothing comes back both at the file's end and on a stop; message_
// tells them apart.
std::optional<int> Viewer::FindDown(int from) {
  for (int steps = 1;; ++steps) {
    if (const std::optional<int> row = FindRow(Drawing(), folded_, from, SearchDirection::Down)) return row;
    from = std::max(from, Drawing().Rows() + 1);
    if (!feed_.Step()) return std::nullopt;
    if (steps % StepsBetweenLooks != 0) continue;
    std::string progress(" Searching: row ");
    if (StopAsked(progress.append(GroupedNumber(Drawing().Rows())).append("  (Esc stops)"))) {
      message_ = "Search stopped";
      return std::nullopt;
    }
  }
}

void Viewer::Find(bool forward) {
  if (folded_.empty()) {
    message_ = "Nothing to find yet: / first";
    return;
  }
  const int from = (MatchOnView() ? *match_ : position_.FirstRow()) + (forward ? 1 : -1);
  // Only the way down may need more layout; the rows above are there already. With a match on view
  // at row 40, n starts at 41 and N at 39.
  const std::optional<int> row = forward ? FindDown(from) : FindRow(Drawing(), folded_, from, SearchDirection::Up);
  if (!row) {
    // A stopped search has left its own message, which must not be replaced by "not found".
    if (message_.empty()) message_.append("\"").append(typed_).append("\" not found");
    return;
  }
  match_ = row;
  // Near the end the match is not on the window's first row: in a canvas of 100 rows and a window
  // of 24, a match on row 95 shows with row 77 first.
  GoTo(*row);
}

void Viewer::LeaveScreen() {
  ScreenModel& screen = console_.Screen();
  // A window shorter than the screen keeps its own rows on view.
  const int lastRow = std::min(console_.Output().SurfaceRows(), ScreenModel::Rows);
  // In a window of 10 rows, rows 1 to 9 keep the canvas and 10 to 25 are blanked; in one of 50,
  // rows 1 to 24 keep it and 25 is blanked.
  for (int row = 1; row <= ScreenModel::Rows; ++row) {
    for (int column = 1; column <= ScreenModel::Columns; ++column) {
      screen.SetCell(column, row,
                     row < lastRow ? Drawing().At(column, position_.FirstRow() + row - 1)
                                   : Cell{' ', ScreenModel::StartupAttr});
    }
  }
  console_.SetCurrentAttr(ScreenModel::StartupAttr);
  console_.MoveTo(1, lastRow);
}

void Viewer::Run() {
  HideCursor(console_);
  for (;;) {
    Follow();
    ShowPlace();
    const Key key = ReadKey();
    // Cleared after the key and before it acts, so a message stays on view until the next key and
    // a new one is not lost.
    message_.clear();
    if (key == EscKey || key == Key::Char('q') || key == Key::Char('Q')) break;
    if (key == Key::Char('/')) {
      if (Prompt()) Find(true);
    } else if (key == Key::Char('n') || key == Key::Char('N')) {
      Find(key.Code == 'n');
    } else if (const std::optional<int> wanted = position_.WantedFirstRow(key)) {
      GoTo(*wanted);
    }
  }
  LeaveScreen();
}

}  // namespace

void DrawViewer(TallSurface& surface, const Canvas& canvas, int firstRow, std::string_view folded,
                std::string_view status) {
  for (int row = 1; row < surface.Rows; ++row) {
    const int canvasRow = firstRow + row - 1;
    for (int column = 1; column <= Canvas::Columns; ++column) surface.At(column, row) = canvas.At(column, canvasRow);
    // Rows below the canvas are drawn but have no text to look in.
    if (canvasRow > canvas.Rows()) continue;
    for (const int start : MatchColumns(canvas.Row(canvasRow), folded)) {
      // Only the attribute changes, the glyph stays: a text of 3 bytes found at column 10 marks
      // columns 10 to 12.
      for (int column = start; column < start + static_cast<int>(folded.size()); ++column)
        surface.At(column, row).Attr = MatchAttr;
    }
  }
  for (int column = 1; column <= Canvas::Columns; ++column) {
    const auto at = static_cast<std::size_t>(column - 1);
    // Taken as unsigned, so that CP437 bytes above 0x7F keep their glyph numbers; a short status
    // is filled with blanks.
    const auto glyph = at < status.size() ? static_cast<std::uint8_t>(status[at]) : std::uint8_t{' '};
    surface.At(column, surface.Rows) = Cell{glyph, StatusAttr};
  }
}

void RunViewer(TextConsole& console, std::string_view name, CanvasFeed& feed, std::string_view note) {
  Viewer(console, name, note, feed).Run();
}

}  // namespace quill
