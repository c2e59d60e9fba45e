#pragma once
// A front end with no terminal behind it: keys come from a script, the
// screen is only counted. Tests drive whole screens through it.

#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

#include "screen/Frontend.h"

namespace quill {

// Raised when a screen asks for a key the script does not have, so that a
// test fails instead of waiting for ever.
struct KeyScriptExhausted : std::runtime_error {
  KeyScriptExhausted() : std::runtime_error("the key script has no more keys") {}
};

class HeadlessFrontend final : public Frontend {
 public:
  struct StopMark {
    StopRequest Stop;
  };
  struct ResizeMark {
    int Rows;
  };

  void Present(const ScreenModel&) override {
    ++presents_;
    surface_.reset();
  }
  void Bell() override { ++bells_; }
  std::optional<Key> ReadKey(bool wait) override;
  bool HasKeyboard() const override { return hasKeyboard_; }
  bool ShowsScreens() const override { return showsScreens_; }
  StopRequest TakeStopRequest() override;
  void DiscardKeys() override { script_.clear(); }
  void Finish(const ScreenModel&) override { finished_ = true; }
  int SurfaceRows() const override { return surfaceRows_; }
  void PresentSurface(const ScreenModel&, const TallSurface& surface) override {
    ++presents_;
    surface_ = surface;
  }

  void PushKey(Key key) { script_.emplace_back(key); }
  void PushKeys(std::initializer_list<Key> keys);
  // Each byte as a typed character.
  void PushText(std::string_view text);
  // The stop becomes pending when the script reaches this point.
  void PushStop(StopRequest stop) { script_.emplace_back(StopMark{stop}); }
  void RaiseStop(StopRequest stop) { pendingStop_ = stop; }
  // The window takes that many rows when the script reaches this point,
  // and the resize is read as a key.
  void PushResize(int rows) { script_.emplace_back(ResizeMark{rows}); }
  void SetSurfaceRows(int rows) { surfaceRows_ = rows; }
  // Each key is typed only once the program waits for one: a look at the
  // keyboard without waiting finds nothing.
  void SetPatientTyping(bool patient) { patient_ = patient; }
  void SetHasKeyboard(bool hasKeyboard) { hasKeyboard_ = hasKeyboard; }
  void SetShowsScreens(bool showsScreens) { showsScreens_ = showsScreens; }

  int Presents() const { return presents_; }
  int Bells() const { return bells_; }
  bool Finished() const { return finished_; }
  std::size_t KeysLeft() const { return script_.size(); }
  // The surface presented last, unless the screen was presented after it.
  const std::optional<TallSurface>& Surface() const { return surface_; }
  // The surface on view each time a key was waited for.
  const std::vector<TallSurface>& SurfacesAtKeys() const { return surfacesAtKeys_; }

 private:
  std::deque<std::variant<Key, StopMark, ResizeMark>> script_;
  std::optional<TallSurface> surface_;
  std::vector<TallSurface> surfacesAtKeys_;
  int surfaceRows_ = ScreenModel::Rows;
  bool patient_ = false;
  StopRequest pendingStop_ = StopRequest::None;
  int presents_ = 0;
  int bells_ = 0;
  bool hasKeyboard_ = true;
  bool showsScreens_ = true;
  bool finished_ = false;
};

}  // namespace quill
