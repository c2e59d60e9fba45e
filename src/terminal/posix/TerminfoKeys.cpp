#include "terminal/TerminfoKeys.h"

#include <string>

namespace quill {

namespace {

struct NamedKey {
  const char* Capability;
  Key Value;
};

const NamedKey EditingKeys[] = {
    {"kcuu1", Key::Scan(ScanCode::Up)},     {"kcud1", Key::Scan(ScanCode::Down)},
    {"kcub1", Key::Scan(ScanCode::Left)},   {"kcuf1", Key::Scan(ScanCode::Right)},
    {"khome", Key::Scan(ScanCode::Home)},   {"kend", Key::Scan(ScanCode::End)},
    {"kich1", Key::Scan(ScanCode::Insert)}, {"kdch1", Key::Scan(ScanCode::Delete)},
    {"kpp", Key::Scan(ScanCode::PageUp)},   {"knp", Key::Scan(ScanCode::PageDown)},
};

std::string FunctionKeyCapability(int number) { return "kf" + std::to_string(number); }

// What the built-in table alone makes of one sequence.
std::optional<Key> DecodeAlone(std::string_view bytes) {
  KeyDecoder decoder;
  const KeyDecoder::Time sent{0};
  const KeyDecoder::Time later = sent + KeyDecoder::DefaultEscapeWait;
  decoder.Feed(bytes, sent);
  const auto key = decoder.Next(later);
  if (!key || decoder.Next(later)) return std::nullopt;
  return key;
}

// Where the entry's Shift+F1 sits. xterm and tmux number twelve keys per
// modifier, so Shift+F1 is kf13 (and kf11, kf12 are F11, F12); rxvt, the
// Linux console and the VT220 number ten, so kf11..kf20 are Shift+F1..F10.
// The xterm numbering shows itself by kf13 being xterm's Shift+F1.
int FirstShiftedFunctionKey(const TerminfoEntry& entry) {
  const auto kf13 = entry.String("kf13");
  if (kf13 && DecodeAlone(*kf13) == Key::Scan(ScanCode::ShiftF1)) return 13;
  return 11;
}

// A single printable or control byte is typing, not a key: an old entry
// with kcub1=^H or kcud1=^J must not turn Backspace or Enter into arrows.
void AddKey(KeyDecoder& decoder, const TerminfoEntry& entry, const char* capability, Key key) {
  const auto bytes = entry.String(capability);
  if (bytes && bytes->size() > 1) decoder.AddSequence(*bytes, key);
}

}  // namespace

void AddTerminfoKeys(KeyDecoder& decoder, const TerminfoEntry& entry) {
  for (const auto& named : EditingKeys) AddKey(decoder, entry, named.Capability, named.Value);
  for (int number = 1; number <= 10; ++number) {
    const auto key = Key::Scan(static_cast<std::uint8_t>(ScanCode::F1 + number - 1));
    AddKey(decoder, entry, FunctionKeyCapability(number).c_str(), key);
  }
  const int firstShifted = FirstShiftedFunctionKey(entry);
  for (int number = 1; number <= 10; ++number) {
    const auto key = Key::Scan(static_cast<std::uint8_t>(ScanCode::ShiftF1 + number - 1));
    AddKey(decoder, entry, FunctionKeyCapability(firstShifted + number - 1).c_str(), key);
  }
  if (const auto backspace = entry.String("kbs"); backspace && backspace->size() == 1) {
    decoder.AddSequence(*backspace, Key::Char(KeyChar::Backspace));
  }
}

}  // namespace quill
