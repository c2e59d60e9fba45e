/*
 * Builds compile-time Key constants in two ways, from scan codes for the movement keys and Delete,
 * and from character codes for the rest.
 */
#pragma once
// The keys the screen tests press, by name.

#include "screen/KeyCodes.h"

namespace quill::test_support {

// Being inline, each constant is one object shared by all sources including this header.
inline constexpr Key Up = Key::Scan(ScanCode::Up);
inline constexpr Key Down = Key::Scan(ScanCode::Down);
inline constexpr Key Left = Key::Scan(ScanCode::Left);
inline constexpr Key Right = Key::Scan(ScanCode::Right);
inline constexpr Key PageUp = Key::Scan(ScanCode::PageUp);
inline constexpr Key PageDown = Key::Scan(ScanCode::PageDown);
inline constexpr Key Home = Key::Scan(ScanCode::Home);
inline constexpr Key End = Key::Scan(ScanCode::End);
inline constexpr Key Delete = Key::Scan(ScanCode::Delete);
// Made by Key::Char, unlike Delete above.
inline constexpr Key Backspace = Key::Char(KeyChar::Backspace);
inline constexpr Key Enter = Key::Char(KeyChar::Enter);
inline constexpr Key Esc = Key::Char(KeyChar::Escape);

}  // namespace quill::test_support
