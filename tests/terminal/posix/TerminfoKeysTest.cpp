#include "terminal/TerminfoKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Terminfo.h"
#include "support/MadeUpTerminals.h"
#include "terminal/KeyDecoder.h"

namespace quill {
namespace {

using test_support::MadeUpTerminals;

std::vector<Key> DecodeAll(KeyDecoder& decoder, std::string_view bytes) {
  decoder.Feed(bytes, KeyDecoder::Time{0});
  std::vector<Key> keys;
  while (const auto key = decoder.Next(KeyDecoder::Time{0} + KeyDecoder::DefaultEscapeWait)) keys.push_back(*key);
  return keys;
}

constexpr Key F(int n) { return Key::Scan(static_cast<std::uint8_t>(ScanCode::F1 + n - 1)); }
constexpr Key ShiftF(int n) { return Key::Scan(static_cast<std::uint8_t>(ScanCode::ShiftF1 + n - 1)); }

// The installed entries of the common terminals, read by the built-in table
// alone and with their terminfo keys added: cursor keys, F1-F10 and the
// shifted F-keys all come out right. The shifted row starts at kf13 on
// entries that number twelve F-keys per modifier, at kf11 on the others.
TEST(TerminfoKeys, InstalledEntriesDecodeTheirOwnKeys) {
  const struct {
    const char* Name;
    int FirstShifted;  // 0: the entry names no shifted F-keys
  } terminals[] = {{"xterm", 13}, {"xterm-256color", 13}, {"tmux-256color", 13}, {"screen", 0},
                   {"rxvt", 11},  {"rxvt-unicode", 11},   {"linux", 11},         {"vt220", 11}};
  const struct {
    const char* Capability;
    Key Expected;
  } editing[] = {{"kcuu1", Key::Scan(ScanCode::Up)},     {"kcud1", Key::Scan(ScanCode::Down)},
                 {"kcub1", Key::Scan(ScanCode::Left)},   {"kcuf1", Key::Scan(ScanCode::Right)},
                 {"khome", Key::Scan(ScanCode::Home)},   {"kend", Key::Scan(ScanCode::End)},
                 {"kich1", Key::Scan(ScanCode::Insert)}, {"kdch1", Key::Scan(ScanCode::Delete)},
                 {"kpp", Key::Scan(ScanCode::PageUp)},   {"knp", Key::Scan(ScanCode::PageDown)},
                 {"kbs", Key::Char(KeyChar::Backspace)}};
  int checked = 0;
  for (const auto& terminal : terminals) {
    const auto entry = TerminfoEntry::Load(terminal.Name);
    if (!entry) continue;
    ++checked;
    for (const bool withTerminfo : {false, true}) {
      KeyDecoder decoder;
      if (withTerminfo) AddTerminfoKeys(decoder, *entry);
      const auto expect = [&](const std::string& capability, Key key) {
        const auto bytes = entry->String(capability.c_str());
        if (!bytes) return;
        EXPECT_EQ(DecodeAll(decoder, *bytes), std::vector<Key>{key})
            << terminal.Name << " " << capability << (withTerminfo ? " with terminfo keys" : " built-in only");
      };
      for (const auto& key : editing) expect(key.Capability, key.Expected);
      for (int n = 1; n <= 10; ++n) {
        expect("kf" + std::to_string(n), F(n));
        if (terminal.FirstShifted != 0) expect("kf" + std::to_string(terminal.FirstShifted + n - 1), ShiftF(n));
      }
    }
  }
  if (checked == 0) GTEST_SKIP() << "none of the terminals is in the terminfo database";
}

TEST_F(MadeUpTerminals, TenPerModifierEntry) {
  const auto entry = TerminfoEntry::Load("quill-ten");
  ASSERT_TRUE(entry.has_value());
  KeyDecoder decoder;
  AddTerminfoKeys(decoder, *entry);
  EXPECT_EQ(DecodeAll(decoder, "\x1b[224z"), std::vector<Key>{Key::Scan(ScanCode::Up)});
  EXPECT_EQ(DecodeAll(decoder, "\x1bp"), std::vector<Key>{F(1)});  // not Alt+P
  EXPECT_EQ(DecodeAll(decoder, "\x1b[225z"), std::vector<Key>{ShiftF(1)});
  EXPECT_EQ(DecodeAll(decoder, "\x1b[227z"), std::vector<Key>{ShiftF(3)});
  // One-byte cursor keys would take Backspace and Enter away.
  EXPECT_EQ(DecodeAll(decoder, "\x08\n"), (std::vector<Key>{Key::Char(KeyChar::Backspace), Key::Char(KeyChar::Enter)}));
}

TEST_F(MadeUpTerminals, TwelvePerModifierEntry) {
  const auto entry = TerminfoEntry::Load("quill-twelve");
  ASSERT_TRUE(entry.has_value());
  KeyDecoder decoder;
  AddTerminfoKeys(decoder, *entry);
  EXPECT_EQ(DecodeAll(decoder, "\x1b[227z"), std::vector<Key>{ShiftF(2)});
  EXPECT_EQ(DecodeAll(decoder, "\x1b[225z"), std::vector<Key>{});  // its F11, no PC key
}

}  // namespace
}  // namespace quill
