#include "convert/ConversionRun.h"

#include <optional>
#include <string>

#include "convert/ConversionScreen.h"
#include "convert/ListRun.h"
#include "convert/NotFoundScreen.h"
#include "convert/ProgressMeter.h"
#include "convert/engine/ListConversion.h"
#include "platform/Utf8Path.h"
#include "screen/Cp437.h"
#include "screen/ScreenModel.h"
#include "screen/TextColours.h"
#include "screen/WordWrap.h"
#include "text/CutAtStart.h"
#include "toolkit/VideoHelpers.h"

namespace quill {

namespace {

// Below both meters (the colour pass's "DoNe." is on row 11): where a
// notice stands while the run waits.
constexpr int NoticeRow = 13;

// The bar of each pass: the separator pass's, and with pcb the colour
// pass's. The rules run together over the list, so both bars follow the
// bytes of the list's lines read.
class Meters final : public PassProgress {
 public:
  Meters(TextConsole& console, const BarImages& images, const RuleSet& rules, std::int64_t listSize)
      : console_(console), listSize_(listSize), separator_(console, images, SeparatorMeter.BarRow, listSize) {
    if (rules.Colours()) colour_.emplace(console, images, ColourMeter.BarRow, listSize);
  }
  void BeforeRead() override { console_.CheckInterrupt(); }
  void Read(std::size_t bytes) override {
    separator_.Count(bytes);
    if (colour_) colour_->Count(bytes);
  }
  void LineDone() override {
    separator_.Step();
    if (colour_) colour_->Step();
  }
  std::int64_t ListSize() const { return listSize_; }
  void Draw(int image) {
    separator_.Draw(image);
    if (colour_) colour_->Draw(image);
  }
  // The bars complete, the way a run of one pass after the other leaves them.
  void Complete() {
    separator_.Draw(BarImageCount);
    EndBar(console_);
    if (!colour_) return;
    DrawMeterHead(console_, ColourMeter);
    colour_->Draw(BarImageCount);
    EndBar(console_);
  }

 private:
  TextConsole& console_;
  const std::int64_t listSize_;
  ProgressMeter separator_;
  std::optional<ProgressMeter> colour_;
};

Error Fail(TextConsole& console, const MeterPlace& place, const Error& error) {
  WriteFailure(console, place, UnchangedListLine(error));
  return error;
}

// The area's path on the screen's last row, cut at its start where it is
// long, so its end shows.
void ShowAreaName(TextConsole& console, const Area& area) {
  const std::string name = CutAtStart(Utf8ToCp437(PathToUtf8(*area.List)), ScreenModel::Columns - 1);
  const std::uint8_t attr = console.CurrentAttr();
  console.SetCurrentAttr(TextColour::LightGrey);
  console.MoveTo(1, ScreenModel::Rows);
  console.WriteText(name);
  console.SetCurrentAttr(attr);
}

// The conversion screen for this area: faded in for the first, its
// meters cleared and its area named for each after it.
void ShowScreen(TextConsole& console, const ConversionRequest& request, const Area& area) {
  if (!request.ScreenShown) {
    FadeOut(console);
    SetTextMode(console);
  } else {
    console.SetCurrentAttr(TextColour::LightGrey);
    console.ClearScreen();
  }
  DrawConversionScreen(console, request.Rules.Strips() ? StripMeter : SeparatorMeter);
  if (request.SeveralAreas) ShowAreaName(console, area);
  if (request.Rules.Colours()) {
    // Both rules run in the one pass, so both meters stand from its start.
    console.SetForeground(TextColour::LightGrey);
    console.SetBackground(TextColour::Black);
    DrawMeterHead(console, ColourMeter);
  }
}

// The screen that watches the run: Ctrl-Break between its steps, a notice
// on the screen and for standard error while it waits (taken off the
// screen again, so its screens are the same after a wait as without one),
// the conversion screen once the list is held, and the meters.
class RunScreen final : public ListRunObserver {
 public:
  RunScreen(TextConsole& console, const ConversionRequest& request, const Area& area)
      : console_(console), request_(request), area_(area), images_(BuildBarImages()) {}
  ~RunScreen() override = default;
  RunScreen(const RunScreen&) = delete;
  RunScreen& operator=(const RunScreen&) = delete;

  void CheckInterrupt() override { console_.CheckInterrupt(); }
  void StillWaiting(std::string_view notice) override {
    Say(notice);
    if (request_.Notice) request_.Notice(notice);
  }
  // A notice that stays: on the screen and for standard error.
  void Warn(std::string_view warning) override {
    StillWaiting(warning);
    shownRows_ = 0;
  }
  // The list is taken before the screen is faded; a failure to take it is
  // shown once the conversion screen stands, on the row "DoNe." would have had.
  void Started(const Status& started) override {
    startFailed_ = !started;
    ShowScreen(console_, request_, area_);
    shownRows_ = 0;
  }
  PassProgress& ConversionStarts(std::int64_t listSize) override {
    return meters_.emplace(console_, images_, request_.Rules, listSize);
  }
  void ConversionEnds() override { meters_->Draw(BarImageCount - 1); }

  // Where the line that says why the list is unchanged goes.
  const MeterPlace& FailurePlace() const {
    return startFailed_ || !request_.Rules.Colours() ? SeparatorMeter : ColourMeter;
  }
  Meters& CurrentMeters() { return *meters_; }
  void Clear() {
    if (shownRows_ == 0) return;
    const std::uint8_t attr = console_.CurrentAttr();
    console_.SetCurrentAttr(TextColour::LightGrey);
    for (int row = NoticeRow; row < NoticeRow + shownRows_; ++row) {
      console_.MoveTo(1, row);
      console_.WriteText(std::string(ScreenModel::Columns - (row == ScreenModel::Rows ? 1 : 0), ' '));
    }
    console_.SetCurrentAttr(attr);
    shownRows_ = 0;
  }

 private:
  void Say(std::string_view line) {
    Clear();
    const std::uint8_t attr = console_.CurrentAttr();
    const int column = console_.CursorColumn();
    const int row = console_.CursorRow();
    console_.SetCurrentAttr(TextColour::LightGrey);
    for (const std::string& part : WrapAtWords(Utf8ToCp437(line), ScreenModel::Columns)) {
      if (NoticeRow + shownRows_ > ScreenModel::Rows) break;
      console_.MoveTo(1, NoticeRow + shownRows_++);
      console_.WriteText(part);
    }
    console_.MoveTo(column, row);
    console_.SetCurrentAttr(attr);
  }

  TextConsole& console_;
  const ConversionRequest& request_;
  const Area& area_;
  const BarImages images_;
  int shownRows_ = 0;
  bool startFailed_ = false;
  std::optional<Meters> meters_;
};

}  // namespace

Result<std::optional<ListCounts>> ConvertArea(TextConsole& console, const Result<ConfigRecord>& settings,
                                              const ConversionRequest& request, const QuillPaths& paths,
                                              const Area& area) {
  if (!area.List) {
    if (!request.SeveralAreas) ShowNotFoundScreen(console);
    return std::optional<ListCounts>();
  }
  RunScreen screen(console, request, area);
  const Result<ListRunOutcome> run = RunOverList(settings, request.ListRun(), paths, *area.List, screen);
  if (!run) return Fail(console, screen.FailurePlace(), run.Failure());
  screen.Clear();
  screen.CurrentMeters().Complete();
  if (const std::optional<Error>& late = run.Value().LateFailure) {
    WriteFailure(console, screen.FailurePlace(), late->Message());
    return *late;
  }
  WriteDone(console);
  return std::optional<ListCounts>(run.Value().Counts);
}

Status RunConversion(TextConsole& console, const Result<ConfigRecord>& settings, const ConversionRequest& request,
                     const QuillPaths& paths, const std::filesystem::path& listDirectory) {
  const Area area = AreaInDirectory(listDirectory);
  const Result<std::optional<ListCounts>> converted = ConvertArea(console, settings, request, paths, area);
  if (!converted) return converted.Failure();
  if (area.NotRegular) return Error{ErrorAction::Read, *area.NotRegular, MakeErrorCode(FileProblem::NotARegularFile)};
  return {};
}

void CopyListToWorkFile(TextConsole& console, const ConversionRequest& request, const std::filesystem::path& list,
                        const QuillPaths& paths) {
  const Area none{};
  RunScreen screen(console, request, none);
  CopyListToWorkFile(request.LockWait, list, paths, screen);
}

}  // namespace quill
