/*
 * Answers the port accesses and video BIOS calls of a colour VGA adapter by reading and changing
 * the emulated screen model. The DAC has separate indexes and part counters for reading and
 * writing, so the two sequences can be mixed without disturbing each other. Changes go to the
 * model only; nothing here makes them visible.
 */
#include "screen/VgaPorts.h"

namespace quill {

void VgaPorts::OutPort(std::uint16_t port, std::uint8_t value) {
  if (port == VgaPort::DacReadIndex) {
    dacReadIndex_ = value;
    dacReadPart_ = 0;
  } else if (port == VgaPort::DacWriteIndex) {
    // Choosing an entry starts again at red, so a colour cut off after one or two parts is
    // dropped.
    dacWriteIndex_ = value;
    dacWritePart_ = 0;
  } else if (port == VgaPort::DacData) {
    // The DAC takes red, green, blue in turn and moves to the next entry.
    std::uint8_t* parts[] = {&dacWriteLatch_.Red, &dacWriteLatch_.Green, &dacWriteLatch_.Blue};
    *parts[dacWritePart_] = static_cast<std::uint8_t>(value & 63);
    // Only the third part stores the entry: 5 to the index port, then 10, 20 and 30 as data, sets
    // entry 5 and leaves the index at 6. After 255 the 8-bit index wraps to 0.
    if (++dacWritePart_ == 3) {
      screen_.SetDacEntry(dacWriteIndex_, dacWriteLatch_);
      ++dacWriteIndex_;
      dacWritePart_ = 0;
    }
  } else if (port == VgaPort::ColourCrtcIndex) {
    crtcIndex_ = value;
  } else if (port == VgaPort::ColourCrtcIndex + 1) {
    if (crtcIndex_ == CrtcRegister::CursorStart) screen_.SetCursorStartRegister(value);
    if (crtcIndex_ == CrtcRegister::CursorEnd) screen_.SetCursorEndRegister(value);
  }
}

std::uint8_t VgaPorts::InPort(std::uint16_t port) {
  if (port == VgaPort::DacData) {
    const Rgb6 entry = screen_.DacEntry(dacReadIndex_);
    const std::uint8_t parts[] = {entry.Red, entry.Green, entry.Blue};
    const std::uint8_t value = parts[dacReadPart_];
    // A read is not repeatable: each one moves on a part, and the third moves on to the next
    // entry.
    if (++dacReadPart_ == 3) {
      ++dacReadIndex_;
      dacReadPart_ = 0;
    }
    return value;
  }
  if (port == VgaPort::ColourCrtcIndex) return crtcIndex_;
  if (port == VgaPort::ColourCrtcIndex + 1) {
    if (crtcIndex_ == CrtcRegister::CursorStart) return screen_.CursorStartRegister();
    if (crtcIndex_ == CrtcRegister::CursorEnd) return screen_.CursorEndRegister();
  }
  return 0xFF;  // nothing answers on this port
}

// Offsets other than the two kept words read as 0, and SetBiosDataWord ignores them.
std::uint16_t VgaPorts::BiosDataWord(std::uint16_t offset) const {
  if (offset == BiosData::CrtcPort) return crtcPort_;
  if (offset == BiosData::CursorShape) return cursorShapeWord_;
  return 0;
}

void VgaPorts::SetBiosDataWord(std::uint16_t offset, std::uint16_t value) {
  if (offset == BiosData::CrtcPort) crtcPort_ = value;
  if (offset == BiosData::CursorShape) cursorShapeWord_ = value;
}

void VgaPorts::VideoInterrupt(std::uint16_t ax, std::uint16_t cx) {
  const std::uint8_t function = static_cast<std::uint8_t>(ax >> 8);
  if (function == 0x00) {
    // Every text mode this adapter offers comes out as 80x25 colour.
    screen_.SetTextMode();
    crtcPort_ = VgaPort::ColourCrtcIndex;
    cursorShapeWord_ = (ScreenModel::DefaultCursorStart << 8) | ScreenModel::DefaultCursorEnd;
  } else if (function == 0x01) {
    // CX carries the start line in its high byte and the end line in its low one: 0607h gives 6
    // and 7.
    screen_.SetCursorStartRegister(static_cast<std::uint8_t>(cx >> 8));
    screen_.SetCursorEndRegister(static_cast<std::uint8_t>(cx & 0xFF));
    cursorShapeWord_ = cx;
  }
}

}  // namespace quill
