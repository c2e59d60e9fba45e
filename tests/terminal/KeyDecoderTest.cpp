/*
 * Feeds bytes to a KeyDecoder at times the tests make up and compares the keys that come out, so
 * nothing here really waits. The usual path is Feed, then Drain, which calls Next until it gives
 * nothing; Show turns the key lists into text, so a failure prints codes. One table of recorded
 * bytes serves two tests, played whole and cut at every position, so a new row is checked both
 * ways. The other tests look at the escape wait, the bound on held bytes, discarded keys, added
 * sequences and eight-bit sets.
 */
#include "terminal/KeyDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quill {
namespace {

using namespace std::chrono_literals;
using Time = KeyDecoder::Time;
using Keys = std::vector<Key>;

constexpr Key Scan(std::uint8_t code) { return Key::Scan(code); }
constexpr Key Char(std::uint8_t code) { return Key::Char(code); }
// The scan codes of F1 to F10 follow one another, and so do those of Shift+F1 to F10, so n = 3
// adds 2. F11 and F12 do not continue either run, so n has to stay within 1..10.
constexpr Key ShiftF(int n) { return Key::Scan(static_cast<std::uint8_t>(ScanCode::ShiftF1 + n - 1)); }
constexpr Key F(int n) { return Key::Scan(static_cast<std::uint8_t>(ScanCode::F1 + n - 1)); }

// Takes out what is ready at this time. An ESC or a partial sequence still within its wait stays
// held in the decoder, so a test can go on feeding it.
Keys Drain(KeyDecoder& decoder, Time now) {
  Keys keys;
  while (const auto key = decoder.Next(now)) keys.push_back(*key);
  return keys;
}

// All bytes at once, then everything that is out once the wait has passed.
Keys DecodeAll(std::string_view bytes) {
  // The time asked for is exactly the end of the wait, which already counts as passed, so a
  // trailing ESC or partial sequence is settled too.
  KeyDecoder decoder;
  decoder.Feed(bytes, Time{0});
  return Drain(decoder, Time{0} + KeyDecoder::DefaultEscapeWait);
}

// An extended key gets 0+ before its code, so a scan code and a character of the same number
// differ: Up is 0+48h, the letter H is 48h.
std::string Show(const Keys& keys) {
  std::string text;
  for (const Key key : keys) {
    char part[16];
    std::snprintf(part, sizeof part, key.Extended ? "0+%02Xh " : "%02Xh ", key.Code);
    text += part;
  }
  return text;
}

// Terminal is only a label for failure messages. Bytes is a std::string so that a row can hold a 0
// byte, which a C string would end at.
struct Row {
  const char* Terminal;
  std::string Bytes;
  Keys Expected;
};

// Bytes as the terminals send them for one press of each key.
const std::vector<Row>& RecordedRows() {
  // A hex escape in C++ takes in every hex digit that follows, so a string is split where the next
  // character is one, as in Alt+1. The number after the semicolon in an xterm key is 1 plus Shift
  // 1, Alt 2 and Ctrl 4: in ESC [ 1 ; 5 P the 5 is Ctrl, with F1, and 6 is Ctrl+Shift. An empty
  // list of keys means that the bytes have to vanish without leaving typed characters behind.
  static const std::vector<Row> rows = {
      {"any", "a", {Char('a')}},
      {"any", "\x7f", {Char(KeyChar::Backspace)}},
      {"any", "\x08", {Char(KeyChar::Backspace)}},
      {"any", "\r", {Char(KeyChar::Enter)}},
      {"any", "\n", {Char(KeyChar::Enter)}},
      {"any", "\t", {Char(KeyChar::Tab)}},
      {"any Ctrl-C", "\x03", {Char(3)}},
      {"any Ctrl-@ (a 0 would open an extended key)", std::string(1, '\0'), {}},
      {"xterm normal cursor",
       "\x1b[A\x1b[B\x1b[D\x1b[C",
       {Scan(ScanCode::Up), Scan(ScanCode::Down), Scan(ScanCode::Left), Scan(ScanCode::Right)}},
      {"xterm normal cursor", "\x1b[H\x1b[F", {Scan(ScanCode::Home), Scan(ScanCode::End)}},
      {"xterm application cursor",
       "\x1bOA\x1bOB\x1bOD\x1bOC",
       {Scan(ScanCode::Up), Scan(ScanCode::Down), Scan(ScanCode::Left), Scan(ScanCode::Right)}},
      {"xterm application cursor", "\x1bOH\x1bOF", {Scan(ScanCode::Home), Scan(ScanCode::End)}},
      {"xterm",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {Scan(ScanCode::Insert), Scan(ScanCode::Delete), Scan(ScanCode::PageUp), Scan(ScanCode::PageDown)}},
      {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {F(1), F(2), F(3), F(4)}},
      {"xterm F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {F(5), F(6), F(7), F(8), F(9), F(10)}},
      {"xterm Shift+F1-F4", "\x1b[1;2P\x1b[1;2Q\x1b[1;2R\x1b[1;2S", {ShiftF(1), ShiftF(2), ShiftF(3), ShiftF(4)}},
      {"xterm Shift+F5, F10", "\x1b[15;2~\x1b[21;2~", {ShiftF(5), ShiftF(10)}},
      {"xterm Ctrl+F1, Alt+F5", "\x1b[1;5P\x1b[15;3~", {Scan(ScanCode::CtrlF1), Scan(ScanCode::AltF1 + 4)}},
      {"xterm Ctrl+Shift+F1 has no PC code", "\x1b[1;6P", {}},
      {"xterm Shift+F11 has no PC code", "\x1b[23;2~", {}},
      {"xterm Ctrl+Up, Shift+Home, Ctrl+Delete read as the plain key",
       "\x1b[1;5A\x1b[1;2H\x1b[3;5~",
       {Scan(ScanCode::Up), Scan(ScanCode::Home), Scan(ScanCode::Delete)}},
      {"xterm Shift+Tab", "\x1b[Z", {Scan(0x0F)}},
      {"xterm keypad in application mode",
       "\x1bOM\x1bOp\x1bOy\x1bOm",
       {Char(KeyChar::Enter), Char('0'), Char('9'), Char('-')}},
      {"tmux/screen Home, End", "\x1b[1~\x1b[4~", {Scan(ScanCode::Home), Scan(ScanCode::End)}},
      {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {F(1), F(2), F(3), F(4), F(5)}},
      {"Linux console Shift+F1..F10",
       "\x1b[23~\x1b[24~\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
       {ShiftF(1), ShiftF(2), ShiftF(3), ShiftF(4), ShiftF(5), ShiftF(6), ShiftF(7), ShiftF(8), ShiftF(9), ShiftF(10)}},
      {"Linux console unknown ESC [ [ form, then typing", "\x1b[[Zx", {Char('x')}},
      {"rxvt F1-F4, Home, End",
       "\x1b[11~\x1b[14~\x1b[7~\x1b[8~",
       {F(1), F(4), Scan(ScanCode::Home), Scan(ScanCode::End)}},
      {"rxvt Shift+Insert, Ctrl+F1, Ctrl+Shift+Delete",
       "\x1b[2$\x1b[11^\x1b[3@",
       {Scan(ScanCode::Insert), Scan(ScanCode::CtrlF1), Scan(ScanCode::Delete)}},
      {"rxvt Shift+F11 has no PC code", "\x1b[23$", {}},
      {"rxvt Alt+Up", "\x1b\x1b[A", {Scan(ScanCode::Up)}},
      {"PuTTY F1-F4, Home, End",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[1~\x1b[4~",
       {F(1), F(2), F(3), F(4), Scan(ScanCode::Home), Scan(ScanCode::End)}},
      {"VT220 F1, F6", "\x1bOP\x1b[17~", {F(1), F(6)}},
      {"Alt+x, Alt+X", "\x1bx\x1bX", {Scan(0x2D), Scan(0x2D)}},
      {"Alt+1, Alt+0",
       "\x1b"
       "1\x1b"
       "0",
       {Scan(ScanCode::Alt1), Scan(ScanCode::Alt1 + 9)}},
      {"Alt+Shift+O is ESC O alone", "\x1bO", {Scan(AltLetterScanCode('O'))}},
      {"Alt+punctuation has no code", "\x1b-", {}},
      {"Alt+Enter, Alt+Backspace read as the plain key",
       "\x1b\r\x1b\x7f",
       {Char(KeyChar::Enter), Char(KeyChar::Backspace)}},
      {"Esc then Ctrl-C at once keeps the break", "\x1b\x03", {Char(3)}},
      {"Esc twice", "\x1b\x1b", {Char(KeyChar::Escape), Char(KeyChar::Escape)}},
      {"a sequence ends exactly at its final byte", "\x1b[Aab", {Scan(ScanCode::Up), Char('a'), Char('b')}},
      {"unknown CSI swallowed whole",
       "\x1b[99;99;99q"
       "z",
       {Char('z')}},
      {"bracketed paste markers swallowed, the text typed", "\x1b[200~hi\x1b[201~", {Char('h'), Char('i')}},
      {"terminal reply and focus report swallowed", "\x1b[?1;2c\x1b[I\x1b[O", {}},
      {"SGR mouse report swallowed", "\x1b[<0;10;5M", {}},
      {"unknown SS3 swallowed", "\x1bOz", {}},
      {"CSI broken by a control byte: the byte is read afresh", "\x1b[12\x03", {Char(3)}},
      {"CSI broken by ESC: the new sequence counts", "\x1b[1\x1b[B", {Scan(ScanCode::Down)}},
      {"UTF-8 e acute, o umlaut, light shade", "\xc3\xa9\xc3\xb6\xe2\x96\x91", {Char(0x82), Char(0x94), Char(0xB0)}},
      {"UTF-8 no-break space", "\xc2\xa0", {Char(0xFF)}},
      {"UTF-8 house glyph is its byte", "\xe2\x8c\x82", {Char(0x7F)}},
      {"UTF-8 outside the code page dropped", "\xe2\x82\xac\xf0\x9f\x98\x80x", {Char('x')}},
      {"UTF-8 glyphs of control bytes dropped (note, left arrow)", "\xe2\x99\xaa\xe2\x86\x90", {}},
      {"stray continuation byte dropped",
       "\x80"
       "a",
       {Char('a')}},
      {"overlong forms dropped (the second is an e acute)",
       "\xc0\xaf\xe0\x83\xa9"
       "b",
       {Char('b')}},
      {"surrogate dropped",
       "\xed\xa0\x80"
       "c",
       {Char('c')}},
      {"lead byte cut off: the next byte is read afresh", "\xc3(", {Char('(')}},
      {"invalid lead bytes dropped",
       "\xff\xf8\xc1"
       "d",
       {Char('d')}},
      {"Alt with a UTF-8 character", "\x1b\xc3\xa9", {Char(0x82)}},
  };
  return rows;
}

TEST(KeyDecoder, DecodesRecordedTerminalBytes) {
  for (const Row& row : RecordedRows()) {
    EXPECT_EQ(Show(DecodeAll(row.Bytes)), Show(row.Expected)) << row.Terminal;
  }
}

// A read may end in the middle of a sequence or a UTF-8 character. Asking for keys between the two
// parts matters: it shows that the first part is held and not given out early as Esc and typed
// characters.
TEST(KeyDecoder, SplittingTheBytesAnywhereGivesTheSameKeys) {
  for (const Row& row : RecordedRows()) {
    for (std::size_t cut = 1; cut < row.Bytes.size(); ++cut) {
      KeyDecoder decoder;
      decoder.Feed(std::string_view(row.Bytes).substr(0, cut), Time{0});
      Keys keys = Drain(decoder, Time{0});
      // One millisecond is well inside the escape wait, so the second part still joins the first.
      decoder.Feed(std::string_view(row.Bytes).substr(cut), Time{1ms});
      for (const Key key : Drain(decoder, Time{1ms} + KeyDecoder::DefaultEscapeWait)) keys.push_back(key);
      EXPECT_EQ(Show(keys), Show(row.Expected)) << row.Terminal << ", cut after byte " << cut;
    }
    // One byte per read, a millisecond apart, asking for keys in between.
    KeyDecoder decoder;
    Keys keys;
    Time now{0};
    for (const char byte : row.Bytes) {
      decoder.Feed(std::string_view(&byte, 1), now);
      for (const Key key : Drain(decoder, now)) keys.push_back(key);
      now += 1ms;
    }
    // The loop has already moved the time past the last byte, so this lies beyond the deadline of
    // whatever is still held.
    for (const Key key : Drain(decoder, now + KeyDecoder::DefaultEscapeWait)) keys.push_back(key);
    EXPECT_EQ(Show(keys), Show(row.Expected)) << row.Terminal << ", byte by byte";
  }
}

TEST(KeyDecoder, LoneEscComesOutOnlyOnceTheWaitHasPassed) {
  KeyDecoder decoder;
  const Time start{5s};
  // Fed at 5 s and not at 0, so that a deadline not counted from the time of the bytes would show.
  decoder.Feed("\x1b", start);
  EXPECT_EQ(decoder.Next(start), std::nullopt);
  EXPECT_EQ(decoder.Next(start + 24ms), std::nullopt);
  // The two calls of Next before this did not move the deadline.
  EXPECT_EQ(decoder.Deadline(), start + 25ms);
  EXPECT_EQ(decoder.Next(start + 25ms), Char(KeyChar::Escape));
  EXPECT_EQ(decoder.Next(start + 25ms), std::nullopt);
  // Once the Esc is out nothing is held, and with no deadline a caller has nothing left to wake up
  // for.
  EXPECT_EQ(decoder.Pending(), 0u);
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

// The three bytes come at 0, 20 and 40 ms: longer in all than the 25 ms wait, but with no gap as
// long as it.
TEST(KeyDecoder, SequenceCompletedWithinTheWaitIsOneKey) {
  KeyDecoder decoder;
  decoder.Feed("\x1b", Time{0});
  EXPECT_EQ(decoder.Next(Time{20ms}), std::nullopt);
  decoder.Feed("[", Time{20ms});
  // The wait runs from the latest byte, not from the ESC.
  EXPECT_EQ(decoder.Next(Time{40ms}), std::nullopt);
  // The [ came at 20 ms, and 20 + 25 = 45.
  EXPECT_EQ(decoder.Deadline(), Time{45ms});
  decoder.Feed("A", Time{40ms});
  EXPECT_EQ(Show(Drain(decoder, Time{40ms})), Show({Scan(ScanCode::Up)}));
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

TEST(KeyDecoder, BytesAfterTheWaitDoNotJoinTheEsc) {
  // Even when nobody asked for a key in between, a byte that comes after
  // the wait starts afresh.
  KeyDecoder decoder;
  decoder.Feed("\x1b", Time{0});
  // The wait ended at 25 ms, so [ and A are typed characters here and not the rest of an Up key.
  decoder.Feed("[A", Time{30ms});
  EXPECT_EQ(Show(Drain(decoder, Time{30ms})), Show({Char(KeyChar::Escape), Char('['), Char('A')}));
}

// A lone ESC becomes the Esc key when its wait ends; a longer partial gives no key and is dropped
// whole.
TEST(KeyDecoder, HeldPartialsAtTheEndOfTheWait) {
  const std::vector<Row> rows = {
      {"ESC [ alone", "\x1b[", {}},
      {"incomplete CSI", "\x1b[1;", {}},
      {"incomplete Linux F-key", "\x1b[[", {}},
      {"incomplete UTF-8", "\xe2\x96", {}},
  };
  for (const Row& row : rows) {
    KeyDecoder decoder;
    decoder.Feed(row.Bytes, Time{0});
    EXPECT_EQ(decoder.Next(Time{24ms}), std::nullopt) << row.Terminal;
    EXPECT_EQ(decoder.Next(Time{25ms}), std::nullopt) << row.Terminal;
    EXPECT_EQ(decoder.Pending(), 0u) << row.Terminal;
    // What follows later is typing again.
    decoder.Feed("A", Time{100ms});
    // Had the ESC [ of the first row been kept, this A would complete it as Up.
    EXPECT_EQ(decoder.Next(Time{100ms}), Char('A')) << row.Terminal;
  }
}

// The wait given to the constructor replaces the default: nothing at 4 ms, the key at 5 ms.
TEST(KeyDecoder, EscapeWaitIsTheOneGiven) {
  KeyDecoder decoder(5ms);
  decoder.Feed("\x1b", Time{0});
  EXPECT_EQ(decoder.Next(Time{4ms}), std::nullopt);
  EXPECT_EQ(decoder.Next(Time{5ms}), Char(KeyChar::Escape));
}

// The loop sends 8 * 1000 = 8000 parameter bytes with no final byte. The held bytes may not grow
// past the limit, yet the decoder has to remember that it is inside a sequence, so that ~ ends it
// and only x is typed.
TEST(KeyDecoder, EndlessControlSequenceStaysBoundedAndIsSwallowed) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[", Time{0});
  for (int chunk = 0; chunk < 1000; ++chunk) {
    // All at the same time, so the wait cannot end the sequence before its final byte.
    decoder.Feed("1;2;3;4;", Time{0});
    ASSERT_LE(decoder.Pending(), KeyDecoder::MaxSequenceLength);
  }
  decoder.Feed("~x", Time{0});
  EXPECT_EQ(Show(Drain(decoder, Time{0})), Show({Char('x')}));

  // Cut off by the wait instead of a final byte: later digits are typing.
  decoder.Feed("\x1b[" + std::string(100, '5'), Time{1s});
  EXPECT_EQ(decoder.Next(Time{1s}), std::nullopt);
  // A deadline has to exist here, as it is what ends the sequence when no final byte comes.
  EXPECT_NE(decoder.Deadline(), std::nullopt);
  EXPECT_EQ(decoder.Next(Time{1s} + 25ms), std::nullopt);
  decoder.Feed("5", Time{2s});
  EXPECT_EQ(decoder.Next(Time{2s}), Char('5'));
}

// Whatever the bytes and the gaps between them, every key is a DOS key
// (never a bare 0), the held bytes stay bounded, once the wait has passed
// nothing is held, and a lone Esc then comes out as Esc.
TEST(KeyDecoder, AnyBytesGiveOnlyValidKeysAndNothingIsLeftHeld) {
  // ESC, [ and the semicolon stand in the pool more than once, so they are drawn more often and
  // more sequences begin. The size less one leaves out the 0 that ends the literal.
  static const char bytePool[] = "\x1b\x1b\x1b[[O;;0123456789~$^@ABPZazM\x7f\x03\r\x80\xc3\xa9\xe2\xff";
  const std::string_view alphabet(bytePool, sizeof bytePool - 1);
  // A fixed seed gives the same bytes on each run, so a failing step can be reached again.
  std::uint32_t state = 12345;
  const auto random = [&state] {
    // A linear congruential generator that wraps at 32 bits. Its lowest bits repeat after short
    // periods, so eight are shifted out; the result is 0..65535.
    state = state * 1103515245u + 12345u;
    return (state >> 8) & 0xFFFFu;
  };
  KeyDecoder decoder;
  Time now{0};
  std::size_t keys = 0;
  for (int step = 0; step < 20000; ++step) {
    std::string bytes;
    const auto length = 1 + random() % 6;
    for (unsigned n = 0; n < length; ++n) {
      // About one byte in eight is drawn from all 256 values, the others from the pool.
      bytes.push_back(random() % 8 == 0 ? static_cast<char>(random() & 0xFF) : alphabet[random() % alphabet.size()]);
    }
    decoder.Feed(bytes, now);
    ASSERT_LE(decoder.Pending(), KeyDecoder::MaxSequenceLength);
    // Gaps of 0 to 39 ms fall on both sides of the 25 ms wait, so some partials are joined and
    // others run out.
    now += std::chrono::milliseconds(random() % 40);
    while (const auto key = decoder.Next(now)) {
      ASSERT_NE(key->Code, 0) << "after step " << step;
      ++keys;
    }
    // What is still held has to be settled by its deadline in one go, without leaving a new
    // deadline. The time then moves there, so the next bytes are not fed before it.
    if (const auto deadline = decoder.Deadline()) {
      while (decoder.Next(*deadline)) ++keys;
      ASSERT_EQ(decoder.Pending(), 0u);
      ASSERT_EQ(decoder.Deadline(), std::nullopt);
      now = *deadline;
    }
    if (step % 50 == 0) {  // a lone Esc after whatever came before
      while (const auto key = decoder.Next(now + KeyDecoder::DefaultEscapeWait)) ++keys;
      now += KeyDecoder::DefaultEscapeWait;
      decoder.Feed("\x1b", now);
      // Esc has to come first here: a leftover of the random bytes would swallow the ESC or put
      // another key before it.
      ASSERT_EQ(decoder.Next(now + KeyDecoder::DefaultEscapeWait), Key::Char(KeyChar::Escape)) << "after step " << step;
    }
  }
  // The checks in the loop would also pass if no key ever came out.
  EXPECT_GT(keys, 0u);
}

// The a and b are finished keys and go; ESC [ 1 is still arriving, and 5~ completes it to ESC [ 15
// ~, which is F5. If it were dropped too, 5 and ~ would come out as typing.
TEST(KeyDecoder, DiscardingKeysKeepsASequenceStillArriving) {
  KeyDecoder decoder;
  decoder.Feed("ab\x1b[1", Time{0});
  decoder.DiscardKeys();
  decoder.Feed("5~", Time{1ms});
  EXPECT_EQ(Show(Drain(decoder, Time{1ms})), Show({F(5)}));
}

TEST(KeyDecoder, AddedSequencesAreRecognised) {
  KeyDecoder decoder;
  decoder.AddSequence("\x1b[224z", F(1));               // a CSI of its own
  decoder.AddSequence("\x1bp", F(2));                   // ESC and a letter, not Alt+P
  decoder.AddSequence("\x1b[A", Scan(ScanCode::Down));  // replaces the built-in meaning
  decoder.AddSequence("q", F(3));                       // typing stays typing
  decoder.AddSequence("\x1b[B", Key::Scan(0));          // not a key
  decoder.Feed("\x1b[224z\x1bp\x1b[Aq\x1b[B", Time{0});
  // Down comes twice for different reasons: first from ESC [ A, whose meaning was replaced, then
  // from ESC [ B, which keeps its built-in one because a key with code 0 is not taken.
  EXPECT_EQ(Show(Drain(decoder, Time{0})), Show({F(1), F(2), Scan(ScanCode::Down), Char('q'), Scan(ScanCode::Down)}));
}

TEST(KeyDecoder, EscapeWaitFromEnvironment) {
  // Only a value made of digits alone counts, 0 included. Anything above 50 becomes 50, even a
  // number too long for an integer type; the rest falls back to 25.
  const struct {
    const char* Value;
    std::chrono::milliseconds Expected;
  } rows[] = {
      {nullptr, 25ms}, {"", 25ms},   {"10", 10ms},   {"0", 0ms},
      {"50", 50ms},    {"51", 50ms}, {"1000", 50ms}, {"99999999999999999999999", 50ms},
      {"abc", 25ms},   {"-5", 25ms}, {"10ms", 25ms}, {" 10", 25ms},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(EscapeWaitFromEnvironment(row.Value), row.Expected) << (row.Value ? row.Value : "(unset)");
  }
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST(KeyDecoder, EightBitSetsAreReadThroughTheirTable) {
  // The table starts at byte 80h, so E9h is entry 69h. Entries not set here, such as those for 85h
  // and FEh, have to give no key.
  HighByteTable latin1{};
  latin1[0xE9 - 0x80] = 0x82;  // é
  latin1[0xB0 - 0x80] = 0xF8;  // °
  latin1[0xB6 - 0x80] = 0x14;  // ¶ sits on a control byte of the code page
  latin1[0xC3 - 0x80] = 0x8E;  // (not Latin-1's Ã, but a byte that leads UTF-8)
  struct Case {
    const char* Name;
    std::string Bytes;
    Keys Expected;
  };
  // In UTF-8, C3h would open a two-byte character and take the next byte with it; read through the
  // table, C3h, E9h and B0h are three keys.
  const Case cases[] = {
      {"letters", "\xE9x\xB0", {Char(0x82), Char('x'), Char(0xF8)}},
      {"what would lead UTF-8 stands alone", "\xC3\xE9\xB0", {Char(0x8E), Char(0x82), Char(0xF8)}},
      {"the glyph of a control byte dropped", "\xB6", {}},
      {"no counterpart, dropped", "\x85\xFE", {}},
      {"Alt before one of them dropped", "\x1b\xE9", {Char(0x82)}},
      {"sequences as before", "\x1b[A\xE9", {Scan(ScanCode::Up), Char(0x82)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new decoder for each case, so bytes held from one cannot reach the next.
    KeyDecoder decoder;
    decoder.ReadEightBit(latin1);
    decoder.Feed(c.Bytes, Time{0});
    EXPECT_EQ(Show(Drain(decoder, Time{0} + KeyDecoder::DefaultEscapeWait)), Show(c.Expected));
  }
}

}  // namespace
}  // namespace quill
