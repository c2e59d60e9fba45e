#include "terminal/BuiltInKeySequences.h"

#include <cstdint>

namespace quill {

namespace {

// Shift+Tab: the BIOS gives 0 + 0Fh.
constexpr std::uint8_t ShiftTabScanCode = 0x0F;

constexpr Key ShiftF(int number) { return Key::Scan(static_cast<std::uint8_t>(ScanCode::ShiftF1 + number - 1)); }

const KeySequence Sequences[] = {
    // Cursor keys, normal and application mode.
    {"\x1b[A", Key::Scan(ScanCode::Up)},
    {"\x1b[B", Key::Scan(ScanCode::Down)},
    {"\x1b[C", Key::Scan(ScanCode::Right)},
    {"\x1b[D", Key::Scan(ScanCode::Left)},
    {"\x1bOA", Key::Scan(ScanCode::Up)},
    {"\x1bOB", Key::Scan(ScanCode::Down)},
    {"\x1bOC", Key::Scan(ScanCode::Right)},
    {"\x1bOD", Key::Scan(ScanCode::Left)},
    // Home and End: xterm, VT220/PuTTY/tmux/screen, rxvt.
    {"\x1b[H", Key::Scan(ScanCode::Home)},
    {"\x1bOH", Key::Scan(ScanCode::Home)},
    {"\x1b[1~", Key::Scan(ScanCode::Home)},
    {"\x1b[7~", Key::Scan(ScanCode::Home)},
    {"\x1b[F", Key::Scan(ScanCode::End)},
    {"\x1bOF", Key::Scan(ScanCode::End)},
    {"\x1b[4~", Key::Scan(ScanCode::End)},
    {"\x1b[8~", Key::Scan(ScanCode::End)},
    {"\x1b[2~", Key::Scan(ScanCode::Insert)},
    {"\x1b[3~", Key::Scan(ScanCode::Delete)},
    {"\x1b[5~", Key::Scan(ScanCode::PageUp)},
    {"\x1b[6~", Key::Scan(ScanCode::PageDown)},
    // F1-F4 as VT100 PF keys and as VT220/PuTTY/rxvt numbered keys.
    {"\x1bOP", Key::Scan(ScanCode::F1)},
    {"\x1bOQ", Key::Scan(ScanCode::F2)},
    {"\x1bOR", Key::Scan(ScanCode::F3)},
    {"\x1bOS", Key::Scan(ScanCode::F4)},
    {"\x1b[11~", Key::Scan(ScanCode::F1)},
    {"\x1b[12~", Key::Scan(ScanCode::F2)},
    {"\x1b[13~", Key::Scan(ScanCode::F3)},
    {"\x1b[14~", Key::Scan(ScanCode::F4)},
    {"\x1b[15~", Key::Scan(ScanCode::F5)},
    {"\x1b[17~", Key::Scan(ScanCode::F6)},
    {"\x1b[18~", Key::Scan(ScanCode::F7)},
    {"\x1b[19~", Key::Scan(ScanCode::F8)},
    {"\x1b[20~", Key::Scan(ScanCode::F9)},
    {"\x1b[21~", Key::Scan(ScanCode::F10)},
    // The Linux console's F1-F5.
    {"\x1b[[A", Key::Scan(ScanCode::F1)},
    {"\x1b[[B", Key::Scan(ScanCode::F2)},
    {"\x1b[[C", Key::Scan(ScanCode::F3)},
    {"\x1b[[D", Key::Scan(ScanCode::F4)},
    {"\x1b[[E", Key::Scan(ScanCode::F5)},
    // rxvt and the Linux console send Shift+F1..F10 as F11..F20. On xterm
    // 23~ and 24~ are F11 and F12, which a PC keyboard read through the
    // BIOS does not deliver; as Shift+F1/F2 the screens ignore them alike.
    {"\x1b[23~", ShiftF(1)},
    {"\x1b[24~", ShiftF(2)},
    {"\x1b[25~", ShiftF(3)},
    {"\x1b[26~", ShiftF(4)},
    {"\x1b[28~", ShiftF(5)},
    {"\x1b[29~", ShiftF(6)},
    {"\x1b[31~", ShiftF(7)},
    {"\x1b[32~", ShiftF(8)},
    {"\x1b[33~", ShiftF(9)},
    {"\x1b[34~", ShiftF(10)},
    {"\x1b[Z", Key::Scan(ShiftTabScanCode)},
    // The numeric keypad in application mode types what its keys show.
    {"\x1bOM", Key::Char(KeyChar::Enter)},
    {"\x1bOj", Key::Char('*')},
    {"\x1bOk", Key::Char('+')},
    {"\x1bOl", Key::Char(',')},
    {"\x1bOm", Key::Char('-')},
    {"\x1bOn", Key::Char('.')},
    {"\x1bOo", Key::Char('/')},
    {"\x1bOp", Key::Char('0')},
    {"\x1bOq", Key::Char('1')},
    {"\x1bOr", Key::Char('2')},
    {"\x1bOs", Key::Char('3')},
    {"\x1bOt", Key::Char('4')},
    {"\x1bOu", Key::Char('5')},
    {"\x1bOv", Key::Char('6')},
    {"\x1bOw", Key::Char('7')},
    {"\x1bOx", Key::Char('8')},
    {"\x1bOy", Key::Char('9')},
    {"\x1bOX", Key::Char('=')},
};

}  // namespace

std::span<const KeySequence> BuiltInKeySequences() { return Sequences; }

}  // namespace quill
