/*
 * Shows the emulated screen on a tty and turns typed bytes into keys. Output is rendered, checked
 * against the window size and sent; input goes from the session into the decoder and leaves
 * through TakeKey. Presenting and reading both apply pending resize and resume effects first, so
 * size checks use the current window. A stop signal, a hang-up or a Ctrl-C byte makes reads return
 * nothing until TakeStopRequest has taken it.
 */
#include "terminal/TerminalFrontend.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/MonotonicTime.h"
#include "terminal/FailureExit.h"
#include "terminal/SizeNotice.h"
#include "terminal/StopSignals.h"
#include "terminal/TerminfoKeys.h"

namespace quill {

namespace {

using KeyChar::CtrlC;

KeyDecoder::Time Now() { return std::chrono::duration_cast<KeyDecoder::Time>(MonotonicNow()); }

const char* OrNull(const std::optional<std::string>& value) { return value ? value->c_str() : nullptr; }

KeyDecoder DecoderFor(const TerminalEnvironment& environment, const std::optional<TerminfoEntry>& entry,
                      const GlyphEncoding& glyphs) {
  KeyDecoder decoder(EscapeWaitFromEnvironment(OrNull(environment.EscDelay)));
  if (entry) AddTerminfoKeys(decoder, *entry);
  if (glyphs.TypedBytes()) decoder.ReadEightBit(*glyphs.TypedBytes());
  return decoder;
}

}  // namespace

TerminalTraits TerminalTraitsFor(const char* term, const char* colorTerm, const std::optional<TerminfoEntry>& entry,
                                 Charset charset) {
  const bool backColourErase = entry && entry->Flag("bce");
  // CP437 settles the colour mode whatever COLORTERM and the entry's colour count say; only the
  // erase behaviour still comes from the entry.
  if (charset == Charset::Cp437) return TerminalTraits{ColourMode::AnsiSys, false, backColourErase};
  const int colours = entry ? entry->Number("colors") : -1;
  return TerminalTraits{ChooseColourMode(colorTerm, colours), TerminalTakesCursorShape(term), backColourErase};
}

// The traits come first because the session's restore bytes depend on them, and the signal watch
// comes last because it is opened on the session. If the watch fails, the local session is
// destroyed on return, which gives the terminal back.
Result<std::unique_ptr<TerminalFrontend>> TerminalFrontend::Open(const TerminalEnvironment& environment) {
  const std::optional<TerminfoEntry> entry = TerminfoEntry::Load(OrNull(environment.Term));
  const CharsetChoice& charset = environment.Charset;
  const TerminalTraits traits =
      TerminalTraitsFor(OrNull(environment.Term), OrNull(environment.ColorTerm), entry, charset.Kind);
  Result<TerminalSession> session =
      TerminalSession::Open(environment.InputFd, environment.OutputFd,
                            TerminalRestoreSequence(traits.CursorShapes, traits.Colours != ColourMode::AnsiSys));
  if (!session) return session.Failure();
  Result<SignalWatch> signals = SignalWatch::Open(session.Value());
  if (!signals) return signals.Failure();
  return std::make_unique<TerminalFrontend>(environment, entry, traits, GlyphEncodingFor(charset),
                                            std::move(session).Value(), std::move(signals).Value());
}

// Members are initialised in the order the class declares them. The renderer reads the session
// through CurrentSize, and also the traits and glyphs, so those three must stay declared before
// it.
TerminalFrontend::TerminalFrontend(const TerminalEnvironment& environment, const std::optional<TerminfoEntry>& entry,
                                   const TerminalTraits& traits, GlyphEncoding glyphs, TerminalSession session,
                                   SignalWatch signals)
    : traits_(traits),
      glyphs_(std::move(glyphs)),
      session_(std::move(session)),
      signals_(std::move(signals)),
      renderer_(traits_.Colours, traits_.CursorShapes, CurrentSize(), glyphs_, traits_.BackColourErase),
      decoder_(DecoderFor(environment, entry, glyphs_)) {}

// Where the terminal does not tell its size, the screen's is taken.
TerminalSize TerminalFrontend::CurrentSize() const {
  const std::optional<WindowSize> size = session_.Size();
  if (!size) return TerminalSize{};
  return TerminalSize{size->Columns, size->Rows};
}

void TerminalFrontend::Send(std::string_view bytes) {
  if (bytes.empty() || outputLost_) return;
  const Status sent = session_.Write(bytes);
  if (sent) return;
  // A terminal that hung up fails every write; the pending signal ends the
  // run at the next console operation, so stop writing until then.
  if (!SignalPending()) ExitWithFailure(sent.Failure());
  // Nothing sets this back: later sends are dropped silently, and Finish leaves out its last
  // screen.
  outputLost_ = true;
}

void TerminalFrontend::TakeSignalEffects() {
  // Both flags are taken before either is tested, so a resize that happened while the program was
  // stopped leads to one repaint, not two.
  const bool resumed = signals_.TakeResumed();
  const bool resized = signals_.TakeResized();
  if (!resumed && !resized) return;
  if (resumed) {
    if (Status raw = session_.EnterRawMode(); !raw) ExitWithFailure(raw.Failure());
  }
  renderer_.SetSize(CurrentSize());
  // The notice on view was for the old size, or other output has since covered it. Left set, this
  // flag would keep ShowSizeNotice from sending a new one.
  noticeShown_ = false;
  if (resized && surfaceShown_) resizeToReport_ = true;
  if (TooSmall())
    ShowSizeNotice();
  else
    Send(renderer_.Redraw());
}

bool TerminalFrontend::TooSmall() const { return TooSmallForScreen(renderer_.Size(), fewestRows_); }

void TerminalFrontend::SetFewestRows(int rows) {
  // A notice on view named the size needed before.
  if (rows != fewestRows_) noticeShown_ = false;
  fewestRows_ = rows;
}

void TerminalFrontend::ShowSizeNotice() {
  if (noticeShown_) return;
  noticeShown_ = true;
  Send(SizeNotice(renderer_.Size(), fewestRows_));
}

void TerminalFrontend::Present(const ScreenModel& screen) {
  if (finished_) return;
  // Draining before the effects are taken lets a resize that came since the last read set the size
  // this screen is rendered for.
  signals_.Drain();
  TakeSignalEffects();
  surfaceShown_ = false;
  Show(renderer_.Render(screen));
}

int TerminalFrontend::SurfaceRows() const {
  if (TooSmall()) return ScreenModel::Rows;
  return renderer_.Size().Rows;
}

void TerminalFrontend::PresentSurface(const ScreenModel& screen, const TallSurface& surface) {
  if (finished_) return;
  signals_.Drain();
  TakeSignalEffects();
  // Set after the signal effects, so a resize taken just above is reported as a key only if a
  // surface was already on view.
  surfaceShown_ = true;
  Show(renderer_.RenderSurface(screen, surface));
}

// Callers have rendered before they get here. When the bytes are dropped, the renderer must forget
// them too, or its later output could leave out cells the terminal never received.
void TerminalFrontend::Show(const std::string& bytes) {
  if (!TooSmall()) {
    Send(bytes);
    return;
  }
  // The renderer keeps the screen for the repaint once the window is large
  // enough; the window shows the notice meanwhile.
  renderer_.Invalidate();
  ShowSizeNotice();
}

void TerminalFrontend::Bell() {
  if (!finished_) Send("\a");
}

// Looks without taking, so it can be asked repeatedly; the two flags here are cleared only in
// TakeStopRequest.
bool TerminalFrontend::SignalPending() const { return ctrlBreak_ || hungUp_ || signals_.StopPending(); }

std::optional<Key> TerminalFrontend::TakeKey() {
  // A resize goes ahead of typed keys, so the caller can lay out the surface again before acting
  // on them. It is held back while the window is too small.
  if (resizeToReport_ && !SignalPending() && !TooSmall()) {
    resizeToReport_ = false;
    return Key::Scan(WindowResizedScanCode);
  }
  while (!SignalPending()) {
    const std::optional<Key> key = decoder_.Next(Now());
    if (!key) return std::nullopt;
    if (*key == Key::Char(CtrlC)) {
      // Ctrl-C that came as a byte instead of a signal is Ctrl-Break all the same.
      ctrlBreak_ = true;
      return std::nullopt;
    }
    // Keys typed while the size notice stands would act on a screen nobody
    // sees: they are dropped, so a read waits until the window is large.
    if (!TooSmall()) return key;
  }
  return std::nullopt;
}

std::optional<std::chrono::milliseconds> TerminalFrontend::PollTimeout() const {
  const std::optional<KeyDecoder::Time> deadline = decoder_.Deadline();
  if (!deadline) return std::nullopt;
  // Rounded up, since with 0.4 ms left a wait of 0 would return at once and ReadKey would spin
  // until the deadline. A deadline already 3 ms past gives 0, not a negative wait.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Now());
  return std::max(left, std::chrono::milliseconds{0});
}

void TerminalFrontend::WaitForInput(std::optional<std::chrono::milliseconds> timeout) {
  const Result<TerminalInput> waited = session_.Wait(signals_.WakeFd(), timeout);
  if (!waited) ExitWithFailure(waited.Failure());
  const TerminalInput& input = waited.Value();
  if (input.Woken) signals_.Drain();
  if (!input.Bytes.empty()) decoder_.Feed(input.Bytes, Now());
  // Bytes that came with the hang-up are already in the decoder, but TakeKey returns none of them
  // while this is set.
  if (input.HungUp) hungUp_ = true;
}

std::optional<Key> TerminalFrontend::ReadKey(bool wait) {
  TakeSignalEffects();
  if (auto key = TakeKey()) return key;
  if (!wait) {
    WaitForInput(std::chrono::milliseconds{0});
    TakeSignalEffects();
    return TakeKey();
  }
  while (!SignalPending()) {
    // The timeout ends the wait when an unfinished escape sequence is due, even if no byte comes;
    // TakeKey then asks the decoder again with the later time.
    WaitForInput(PollTimeout());
    TakeSignalEffects();
    if (auto key = TakeKey()) return key;
  }
  return std::nullopt;
}

// Gives one request per call and leaves the others pending. With a hang-up and a Ctrl-C byte both
// noted, the first call returns HangUp and the next Break.
StopRequest TerminalFrontend::TakeStopRequest() {
  if (const int signal = signals_.TakeStopSignal(); signal != 0) return StopRequestOfSignal(signal);
  if (hungUp_) {
    hungUp_ = false;
    return StopRequest::HangUp;
  }
  if (ctrlBreak_) {
    ctrlBreak_ = false;
    return StopRequest::Break;
  }
  return StopRequest::None;
}

void TerminalFrontend::DiscardKeys() {
  // Unread typing sits in the decoder and in the terminal. A time an hour ahead lets the decoder
  // give up an escape sequence it is still waiting on, so that is dropped too.
  const KeyDecoder::Time later = Now() + std::chrono::hours(1);
  while (decoder_.Next(later)) {
  }
  if (Status discarded = session_.DiscardInput(); !discarded) ExitWithFailure(discarded.Failure());
}

void TerminalFrontend::Finish(const ScreenModel& screen) {
  if (finished_) return;
  // The last screen is written directly and not through Send, which could end the program on a
  // failed write before the mode is restored.
  finished_ = true;
  // A window too small keeps the notice: a clipped screen says less. A
  // write that fails leaves nothing more to show; the mode below is
  // restored regardless.
  if (!outputLost_ && !TooSmall()) static_cast<void>(session_.Write(renderer_.Render(screen)));
  signals_.ForgetTerminal();
  // False only where the terminal is gone, with nobody left to tell.
  static_cast<void>(session_.Restore());
}

}  // namespace quill
