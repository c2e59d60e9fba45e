/*
 * Gives the cursor and palette routines port, BIOS and retrace access to the screen of the console
 * they belong to. Cursor changes are shown at once, while DAC writes stay in the screen model
 * until WaitRetrace or another operation presents it. Port accesses do not check for a stop
 * request; VideoInterrupt and WaitRetrace do so before anything else.
 */
#include "screen/VideoHardware.h"

#include "screen/TextConsole.h"

namespace quill {

// Defined here because the header only declares TextConsole, and the call needs the full class.
ScreenModel& VideoHardware::Screen() { return console_.Screen(); }

void VideoHardware::OutPort(std::uint16_t port, std::uint8_t value) {
  ScreenModel& screen = Screen();
  if (port == VgaPort::DacReadIndex) {
    dacReadIndex_ = value;
    dacReadPart_ = 0;
  } else if (port == VgaPort::DacWriteIndex) {
    dacWriteIndex_ = value;
    dacWritePart_ = 0;
  } else if (port == VgaPort::DacData) {
    // The DAC takes red, green, blue in turn and moves to the next entry.
    std::uint8_t* parts[] = {&dacWriteLatch_.Red, &dacWriteLatch_.Green, &dacWriteLatch_.Blue};
    *parts[dacWritePart_] = static_cast<std::uint8_t>(value & 63);
    // The screen gets a colour whole, after its third part. The index then moves on by itself, so
    // neighbouring entries can be written in one run without choosing each.
    if (++dacWritePart_ == 3) {
      screen.SetDacEntry(dacWriteIndex_, dacWriteLatch_);
      ++dacWriteIndex_;
      dacWritePart_ = 0;
    }
  } else if (port == VgaPort::ColourCrtcIndex) {
    crtcIndex_ = value;
  } else if (port == VgaPort::ColourCrtcIndex + 1) {
    if (crtcIndex_ == CrtcRegister::CursorStart) screen.SetCursorStartRegister(value);
    if (crtcIndex_ == CrtcRegister::CursorEnd) screen.SetCursorEndRegister(value);
  }
  // Palette changes show at the next retrace; cursor changes at once.
  if (port != VgaPort::DacWriteIndex && port != VgaPort::DacData && port != VgaPort::DacReadIndex) console_.Refresh();
}

std::uint8_t VideoHardware::InPort(std::uint16_t port) {
  const ScreenModel& screen = Screen();
  if (port == VgaPort::DacData) {
    const Rgb6 entry = screen.DacEntry(dacReadIndex_);
    const std::uint8_t parts[] = {entry.Red, entry.Green, entry.Blue};
    const std::uint8_t value = parts[dacReadPart_];
    // Reading counts apart from writing, so a routine can read an entry's parts and write
    // another's in turn.
    if (++dacReadPart_ == 3) {
      ++dacReadIndex_;
      dacReadPart_ = 0;
    }
    return value;
  }
  if (port == VgaPort::ColourCrtcIndex) return crtcIndex_;
  if (port == VgaPort::ColourCrtcIndex + 1) {
    if (crtcIndex_ == CrtcRegister::CursorStart) return screen.CursorStartRegister();
    if (crtcIndex_ == CrtcRegister::CursorEnd) return screen.CursorEndRegister();
  }
  return 0xFF;  // nothing answers on this port
}

void VideoHardware::VideoInterrupt(std::uint16_t ax, std::uint16_t cx) {
  console_.CheckInterrupt();
  ScreenModel& screen = Screen();
  const std::uint8_t function = static_cast<std::uint8_t>(ax >> 8);
  if (function == 0x00) {
    // Every text mode this adapter offers comes out as 80x25 colour.
    screen.SetTextMode();
    // Setting the mode also puts the controller port back to 3D4h, whatever was stored through
    // Bios().
    bios_ = BiosDataArea{};
  } else if (function == 0x01) {
    screen.SetCursorStartRegister(static_cast<std::uint8_t>(cx >> 8));
    screen.SetCursorEndRegister(static_cast<std::uint8_t>(cx & 0xFF));
  }
  console_.Refresh();
}

void VideoHardware::WaitRetrace() {
  console_.CheckInterrupt();
  // OutPort leaves DAC writes unshown; without this refresh before the wait they would miss the
  // retrace.
  console_.Refresh();
  clock_.RetraceAt(retraces_.Next(clock_.Now(), Clock::FramePeriod));
}

}  // namespace quill
