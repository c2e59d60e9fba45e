// The field editor fed any key sequence. Checked on every input: after
// every key the text holds at most L characters and the cursor stands
// within 1 to L; a key that no rule handles changes nothing. Once through
// the key step alone (any L, any starting text) and once through EditLine
// on the console, where the cursor on the screen must stay inside the field
// whenever a key is read.

#include <algorithm>
#include <deque>
#include <string>

#include "FuzzSupport.h"
#include "KeyScript.h"
#include "screen/Clock.h"
#include "screen/Frontend.h"
#include "screen/ScreenModel.h"
#include "screen/TextConsole.h"
#include "setup/LineEditor.h"
#include "support/VirtualClock.h"

namespace {

using namespace quill;
using quill::fuzz::InputReader;

bool HasRule(Key key, bool anyChars) {
  const std::uint8_t code = key.Code;
  if (!key.Extended) {
    if (anyChars ? code >= 0x20 : (code >= '0' && code <= '9')) return true;
    return code == 0x08 || code == 0x0D;
  }
  if (code >= 0x3B && code <= 0x43) return true;
  switch (code) {
    case 0x47:
    case 0x53:
      return true;
    case 0x4B:
    case 0x4D:
    case 0x4F:
      return anyChars;
    default:
      return false;
  }
}

void CheckKeyStep(InputReader& input) {
  const auto length = static_cast<std::int16_t>(static_cast<int>(input.Byte() % 90) - 8);  // -8..81
  const bool anyChars = (input.Byte() & 1) != 0;
  std::string text(input.Bytes(input.Byte()));
  std::int16_t cursor = 1;
  const std::size_t most = static_cast<std::size_t>(std::max<int>(length, 0));
  const std::int16_t highest = std::max<std::int16_t>(length, 1);
  for (const std::uint8_t code : input.Bytes(input.Byte())) {
    // The high bit of the next byte makes the key an extended one.
    const Key key = (input.Byte() & 0x80) != 0 ? Key::Scan(code) : Key::Char(code);
    const std::string before = text.substr(0, most);
    const std::int16_t cursorBefore = cursor;
    ApplyEditKey(text, cursor, length, anyChars, key);
    FUZZ_CHECK(text.size() <= most);
    FUZZ_CHECK(cursor >= 1 && cursor <= highest);
    if (!HasRule(key, anyChars)) FUZZ_CHECK(text == before && cursor == cursorBefore);
  }
}

// Hands out the scripted keys and checks where the screen's cursor stands
// each time the editor asks for one.
class FieldFrontend final : public Frontend {
 public:
  FieldFrontend(std::vector<Key> keys, int x, int y, int length)
      : keys_(keys.begin(), keys.end()), x_(x), y_(y), length_(length) {}

  void Present(const ScreenModel& screen) override {
    column_ = screen.CursorColumn();
    row_ = screen.CursorRow();
  }
  void Bell() override {}
  std::optional<Key> ReadKey(bool) override {
    FUZZ_CHECK(!keys_.empty());  // the editor must have returned at the Enter
    FUZZ_CHECK(row_ == y_);
    FUZZ_CHECK(column_ >= x_ && column_ <= x_ + std::max(length_, 1) - 1);
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool HasKeyboard() const override { return true; }
  StopRequest TakeStopRequest() override { return StopRequest::None; }
  void DiscardKeys() override { keys_.clear(); }
  void Finish(const ScreenModel&) override {}

 private:
  std::deque<Key> keys_;
  int x_, y_, length_;
  int column_ = 0, row_ = 0;
};

void CheckEditLine(InputReader& input) {
  // The closing bracket at x + length stands in this column at most.
  constexpr int highestBracket = ScreenModel::Columns - 3;
  const std::int16_t x = static_cast<std::int16_t>(2 + input.Byte() % (highestBracket - 3));  // 2..75
  const std::int16_t y = static_cast<std::int16_t>(1 + input.Byte() % ScreenModel::Rows);
  const std::int16_t length = static_cast<std::int16_t>(static_cast<int>(input.Byte() % (highestBracket - x + 4)) -
                                                        3);  // up to highestBracket - x
  const bool anyChars = (input.Byte() & 1) != 0;
  std::string text(input.Bytes(input.Byte() % 100));
  std::vector<Key> keys = quill::fuzz::TakeKeys(input, 2000);
  keys.push_back(Key::Char(KeyChar::Enter));
  FieldFrontend frontend(std::move(keys), x, y, length);
  VirtualClock clock;
  TextConsole console(frontend, clock);
  EditLine(console, x, y, length, anyChars, text);
  FUZZ_CHECK(text.size() <= static_cast<std::size_t>(std::max<int>(length, 0)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputReader input(data, size);
  if ((input.Byte() & 1) != 0) {
    CheckKeyStep(input);
  } else {
    CheckEditLine(input);
  }
  return 0;
}
