/*
 * Checks that terminfo entries are read correctly and that their key sequences reach the
 * KeyDecoder. An entry is loaded by name or through TERM, AddTerminfoKeys hands its keys to a
 * decoder, and DecodeAll feeds in bytes and collects the keys that come out. Tests on installed
 * terminals skip what the database lacks, while the fixture compiles entries of its own and points
 * TERMINFO at them before loading. The environment is shared by the whole process, so changes to
 * it are undone after each test.
 */
#include "terminal/Terminfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "terminal/KeyDecoder.h"
#include "terminal/TerminfoKeys.h"

namespace quill {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because setenv may change the storage that
    // getenv points to. A null new value removes the variable.
    if (const char* old = getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // A variable that was unset before is removed again, not left empty.
  ~ScopedEnvironment() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // The name isn't copied, so it must outlive this object; the tests pass string literals.
  const char* name_;
  // Empty when the variable was not set, which differs from being set to an empty string.
  std::optional<std::string> old_;
};

// Feeds the bytes at time 0 and asks for keys as of the end of the escape wait. A sequence that
// could still be continued is therefore settled at once, and no test has to sleep.
std::vector<Key> DecodeAll(KeyDecoder& decoder, std::string_view bytes) {
  decoder.Feed(bytes, KeyDecoder::Time{0});
  std::vector<Key> keys;
  while (const auto key = decoder.Next(KeyDecoder::Time{0} + KeyDecoder::DefaultEscapeWait)) keys.push_back(*key);
  return keys;
}

// Counts from 1 and relies on consecutive scan codes, which hold for F1 to F10.
constexpr Key F(int n) { return Key::Scan(static_cast<std::uint8_t>(ScanCode::F1 + n - 1)); }
constexpr Key ShiftF(int n) { return Key::Scan(static_cast<std::uint8_t>(ScanCode::ShiftF1 + n - 1)); }

TEST(Terminfo, LoadsXterm) {
  const auto xterm = TerminfoEntry::Load("xterm");
  if (!xterm) GTEST_SKIP() << "no xterm entry in the terminfo database";
  EXPECT_EQ(xterm->String("kcuu1"), "\x1bOA");
  EXPECT_EQ(xterm->Number("colors"), 8);
  EXPECT_EQ(xterm->String("no-such-capability"), std::nullopt);
  // A missing number reads as -1, the same value that ChooseColourMode takes for an unknown count.
  EXPECT_EQ(xterm->Number("no-such-capability"), -1);
  EXPECT_EQ(xterm->Number("kcuu1"), -1);  // a string capability has no number
}

TEST(Terminfo, MissingTerminalYieldsNothingAndLaterLoadsWork) {
  EXPECT_EQ(TerminfoEntry::Load("quill-no-such-terminal"), std::nullopt);
  EXPECT_EQ(TerminfoEntry::Load(""), std::nullopt);
  // Loads a real entry after two failures, to show that a failed load leaves nothing behind that
  // spoils the next.
  const auto xterm = TerminfoEntry::Load("xterm");
  if (!xterm) GTEST_SKIP() << "no xterm entry in the terminfo database";
  EXPECT_EQ(xterm->String("kcuu1"), "\x1bOA");
}

TEST(Terminfo, LoadWithoutANameUsesTerm) {
  // Looks the entry up by name first, so a later failure points to the use of TERM and not to a
  // missing entry.
  if (!TerminfoEntry::Load("xterm-256color")) GTEST_SKIP() << "no xterm-256color entry";
  ScopedEnvironment term("TERM", "xterm-256color");
  const auto entry = TerminfoEntry::Load();
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->Number("colors"), 256);
}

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
      // Each pass starts with a new decoder, so keys added from terminfo can't help the built-in
      // pass.
      KeyDecoder decoder;
      if (withTerminfo) AddTerminfoKeys(decoder, *entry);
      const auto expect = [&](const std::string& capability, Key key) {
        const auto bytes = entry->String(capability.c_str());
        // A capability that the entry lacks is passed over, as the terminals don't name the same
        // set of keys.
        if (!bytes) return;
        EXPECT_EQ(DecodeAll(decoder, *bytes), std::vector<Key>{key})
            << terminal.Name << " " << capability << (withTerminfo ? " with terminfo keys" : " built-in only");
      };
      for (const auto& key : editing) expect(key.Capability, key.Expected);
      for (int n = 1; n <= 10; ++n) {
        expect("kf" + std::to_string(n), F(n));
        // Shift+F1 to Shift+F10 are kf13 to kf22 where the row starts at 13, and kf11 to kf20
        // where it starts at 11.
        if (terminal.FirstShifted != 0) expect("kf" + std::to_string(terminal.FirstShifted + n - 1), ShiftF(n));
      }
    }
  }
  // Without this a machine with none of the entries would report a pass that had checked nothing.
  if (checked == 0) GTEST_SKIP() << "none of the terminals is in the terminfo database";
}

// Two made-up terminals whose keys no built-in sequence covers, compiled
// with tic into a directory of the test's own.
class MadeUpTerminals : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be a writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/quill-terminfo-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    const auto source = directory_ / "made-up.src";
    // The temporary stream closes at the end of this statement, so the file is complete before tic
    // reads it.
    std::ofstream(source) << "quill-ten|ten F-keys per modifier,\n"
                             "\tcolors#16, kcuu1=\\E[224z, kcub1=^H, kcud1=^J, kbs=^H,\n"
                             "\tkf1=\\Ep, kf11=\\E[225z, kf12=\\E[226z, kf13=\\E[227z,\n"
                             "quill-twelve|twelve F-keys per modifier,\n"
                             "\tkf11=\\E[225z, kf13=\\E[1;2P, kf14=\\E[227z,\n"
                             "quill-cancelled|one key cancelled,\n"
                             "\tkcuu1@, use=quill-ten,\n";
    const std::string command = "tic -x -o '" + directory_.string() + "' '" + source.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "tic could not compile the made-up entries";
    // Set after the compile succeeded. From here on, Load finds the made-up entries by name.
    terminfo_.emplace("TERMINFO", directory_.c_str());
  }
  // Also runs when SetUp skipped, and then terminfo_ is still empty and the reset does nothing.
  // The variable is put back before the directory goes, so TERMINFO never names a removed one.
  // Errors in the removal don't fail the test.
  void TearDown() override {
    terminfo_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  std::filesystem::path directory_;
  std::optional<ScopedEnvironment> terminfo_;
};

TEST_F(MadeUpTerminals, TenPerModifierEntry) {
  const auto entry = TerminfoEntry::Load("quill-ten");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->Number("colors"), 16);
  KeyDecoder decoder;
  AddTerminfoKeys(decoder, *entry);
  EXPECT_EQ(DecodeAll(decoder, "\x1b[224z"), std::vector<Key>{Key::Scan(ScanCode::Up)});
  EXPECT_EQ(DecodeAll(decoder, "\x1bp"), std::vector<Key>{F(1)});  // not Alt+P
  EXPECT_EQ(DecodeAll(decoder, "\x1b[225z"), std::vector<Key>{ShiftF(1)});
  // This entry's kf13 is the third shifted key, as its shifted row starts at kf11.
  EXPECT_EQ(DecodeAll(decoder, "\x1b[227z"), std::vector<Key>{ShiftF(3)});
  // One-byte cursor keys would take Backspace and Enter away.
  EXPECT_EQ(DecodeAll(decoder, "\x08\n"), (std::vector<Key>{Key::Char(KeyChar::Backspace), Key::Char(KeyChar::Enter)}));
}

// The kf13 of this entry is the sequence xterm sends for Shift+F1, so its shifted row starts there
// and kf14 is Shift+F2. The bytes ESC[227z thus mean another key here than in the entry with ten
// per modifier.
TEST_F(MadeUpTerminals, TwelvePerModifierEntry) {
  const auto entry = TerminfoEntry::Load("quill-twelve");
  ASSERT_TRUE(entry.has_value());
  KeyDecoder decoder;
  AddTerminfoKeys(decoder, *entry);
  EXPECT_EQ(DecodeAll(decoder, "\x1b[227z"), std::vector<Key>{ShiftF(2)});
  // The sequence is taken in whole and gives no key, rather than falling apart into stray
  // characters.
  EXPECT_EQ(DecodeAll(decoder, "\x1b[225z"), std::vector<Key>{});  // its F11, no PC key
}

// The cancellation stands before the use= and so holds against the inherited kcuu1, while kf1
// still comes through from quill-ten.
TEST_F(MadeUpTerminals, CancelledCapabilityIsAbsent) {
  const auto entry = TerminfoEntry::Load("quill-cancelled");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->String("kcuu1"), std::nullopt);
  EXPECT_EQ(entry->String("kf1"), "\x1bp");
}

}  // namespace
}  // namespace quill
