#pragma once
// A front end with no terminal behind it: keys come from a script, the
// screen is only counted. Tests drive whole screens through it.

#include <deque>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "screen/Frontend.h"

namespace quill {

// Raised when a screen asks for a key the script does not have, so that a
// test fails instead of waiting for ever.
struct KeyScriptExhausted : std::runtime_error {
  KeyScriptExhausted() : std::runtime_error("the key script has no more keys") {}
};

class HeadlessFrontend final : public Frontend {
 public:
  struct SignalMark {
    int Signal;
  };

  void Present(const ScreenModel&) override { ++presents_; }
  void Bell() override { ++bells_; }
  std::optional<Key> ReadKey(bool wait) override;
  bool HasKeyboard() const override { return hasKeyboard_; }
  bool ShowsScreens() const override { return showsScreens_; }
  int TakePendingSignal() override;
  void DiscardKeys() override { script_.clear(); }
  void Finish(const ScreenModel&) override { finished_ = true; }

  void PushKey(Key key) { script_.emplace_back(key); }
  void PushKeys(std::initializer_list<Key> keys);
  // Each byte as a typed character.
  void PushText(std::string_view text);
  // The signal becomes pending when the script reaches this point
  // (SIGINT for Ctrl-Break).
  void PushSignal(int signal) { script_.emplace_back(SignalMark{signal}); }
  void RaiseSignal(int signal) { pendingSignal_ = signal; }
  void SetHasKeyboard(bool hasKeyboard) { hasKeyboard_ = hasKeyboard; }
  void SetShowsScreens(bool showsScreens) { showsScreens_ = showsScreens; }

  int Presents() const { return presents_; }
  int Bells() const { return bells_; }
  bool Finished() const { return finished_; }
  std::size_t KeysLeft() const { return script_.size(); }

 private:
  std::deque<std::variant<Key, SignalMark>> script_;
  int pendingSignal_ = 0;
  int presents_ = 0;
  int bells_ = 0;
  bool hasKeyboard_ = true;
  bool showsScreens_ = true;
  bool finished_ = false;
};

}  // namespace quill
