// Draws a few coloured CP437 texts on whatever console the run gets, hides
// the cursor and waits for a key: the terminal restore test drives it under
// tmux and ends it by keys and signals. It ends as the program does: the
// front end finishes, and a signal that stopped it is raised again.
//
// With "--job PIDFILE GOFILE" it first plays a job-control shell: the demo
// runs as a child in its own foreground process group (so that a stop is
// not dropped as it is for an orphaned group); when the child stops, the
// terminal goes back to this process, which touches nothing of its mode,
// waits for GOFILE to appear, and then brings the child back with SIGCONT.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "screen/Cp437.h"
#include "screen/ProgramExit.h"
#include "screen/ScreenModel.h"
#include "screen/TextConsole.h"
#include "screen/VideoHardware.h"
#include "terminal/FrontendFactory.h"
#include "terminal/StopSignals.h"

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
  console.Video().OutPort(quill::VgaPort::ColourCrtcIndex, quill::CrtcRegister::CursorStart);
  console.Video().OutPort(quill::VgaPort::ColourCrtcIndex + 1, 0x1F);
  console.MoveTo(1, 20);
}

int RunDemo() {
  quill::ConsoleDevices devices = quill::OpenConsoleDevices();
  quill::TextConsole console(*devices.Output, *devices.Timer);
  try {
    Draw(console);
    if (console.WaitKey() == 0) console.WaitKey();
    console.WriteLine("key pressed");
  } catch (const quill::ProgramExit& exit) {
    devices.Output->Finish(console.Screen());
    if (!exit.Message.empty()) std::cerr << exit.Message << '\n';
    if (const int signal = SignalOfStopRequest(exit.Stop); signal != 0) {
      std::signal(signal, SIG_DFL);
      std::raise(signal);
    }
    return exit.ExitCode;
  }
  // The program shows its cursor again before it ends.
  console.Video().OutPort(quill::VgaPort::ColourCrtcIndex, quill::CrtcRegister::CursorStart);
  console.Video().OutPort(quill::VgaPort::ColourCrtcIndex + 1, quill::ScreenModel::DefaultCursorStart);
  devices.Output->Finish(console.Screen());
  return 0;
}

int RunAsJob(const char* pidFile, const char* goFile) {
  std::signal(SIGTTOU, SIG_IGN);  // to take the terminal back from the background
  const pid_t child = ::fork();
  if (child < 0) return 125;
  if (child == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(STDIN_FILENO, ::getpid());
    std::signal(SIGTTOU, SIG_DFL);
    return RunDemo();
  }
  ::setpgid(child, child);
  ::tcsetpgrp(STDIN_FILENO, child);
  std::ofstream(pidFile) << child << '\n';
  for (;;) {
    int status = 0;
    if (::waitpid(child, &status, WUNTRACED) < 0) return 125;
    if (WIFSTOPPED(status)) {
      ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
      struct stat go {};
      while (::stat(goFile, &go) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::remove(goFile);
      ::tcsetpgrp(STDIN_FILENO, child);
      ::kill(child, SIGCONT);
      continue;
    }
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--job") == 0) return RunAsJob(argv[2], argv[3]);
  return RunDemo();
}
