#include "toolkit/VideoHelpers.h"

#include "screen/VgaPorts.h"

namespace quill {

namespace {
constexpr std::uint8_t CursorBelowCell = 0x1F;  // start line 31: no line of the cell shows it
constexpr std::uint16_t SetCursorShape = 0x0100;
constexpr std::uint16_t SetVideoMode3 = 0x0003;
constexpr std::uint16_t EditCursorLines = 0x0108;  // scan lines 1 to 8
constexpr std::uint16_t DefaultCursorLines = (ScreenModel::DefaultCursorStart << 8) | ScreenModel::DefaultCursorEnd;
constexpr int FadeSteps = 64;

std::uint8_t StepDown(std::uint8_t component, int steps = 1) {
  return component > steps ? static_cast<std::uint8_t>(component - steps) : 0;
}

// One pass over the palette, each entry stepped down as often as given.
void StepPaletteDown(TextConsole& console, int steps) {
  for (int entry = 1; entry <= 255; ++entry) {
    const auto index = static_cast<std::uint8_t>(entry);
    const DacColour colour = ReadDacEntry(console, index);
    WriteDacEntry(console, index,
                  DacColour{StepDown(colour.Red, steps), StepDown(colour.Green, steps), StepDown(colour.Blue, steps)});
  }
}
}  // namespace

void HideCursor(TextConsole& console) {
  const std::uint16_t indexPort = console.BiosDataWord(BiosData::CrtcPort);
  console.OutPort(indexPort, CrtcRegister::CursorStart);
  console.OutPort(static_cast<std::uint16_t>(indexPort + 1), CursorBelowCell);
}

void EditCursor(TextConsole& console) { console.VideoInterrupt(SetCursorShape, EditCursorLines); }

void RestoreCursor(TextConsole& console) { console.VideoInterrupt(SetCursorShape, DefaultCursorLines); }

void WaitRetrace(TextConsole& console) { console.WaitRetrace(); }

DacColour ReadDacEntry(TextConsole& console, std::uint8_t entry) {
  console.OutPort(VgaPort::DacReadIndex, entry);
  DacColour colour;
  colour.Red = console.InPort(VgaPort::DacData);
  colour.Green = console.InPort(VgaPort::DacData);
  colour.Blue = console.InPort(VgaPort::DacData);
  return colour;
}

void WriteDacEntry(TextConsole& console, std::uint8_t entry, DacColour colour) {
  console.OutPort(VgaPort::DacWriteIndex, entry);
  console.OutPort(VgaPort::DacData, colour.Red);
  console.OutPort(VgaPort::DacData, colour.Green);
  console.OutPort(VgaPort::DacData, colour.Blue);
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

void SetTextMode(TextConsole& console) { console.VideoInterrupt(SetVideoMode3); }

}  // namespace quill
