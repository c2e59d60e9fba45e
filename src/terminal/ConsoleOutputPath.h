#pragma once
// Which way the emulated screen reaches a Windows console: the renderer's
// VT byte stream, where the console interprets it (Windows 10 and later),
// or cells written whole with their attribute bytes (older consoles, and
// Wine's, which takes the VT mode but only passes the bytes through).

namespace quill {

enum class ConsoleOutputPath { Vt, Cells };

struct ConsoleVtProbe {
  bool ModeKept = false;     // the console mode read back has VT processing on
  bool CursorMoved = false;  // writing "ESC [ m" moved the cursor: the bytes were taken as text
};

// forced is QUILL_CONSOLE ("vt" or "cells"; anything else, or null, lets
// the probe decide).
ConsoleOutputPath ChooseConsoleOutputPath(const char* forced, ConsoleVtProbe probe);

}  // namespace quill
