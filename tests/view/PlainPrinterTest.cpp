/*
 * Checks a canvas printed as lines of text with SGR colour sequences. Small canvases are compared
 * with the exact output, then one with all glyphs and attributes is printed and taken apart again,
 * to show that no glyph gets out as a control byte. The last test has the output fail and expects
 * the error back from PrintCanvas.
 */
#include "view/PlainPrinter.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/Cp437.h"
#include "support/MemoryOutput.h"
#include "view/CanvasLayout.h"

namespace quill {
namespace {

const std::string Esc = "\x1b";

// Calls PrintCanvas without an encoding, which gives UTF-8, and checks that all of it was flushed.
std::string Printed(const Canvas& canvas) {
  test_support::MemoryOutput out;
  EXPECT_TRUE(PrintCanvas(canvas, out).Ok());
  EXPECT_EQ(out.Flushed(), out.Text().size());
  return out.Text();
}

// Light grey on black needs no sequence. Leaving it writes a full one, starting with 0 and naming
// both colours: light red is 0;91;40. After that only what differs is written, as [33m after
// green. A row that ends in colour is reset before its line end, so the next has to set its
// colours again.
TEST(PlainPrinterTest, RowsAsTextWithColourSequences) {
  struct Case {
    const char* Name;
    std::string File;
    std::string Expected;
  };
  const Case cases[] = {
      {"plain text in the reader's colours", "AB\r\ncd", "AB\ncd\n"},
      {"a colour and back", Esc + "[1;31mX" + Esc + "[0mY", "\x1b[0;91;40mX\x1b[0mY\n"},
      {"only what changes", Esc + "[32mA" + Esc + "[33mB", "\x1b[0;32;40mA\x1b[33mB\x1b[0m\n"},
      {"each row stands on its own", Esc + "[36mA\r\nB", "\x1b[0;36;40mA\x1b[0m\n\x1b[0;36;40mB\x1b[0m\n"},
      {"blink", Esc + "[5mA", "\x1b[0;37;40;5mA\x1b[0m\n"},
      {"background", Esc + "[44;33mA", "\x1b[0;33;44mA\x1b[0m\n"},
      {"control glyphs as symbols", "\x01" + Esc + "A\x7f", "☺←A⌂\n"},
      {"blanks at the end are left out", "AB   ", "AB\n"},
      {"so are light blanks on black", "A" + Esc + "[1m   ", "A\n"},
      {"blanks on a colour stay", "A" + Esc + "[44m  ", "A\x1b[0;37;44m  \x1b[0m\n"},
      {"empty rows stay", "a\r\n\r\nb", "a\n\nb\n"},
      {"an empty file prints nothing", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Printed(LayOutCanvas(c.File)), c.Expected);
  }
}

// A reader whose character set is not UTF-8 gets the glyphs in that set,
// a control glyph never as the control byte itself.
TEST(PlainPrinterTest, GlyphsInTheReadersCharacterSet) {
  const Canvas canvas = LayOutCanvas("\xC4\xB3 \x01" + Esc + "[32mA");
  test_support::MemoryOutput cp437;
  ASSERT_TRUE(PrintCanvas(canvas, cp437, GlyphEncoding::Cp437()).Ok());
  const std::string text = cp437.Text();
  // In CP437 the line glyphs are the canvas bytes themselves, while 0x01 may not be passed on that
  // way.
  EXPECT_EQ(text.substr(0, 3), "\xC4\xB3 ");
  EXPECT_EQ(text.find('\x01'), std::string::npos) << testing::PrintToString(text);
  EXPECT_NE(text.find("\x1b[0;32;40mA"), std::string::npos) << testing::PrintToString(text);
  test_support::MemoryOutput ascii;
  ASSERT_TRUE(PrintCanvas(canvas, ascii, GlyphEncoding::Ascii()).Ok());
  EXPECT_EQ(ascii.Text().substr(0, 3), "-| ");
}

// Every glyph under every attribute: the only control bytes in the output
// are the line ends and the ESC of SGR sequences, and what is left once the
// sequences are taken out is each cell's glyph.
TEST(PlainPrinterTest, NoByteOfTheCanvasReachesTheOutputAsAControl) {
  Canvas canvas;
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int attr = 0; attr < 256; ++attr) {
      // Numbers the 65,536 pairs and lays them out 80 to a row, 820 rows in all: glyph 1 with
      // attribute 0 is cell 256, at column 17 of row 4.
      const int cell = glyph * 256 + attr;
      canvas.Set(cell % Canvas::Columns + 1, cell / Canvas::Columns + 1,
                 Cell{static_cast<std::uint8_t>(glyph), static_cast<std::uint8_t>(attr)});
    }
  }
  // A visible last cell, so that no row loses blanks at its end.
  for (int row = 1; row <= canvas.Rows(); ++row) canvas.Set(Canvas::Columns, row, Cell{'|', 0x07});

  const std::string printed = Printed(canvas);
  std::string glyphs;
  for (std::size_t at = 0; at < printed.size(); ++at) {
    const auto byte = static_cast<unsigned char>(printed[at]);
    if (byte == 0x1B) {
      ASSERT_EQ(printed[at + 1], '[') << at;
      const std::size_t end = printed.find_first_not_of("0123456789;", at + 2);
      ASSERT_NE(end, std::string::npos);
      ASSERT_EQ(printed[end], 'm') << at;
      // Stops on the final m; the loop's own step then moves past it.
      at = end;
      continue;
    }
    // Bytes from 0x80 up pass here as parts of UTF-8 characters; the comparison at the end checks
    // them.
    ASSERT_TRUE(byte >= 0x20 || byte == '\n') << "control byte " << int(byte) << " at " << at;
    glyphs += printed[at];
  }
  // One character for each cell and one line end for each row, so a glyph that is lost, doubled or
  // moved makes the texts differ.
  std::string expected;
  for (int row = 1; row <= canvas.Rows(); ++row) {
    for (const Cell cell : canvas.Row(row)) AppendCp437AsUtf8(expected, cell.Glyph);
    expected += '\n';
  }
  EXPECT_EQ(glyphs, expected);
}

TEST(PlainPrinterTest, AnOutputThatFailsIsReported) {
  test_support::MemoryOutput out;
  out.FailWith(std::make_error_code(std::errc::no_space_on_device));
  const Status printed = PrintCanvas(LayOutCanvas("x"), out);
  // Asserted first, as there is a Failure to read only when the status is not Ok.
  ASSERT_FALSE(printed.Ok());
  EXPECT_EQ(printed.Failure().Code, std::errc::no_space_on_device);
}

}  // namespace
}  // namespace quill
