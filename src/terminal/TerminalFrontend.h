#pragma once
// The emulated screen on a real terminal: raw mode for the run, the
// renderer's bytes flushed once per Present, keys from the tty through the
// decoder, and the signals that stop, resize or end the run. A window
// smaller than the screen shows a notice instead, and keys wait for a
// window large enough.

#include <memory>
#include <optional>
#include <string>

#include "platform/SignalWatch.h"
#include "platform/TerminalSession.h"
#include "platform/Terminfo.h"
#include "screen/Frontend.h"
#include "terminal/Charset.h"
#include "terminal/GlyphEncoding.h"
#include "terminal/KeyDecoder.h"
#include "terminal/Renderer.h"

namespace quill {

// What TERM, COLORTERM, the terminfo entry (if any) and the character set
// say the terminal can show. A CP437 terminal is an ANSI.SYS one.
struct TerminalTraits {
  ColourMode Colours = ColourMode::Ansi16;
  bool CursorShapes = false;
  bool BackColourErase = false;  // terminfo "bce": an erase takes the current background
};
TerminalTraits TerminalTraitsFor(const char* term, const char* colorTerm, const std::optional<TerminfoEntry>& entry,
                                 Charset charset = Charset::Utf8);

// What the process gives the terminal: its descriptors, the environment
// values (unset: nothing) that choose how it is driven, and its character
// set as chosen from the locale, TERM and QUILL_CHARSET.
struct TerminalEnvironment {
  int InputFd = -1;
  int OutputFd = -1;
  std::optional<std::string> Term;
  std::optional<std::string> ColorTerm;
  std::optional<std::string> EscDelay;
  CharsetChoice Charset;
};

class TerminalFrontend final : public Frontend {
 public:
  // Takes the terminal; fails when there is none to take (no controlling
  // terminal) or its mode cannot be set.
  static Result<std::unique_ptr<TerminalFrontend>> Open(const TerminalEnvironment& environment);
  // With the terminal taken already, by Open: traits and glyphs are those
  // the session's restore bytes were made for.
  TerminalFrontend(const TerminalEnvironment& environment, const std::optional<TerminfoEntry>& entry,
                   const TerminalTraits& traits, GlyphEncoding glyphs, TerminalSession session, SignalWatch signals);
  ~TerminalFrontend() override = default;

  void Present(const ScreenModel& screen) override;
  void Bell() override;
  std::optional<Key> ReadKey(bool wait) override;
  bool HasKeyboard() const override { return true; }
  StopRequest TakeStopRequest() override;
  void DiscardKeys() override;
  // Never throws: where the terminal is gone there is nothing left to show,
  // and its mode is put back all the same. A failure of the terminal
  // elsewhere ends the program (ProgramExit, exit code 1).
  void Finish(const ScreenModel& screen) override;
  // The window's rows where it is large enough for what is shown.
  int SurfaceRows() const override;
  void SetFewestRows(int rows) override;
  void PresentSurface(const ScreenModel& screen, const TallSurface& surface) override;

 private:
  void Send(std::string_view bytes);
  void TakeSignalEffects();
  // Narrower than the screen, or with fewer rows than what is shown needs.
  bool TooSmall() const;
  // In place of the screen while the window is too small; sent once per size.
  void ShowSizeNotice();
  // The rendered bytes, or the notice where the window is too small.
  void Show(const std::string& bytes);
  std::optional<Key> TakeKey();
  bool SignalPending() const;
  void WaitForInput(std::optional<std::chrono::milliseconds> timeout);
  std::optional<std::chrono::milliseconds> PollTimeout() const;
  TerminalSize CurrentSize() const;

  TerminalTraits traits_;
  GlyphEncoding glyphs_;
  TerminalSession session_;
  SignalWatch signals_;
  Renderer renderer_;
  KeyDecoder decoder_;
  bool ctrlBreak_ = false;   // Ctrl-C read as a byte
  bool hungUp_ = false;      // the terminal went away
  bool outputLost_ = false;  // a write failed while the run was being stopped
  bool finished_ = false;
  bool noticeShown_ = false;  // the size notice stands for the current size
  int fewestRows_ = ScreenModel::Rows;

  // A surface in place of the screen, and a resize it has not heard of.
  bool surfaceShown_ = false;
  bool resizeToReport_ = false;
};

}  // namespace quill
