#include "terminal/KeyDecoder.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "screen/Cp437.h"
#include "terminal/BuiltInKeySequences.h"
#include "text/Utf8.h"

// How the bytes are cut into keys:
// - ESC + one byte, CSI (ESC [ parameters, intermediates, final byte 40h-7Eh),
//   SS3 (ESC O, optional parameters, final byte) and the Linux console's
//   ESC [ [ + one byte are whole tokens. A token the tables know gives its
//   key; a control sequence they do not know is dropped whole, so that its
//   bytes are never typed in.
// - A control sequence broken off by a byte that cannot belong to it (a
//   control byte, ESC, a byte from 80h up) is dropped up to that byte, which
//   is then read afresh.
// - ESC before a control byte or a UTF-8 character is an Alt prefix the PC
//   keyboard has no code for: it is dropped and the key reads as without it,
//   so that Esc followed at once by Ctrl-C still breaks.
// - Bytes from 80h up are UTF-8, or single characters of the terminal's
//   8-bit set where one was given. A character maps to the CP437 byte showing
//   the same glyph. Dropped: a character the code page lacks, one whose
//   glyph sits on a control byte (typing "♪" must not act as Enter, nor "←"
//   as Esc), and any byte that is not part of valid UTF-8 (stray
//   continuation bytes, overlong forms, surrogates). The 8-bit meta form of
//   Alt is therefore not read: its bytes are UTF-8 lead bytes.

namespace quill {

namespace {

bool IsFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsParameterByte(unsigned char byte) { return byte >= 0x30 && byte <= 0x3F; }
bool IsIntermediateByte(unsigned char byte) { return byte >= 0x20 && byte <= 0x2F; }

bool IsValidKey(Key key) { return key.Code != 0; }

// xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4.
constexpr int NoModifier = 1;
constexpr int ShiftModifier = 2;
constexpr int AltModifier = 3;
constexpr int CtrlModifier = 5;
constexpr int CtrlShiftModifier = 6;

bool IsFunctionKey(Key key) { return key.Extended && key.Code >= ScanCode::F1 && key.Code <= ScanCode::F10; }
bool IsShiftedFunctionKey(Key key) {
  return key.Extended && key.Code >= ScanCode::ShiftF1 && key.Code <= ScanCode::ShiftF10;
}

// A modified key as the PC keyboard gives it: F1-F10 have their Shift,
// Ctrl and Alt codes; a shifted F-key or F-key with a combination of
// modifiers has none and is dropped; every other key (the cursor keys,
// Home, End, Insert, Delete, the keypad) keeps its plain meaning, which is
// what the screens want of Shift+Up or Ctrl+Home.
std::optional<Key> ApplyModifier(Key key, int modifier) {
  if (modifier == NoModifier) return key;
  if (IsShiftedFunctionKey(key)) return std::nullopt;
  if (!IsFunctionKey(key)) return key;
  const int number = key.Code - ScanCode::F1;
  switch (modifier) {
    case ShiftModifier:
      return Key::Scan(static_cast<std::uint8_t>(ScanCode::ShiftF1 + number));
    case CtrlModifier:
      return Key::Scan(static_cast<std::uint8_t>(ScanCode::CtrlF1 + number));
    case AltModifier:
      return Key::Scan(static_cast<std::uint8_t>(ScanCode::AltF1 + number));
    default:
      return std::nullopt;
  }
}

// Alt with a letter or digit, as ESC followed by it; other Alt keys have no
// code worth giving.
std::optional<Key> AltKey(unsigned char byte) {
  if (const std::uint8_t scan = AltLetterScanCode(static_cast<char>(byte)); scan != 0) return Key::Scan(scan);
  if (byte >= '1' && byte <= '9') return Key::Scan(static_cast<std::uint8_t>(ScanCode::Alt1 + (byte - '1')));
  if (byte == '0') return Key::Scan(static_cast<std::uint8_t>(ScanCode::Alt1 + 9));
  return std::nullopt;
}

std::optional<Key> PlainByteKey(unsigned char byte) {
  switch (byte) {
    case 0x00:
      return std::nullopt;  // Ctrl-@: a 0 would read as an extended key
    case 0x7F:
    case KeyChar::Backspace:
      return Key::Char(KeyChar::Backspace);
    case '\n':
    case '\r':
      return Key::Char(KeyChar::Enter);
    default:
      return Key::Char(byte);
  }
}

// Parameters of a control sequence: numbers separated by ';', an empty one
// being 0. Nothing for any other parameter bytes or for absurd values.
std::optional<std::vector<int>> ParseParameters(std::string_view text) {
  std::vector<int> numbers;
  if (text.empty()) return numbers;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string_view field = text.substr(start, end - start);
    int value = 0;
    if (!field.empty()) {
      if (field.size() > 4) return std::nullopt;
      const auto [rest, error] = std::from_chars(field.data(), field.data() + field.size(), value);
      if (error != std::errc{} || rest != field.data() + field.size()) return std::nullopt;
    }
    numbers.push_back(value);
    if (end == text.size()) return numbers;
    start = end + 1;
  }
}

// A character typed from 80h up, as the CP437 byte showing its glyph. One
// the code page lacks, or whose glyph sits on a control byte, is dropped.
std::optional<Key> CharacterKey(std::optional<std::uint8_t> byte) {
  if (!byte || *byte < 0x7F) return std::nullopt;
  return Key::Char(*byte);
}

// The first UTF-8 character of bytes (which starts with a byte from 80h up).
std::optional<std::pair<std::size_t, std::optional<Key>>> SplitUtf8(std::string_view bytes, bool waitOver) {
  using Result = std::pair<std::size_t, std::optional<Key>>;
  const Utf8Step step = DecodeUtf8(bytes);
  switch (step.Kind) {
    case Utf8Step::Outcome::Incomplete:
      if (waitOver) return Result{step.Length, std::nullopt};
      return std::nullopt;
    case Utf8Step::Outcome::Invalid:
      return Result{step.Length, std::nullopt};
    case Utf8Step::Outcome::Character:
      break;
  }
  return Result{step.Length, CharacterKey(Cp437FromCodePoint(step.CodePoint))};
}

}  // namespace

KeyDecoder::KeyDecoder(std::chrono::milliseconds escapeWait) : escapeWait_(escapeWait) {
  for (const auto& entry : BuiltInKeySequences()) sequences_.emplace(std::string(entry.Bytes), entry.Value);
}

// Only sequences that can be told apart from typing are taken: one control
// byte, or ESC and more, no longer than the longest sequence held.
void KeyDecoder::AddSequence(std::string_view bytes, Key key) {
  if (bytes.empty() || bytes.size() > MaxSequenceLength || !IsValidKey(key)) return;
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 1 ? (first == 0x1B || (first >= 0x20 && first < 0x7F) || first >= 0x80) : first != 0x1B) return;
  sequences_.insert_or_assign(std::string(bytes), key);
}

std::optional<Key> KeyDecoder::LookUp(std::string_view sequence) const {
  const auto found = sequences_.find(sequence);
  if (found == sequences_.end()) return std::nullopt;
  return found->second;
}

void KeyDecoder::Feed(std::string_view bytes, Time now) {
  if (bytes.empty()) return;
  ResolveIfWaitOver(now);
  for (const char byte : bytes) TakeByte(byte);
  lastByteTime_ = now;
}

std::optional<Key> KeyDecoder::Next(Time now) {
  ResolveIfWaitOver(now);
  if (ready_.empty()) return std::nullopt;
  const Key key = ready_.front();
  ready_.pop_front();
  return key;
}

std::optional<KeyDecoder::Time> KeyDecoder::Deadline() const {
  if (pending_.empty() && !discarding_) return std::nullopt;
  return lastByteTime_ + escapeWait_;
}

void KeyDecoder::ResolveIfWaitOver(Time now) {
  if (pending_.empty() && !discarding_) return;
  if (now - lastByteTime_ < escapeWait_) return;
  discarding_ = false;
  Resolve(true);
}

void KeyDecoder::TakeByte(char byte) {
  if (discarding_) {
    const auto value = static_cast<unsigned char>(byte);
    if (IsParameterByte(value) || IsIntermediateByte(value)) return;
    discarding_ = false;
    if (IsFinalByte(value)) return;
  }
  pending_.push_back(byte);
  Resolve(false);
}

void KeyDecoder::Resolve(bool waitOver) {
  while (!pending_.empty()) {
    const auto token = SplitToken(pending_, waitOver);
    if (!token) {
      if (pending_.size() >= MaxSequenceLength) {
        // Only a control sequence can grow this long: drop the rest of it
        // as it comes instead of holding it.
        pending_.clear();
        discarding_ = true;
      }
      return;
    }
    if (token->Value && IsValidKey(*token->Value)) ready_.push_back(*token->Value);
    pending_.erase(0, token->Length);
  }
}

std::optional<KeyDecoder::Token> KeyDecoder::SplitToken(std::string_view bytes, bool waitOver) const {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead == 0x1B) return SplitEscape(bytes, waitOver);
  if (lead < 0x80) {
    if (const auto key = LookUp(bytes.substr(0, 1))) return Token{1, key};
    return Token{1, PlainByteKey(lead)};
  }
  if (highBytes_) return Token{1, CharacterKey((*highBytes_)[lead - 0x80])};
  const auto character = SplitUtf8(bytes, waitOver);
  if (!character) return std::nullopt;
  return Token{character->first, character->second};
}

std::optional<KeyDecoder::Token> KeyDecoder::SplitEscape(std::string_view bytes, bool waitOver) const {
  if (bytes.size() == 1) {
    if (waitOver) return Token{1, Key::Char(KeyChar::Escape)};
    return std::nullopt;
  }
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (second == '[' || second == 'O') return SplitControlSequence(bytes, waitOver);
  if (second == 0x1B) {
    // ESC ESC [ ... is rxvt's Alt with a cursor or function key: the Alt
    // is dropped. Otherwise the first ESC was the Esc key.
    if (bytes.size() == 2 && !waitOver) return std::nullopt;
    if (bytes.size() > 2 && (bytes[2] == '[' || bytes[2] == 'O')) return Token{1, std::nullopt};
    return Token{1, Key::Char(KeyChar::Escape)};
  }
  if (second >= 0x20 && second < 0x7F) {
    if (const auto key = LookUp(bytes.substr(0, 2))) return Token{2, key};
    return Token{2, AltKey(second)};
  }
  return Token{1, std::nullopt};  // Alt with a control byte or a UTF-8 character
}

// bytes starts with ESC [ or ESC O.
std::optional<KeyDecoder::Token> KeyDecoder::SplitControlSequence(std::string_view bytes, bool waitOver) const {
  const bool csi = bytes[1] == '[';
  if (bytes.size() == 2) {
    if (!waitOver) return std::nullopt;
    // ESC O alone is Alt+Shift+O; ESC [ alone is a broken sequence.
    return Token{2, csi ? std::nullopt : AltKey('O')};
  }
  if (csi && bytes[2] == '[') {  // the Linux console: ESC [ [ and one letter
    if (bytes.size() == 3) {
      if (waitOver) return Token{3, std::nullopt};
      return std::nullopt;
    }
    if (!IsFinalByte(static_cast<unsigned char>(bytes[3]))) return Token{3, std::nullopt};
    return Token{4, LookUp(bytes.substr(0, 4))};
  }
  bool onlyDigits = true;
  for (std::size_t at = 2; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    // rxvt ends a number with $ (Shift), as others end it with ~.
    const bool rxvtShift = csi && byte == '$' && onlyDigits && at > 2;
    if (IsFinalByte(byte) || rxvtShift) return Token{at + 1, DecodeControlSequence(bytes.substr(0, at + 1))};
    if (IsParameterByte(byte) || IsIntermediateByte(byte)) {
      onlyDigits = onlyDigits && byte >= '0' && byte <= '9';
      continue;
    }
    return Token{at, std::nullopt};  // broken off: the byte starts afresh
  }
  if (waitOver) return Token{bytes.size(), std::nullopt};
  return std::nullopt;
}

// A complete CSI or SS3 sequence. Modified forms are read as the plain
// sequence and a modifier: ESC [ 1 ; 5 A as ESC [ A with Ctrl, ESC [ 15 ; 2 ~
// as ESC [ 15 ~ with Shift, rxvt's ESC [ 2 $ / ^ / @ as ESC [ 2 ~ with
// Shift / Ctrl / Ctrl+Shift.
std::optional<Key> KeyDecoder::DecodeControlSequence(std::string_view sequence) const {
  if (const auto key = LookUp(sequence)) return key;
  const std::string_view introducer = sequence.substr(0, 2);
  const char final = sequence.back();
  const auto parameters = ParseParameters(sequence.substr(2, sequence.size() - 3));
  if (!parameters || parameters->empty() || parameters->size() > 2) return std::nullopt;

  std::string plain;
  int modifier = NoModifier;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    if (introducer != "\x1b[") return std::nullopt;
    plain = "\x1b[" + std::to_string((*parameters)[0]) + "~";
    if (final == '~')
      modifier = parameters->size() == 2 ? (*parameters)[1] : NoModifier;
    else if (parameters->size() != 1)
      return std::nullopt;
    else
      modifier = final == '$' ? ShiftModifier : final == '^' ? CtrlModifier : CtrlShiftModifier;
  } else {
    // ESC [ 1 ; m X, and the older ESC O m X.
    if (parameters->size() == 2 && (*parameters)[0] > 1) return std::nullopt;
    modifier = parameters->back();
    plain = std::string(introducer) + final;
    if (!LookUp(plain)) plain = std::string(introducer == "\x1b[" ? "\x1bO" : "\x1b[") + final;
  }
  const auto key = LookUp(plain);
  if (!key || modifier < NoModifier) return std::nullopt;
  return ApplyModifier(*key, modifier);
}

// ESCDELAY as ncurses reads it: whole milliseconds. Anything that is not a
// plain number leaves the default; more than 50 ms would make Esc feel slow.
std::chrono::milliseconds EscapeWaitFromEnvironment(const char* escDelay) {
  constexpr std::chrono::milliseconds longest{50};
  if (escDelay == nullptr) return KeyDecoder::DefaultEscapeWait;
  const std::string_view text(escDelay);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return KeyDecoder::DefaultEscapeWait;
  }
  long long value = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || value > longest.count()) return longest;
  return std::chrono::milliseconds(value);
}

}  // namespace quill
