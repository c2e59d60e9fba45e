#pragma once
// The adapter's I/O ports, its BIOS data area and video BIOS calls, as the
// video routines reach them, over the emulated screen.

#include <cstdint>

#include "screen/ScreenModel.h"

namespace quill {

namespace VgaPort {
inline constexpr std::uint16_t DacReadIndex = 0x3C7;
inline constexpr std::uint16_t DacWriteIndex = 0x3C8;
inline constexpr std::uint16_t DacData = 0x3C9;
inline constexpr std::uint16_t ColourCrtcIndex = 0x3D4;
inline constexpr std::uint16_t MonoCrtcIndex = 0x3B4;
}  // namespace VgaPort

namespace BiosData {
inline constexpr std::uint16_t CursorShape = 0x60;  // offsets in segment 0040h
inline constexpr std::uint16_t CrtcPort = 0x63;
}  // namespace BiosData

namespace CrtcRegister {
inline constexpr std::uint8_t CursorStart = 0x0A;
inline constexpr std::uint8_t CursorEnd = 0x0B;
}  // namespace CrtcRegister

class VgaPorts {
 public:
  explicit VgaPorts(ScreenModel& screen) : screen_(screen) {}

  void OutPort(std::uint16_t port, std::uint8_t value);
  std::uint8_t InPort(std::uint16_t port);

  // A word of the BIOS data area at segment 0040h.
  std::uint16_t BiosDataWord(std::uint16_t offset) const;
  void SetBiosDataWord(std::uint16_t offset, std::uint16_t value);

  // Interrupt 10h: function 00h (set mode) and 01h (cursor shape).
  void VideoInterrupt(std::uint16_t ax, std::uint16_t cx = 0);

 private:
  ScreenModel& screen_;
  // What the BIOS data area says; the emulated adapter is a colour one and
  // its controller answers at 3D4h whatever this word holds.
  std::uint16_t crtcPort_ = VgaPort::ColourCrtcIndex;
  std::uint16_t cursorShapeWord_ = (ScreenModel::DefaultCursorStart << 8) | ScreenModel::DefaultCursorEnd;
  std::uint8_t crtcIndex_ = 0;
  std::uint8_t dacReadIndex_ = 0;
  std::uint8_t dacWriteIndex_ = 0;
  int dacReadPart_ = 0;  // 0 red, 1 green, 2 blue
  int dacWritePart_ = 0;
  Rgb6 dacWriteLatch_{};
};

}  // namespace quill
