#pragma once
// The adapter's I/O ports, its video BIOS calls and the vertical retrace, as
// the cursor and palette routines reach them, over a console's screen.
//
// The palette fade and the cursor shape are kept at this level, below the
// text calls the screens use, because they are written as the DOS tool
// wrote them: the fade reads and writes DAC entries through ports 3C7h-3C9h,
// one step per retrace, and the cursor goes through interrupt 10h and the
// CRT controller the BIOS data area names. What they leave behind (the DAC
// index where the steps leave it, a cursor hidden only through the port the
// BIOS names) is then what the tool left.

#include <cstdint>

#include "screen/Clock.h"
#include "screen/PacedSteps.h"
#include "screen/ScreenModel.h"

namespace quill {

class TextConsole;

namespace VgaPort {
inline constexpr std::uint16_t DacReadIndex = 0x3C7;
inline constexpr std::uint16_t DacWriteIndex = 0x3C8;
inline constexpr std::uint16_t DacData = 0x3C9;
inline constexpr std::uint16_t ColourCrtcIndex = 0x3D4;
inline constexpr std::uint16_t MonoCrtcIndex = 0x3B4;
}  // namespace VgaPort

namespace CrtcRegister {
inline constexpr std::uint8_t CursorStart = 0x0A;
inline constexpr std::uint8_t CursorEnd = 0x0B;
}  // namespace CrtcRegister

// What the video routines read of the BIOS data area (segment 0040h).
struct BiosDataArea {
  // Where the CRT controller's index port is (word 0063h). The emulated
  // adapter is a colour one: its controller answers at 3D4h whatever this
  // word holds.
  std::uint16_t CrtcPort = VgaPort::ColourCrtcIndex;
};

class VideoHardware {
 public:
  // Shows and checks for interruptions through the console it belongs to.
  VideoHardware(TextConsole& console, Clock& clock) : console_(console), clock_(clock) {}
  VideoHardware(const VideoHardware&) = delete;
  VideoHardware& operator=(const VideoHardware&) = delete;

  BiosDataArea& Bios() { return bios_; }
  void OutPort(std::uint16_t port, std::uint8_t value);
  std::uint8_t InPort(std::uint16_t port);
  // Interrupt 10h: function 00h (set mode) and 01h (cursor shape).
  void VideoInterrupt(std::uint16_t ax, std::uint16_t cx = 0);
  // Returns at the next retrace: one frame after the last, wherever
  // drawing took part of the frame.
  void WaitRetrace();

 private:
  ScreenModel& Screen();

  TextConsole& console_;
  Clock& clock_;
  PacedSteps retraces_{Clock::FramePeriod};
  BiosDataArea bios_;
  std::uint8_t crtcIndex_ = 0;
  std::uint8_t dacReadIndex_ = 0;
  std::uint8_t dacWriteIndex_ = 0;
  int dacReadPart_ = 0;  // 0 red, 1 green, 2 blue
  int dacWritePart_ = 0;
  Rgb6 dacWriteLatch_{};
};

}  // namespace quill
