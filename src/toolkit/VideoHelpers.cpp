/*
 * Cursor, palette and mode effects are carried out here as BIOS video calls and port accesses
 * through the console's VideoHardware. The DAC helpers choose a palette entry first and then pass
 * its three components through one data port; the fade is built on them and on the retrace wait.
 * No palette copy is kept between steps: the fade reads the colours back from the DAC each time.
 */
#include "toolkit/VideoHelpers.h"

#include "screen/VideoHardware.h"

namespace quill {

namespace {
constexpr std::uint8_t CursorBelowCell = 0x1F;  // start line 31: no line of the cell shows it
constexpr std::uint16_t SetCursorShape = 0x0100;
constexpr std::uint16_t SetVideoMode3 = 0x0003;
constexpr std::uint16_t EditCursorLines = 0x0108;  // scan lines 1 to 8
constexpr std::uint16_t DefaultCursorLines = (ScreenModel::DefaultCursorStart << 8) | ScreenModel::DefaultCursorEnd;
// A DAC component has six bits, so it is at most 63 and 64 steps bring any colour to 0.
constexpr int FadeSteps = 64;

// Stops at 0 instead of wrapping: 63 less 1 gives 62, and 3 less 64 gives 0.
std::uint8_t StepDown(std::uint8_t component, int steps = 1) {
  return component > steps ? static_cast<std::uint8_t>(component - steps) : 0;
}

// One pass over the palette, each entry stepped down as often as given.
void StepPaletteDown(TextConsole& console, int steps) {
  // The counter is an int because a std::uint8_t would go from 255 back to 0 and the loop would
  // never end.
  for (int entry = 1; entry <= 255; ++entry) {
    const auto index = static_cast<std::uint8_t>(entry);
    const Rgb6 colour = ReadDacEntry(console, index);
    WriteDacEntry(console, index,
                  Rgb6{StepDown(colour.Red, steps), StepDown(colour.Green, steps), StepDown(colour.Blue, steps)});
  }
}
}  // namespace

void HideCursor(TextConsole& console) {
  // The CRT controller sits at different ports on colour and monochrome adapters, so the BIOS data
  // supplies it; the data port is the next one up.
  const std::uint16_t indexPort = console.Video().Bios().CrtcPort;
  console.Video().OutPort(indexPort, CrtcRegister::CursorStart);
  console.Video().OutPort(static_cast<std::uint16_t>(indexPort + 1), CursorBelowCell);
}

void EditCursor(TextConsole& console) { console.Video().VideoInterrupt(SetCursorShape, EditCursorLines); }

void RestoreCursor(TextConsole& console) { console.Video().VideoInterrupt(SetCursorShape, DefaultCursorLines); }

void WaitRetrace(TextConsole& console) { console.Video().WaitRetrace(); }

Rgb6 ReadDacEntry(TextConsole& console, std::uint8_t entry) {
  VideoHardware& video = console.Video();
  video.OutPort(VgaPort::DacReadIndex, entry);
  Rgb6 colour;
  // The DAC steps from red to green to blue by itself, so the order of these reads decides which
  // component is which.
  colour.Red = video.InPort(VgaPort::DacData);
  colour.Green = video.InPort(VgaPort::DacData);
  colour.Blue = video.InPort(VgaPort::DacData);
  return colour;
}

void WriteDacEntry(TextConsole& console, std::uint8_t entry, Rgb6 colour) {
  VideoHardware& video = console.Video();
  video.OutPort(VgaPort::DacWriteIndex, entry);
  video.OutPort(VgaPort::DacData, colour.Red);
  video.OutPort(VgaPort::DacData, colour.Green);
  video.OutPort(VgaPort::DacData, colour.Blue);
}

void FadeOut(TextConsole& console) {
  if (!console.Output().ShowsScreens()) {
    // Nobody sees the steps: the palette goes where they would take it.
    StepPaletteDown(console, FadeSteps);
    return;
  }
  for (int step = 0; step < FadeSteps; ++step) {
    WaitRetrace(console);
    StepPaletteDown(console, 1);
  }
  // The last step shows without waiting for another retrace.
  console.Refresh();
}

void SetTextMode(TextConsole& console) { console.Video().VideoInterrupt(SetVideoMode3); }

}  // namespace quill
