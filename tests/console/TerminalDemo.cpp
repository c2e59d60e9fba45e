// Draws a few coloured CP437 texts on whatever console the run gets, hides
// the cursor and waits for a key: the terminal restore test drives it under
// tmux and ends it by keys and signals. It ends as the program does: the
// front end finishes, and a signal that stopped it is raised again.

#include <csignal>
#include <iostream>

#include "console/Cp437.h"
#include "console/FrontendFactory.h"
#include "console/ProgramExit.h"
#include "console/ScreenModel.h"
#include "console/TextConsole.h"
#include "console/VgaPorts.h"

namespace {

using quill::Cp437;

void Draw(quill::TextConsole& console) {
  console.SetCurrentAttr(0x07);
  console.ClearScreen();
  console.SetCurrentAttr(0x1E);
  console.MoveTo(3, 2);
  console.WriteText("quill terminal check");

  console.SetCurrentAttr(0x0B);
  console.MoveTo(3, 4);
  console.WriteText(Cp437("╔══════════════════╗"));
  console.MoveTo(3, 5);
  console.WriteText(Cp437("║ box of CP437 ░▒▓ ║"));
  console.MoveTo(3, 6);
  console.WriteText(Cp437("╚══════════════════╝"));

  console.SetCurrentAttr(0x0A);
  console.MoveTo(3, 8);
  // Screen content that would be an escape sequence if sent raw.
  console.WriteText("esc:\x1b[31mRED\x01\x7f");

  console.SetCurrentAttr(0x0C);
  console.MoveTo(55, 12);
  console.WriteText("left|right-of-column-60");

  console.SetCurrentAttr(0x07);
  console.MoveTo(1, 24);
  console.WriteText("bottom-row-24");

  // The cursor start register past the cell's last line hides it.
  console.OutPort(quill::VgaPort::ColourCrtcIndex, quill::CrtcRegister::CursorStart);
  console.OutPort(quill::VgaPort::ColourCrtcIndex + 1, 0x1F);
  console.MoveTo(1, 20);
}

}  // namespace

int main() {
  quill::ConsoleDevices devices = quill::OpenConsoleDevices();
  quill::TextConsole console(*devices.Output, *devices.Timer);
  try {
    Draw(console);
    if (console.WaitKey() == 0) console.WaitKey();
    console.WriteLine("key pressed");
  } catch (const quill::ProgramExit& exit) {
    devices.Output->Finish(console.Screen());
    if (!exit.Message.empty()) std::cerr << exit.Message << '\n';
    if (exit.Signal != 0) {
      std::signal(exit.Signal, SIG_DFL);
      std::raise(exit.Signal);
    }
    return exit.ExitCode;
  }
  // The program shows its cursor again before it ends.
  console.OutPort(quill::VgaPort::ColourCrtcIndex, quill::CrtcRegister::CursorStart);
  console.OutPort(quill::VgaPort::ColourCrtcIndex + 1, quill::ScreenModel::DefaultCursorStart);
  devices.Output->Finish(console.Screen());
  return 0;
}
