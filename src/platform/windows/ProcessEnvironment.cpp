#include "platform/ProcessEnvironment.h"

#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdlib>

#include "platform/windows/WideText.h"

// Read by the CRT at start-up: no wildcard expansion of its argv either.
extern "C" {
int _dowildcard = 0;
}

namespace quill {

std::vector<std::string> CommandLineArguments(int, char**) {
  // The CRT's argv is in the ANSI code page; the wide line holds any name.
  int count = 0;
  wchar_t** const words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (words == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(NarrowToUtf8(words[i]));
  ::LocalFree(words);
  return arguments;
}

PathRules SystemPathRules() { return PathRules::Windows; }

NativeFile StandardOutputFile() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }

std::optional<std::string> EnvironmentValue(const char* name) {
  // The wide environment: the narrow one is in the ANSI code page.
  const wchar_t* value = ::_wgetenv(WidenUtf8(name).c_str());
  if (value == nullptr) return std::nullopt;
  return NarrowToUtf8(value);
}

bool IsTerminal(int fd) {
  DWORD mode = 0;
  return ::GetConsoleMode(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), &mode) != 0;
}

std::optional<std::filesystem::path> AccountHomeDirectory() {
  const std::optional<std::string> profile = EnvironmentValue("USERPROFILE");
  if (!profile || profile->empty()) return std::nullopt;
  return std::filesystem::path(WidenUtf8(*profile));
}

}  // namespace quill
