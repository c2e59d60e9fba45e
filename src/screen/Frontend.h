#pragma once
// What stands between the emulated screen and the user: it shows the screen
// and delivers keys. The terminal, the plain-text printer for runs without a
// terminal, and the scripted front end of the tests implement it.

#include <optional>

#include "screen/KeyCodes.h"
#include "screen/ScreenModel.h"

namespace quill {

class Frontend {
 public:
  virtual ~Frontend() = default;

  // Makes the screen as it is now visible.
  virtual void Present(const ScreenModel& screen) = 0;
  virtual void Bell() = 0;
  // With wait, blocks until a key comes or a signal is pending (then it
  // returns nothing); without, returns a key only if one is there already.
  virtual std::optional<Key> ReadKey(bool wait) = 0;
  // True where keys can be read at all.
  virtual bool HasKeyboard() const = 0;
  // False where nothing is shown while the program runs (a run without a
  // terminal prints its final screen only, a quiet one nothing): what only
  // paints the screen on its way there can be left out.
  virtual bool ShowsScreens() const { return true; }
  // The signal that arrived since the last call (SIGINT stands for
  // Ctrl-Break), or 0; taking it clears it.
  virtual int TakePendingSignal() = 0;
  // Empties the keyboard buffer.
  virtual void DiscardKeys() = 0;
  // The program is ending with this screen: leave it on view and put the
  // terminal back.
  virtual void Finish(const ScreenModel& screen) = 0;
};

}  // namespace quill
