/*
 * Loads a DLL by name and looks up its exports; a failed load gives no value, an unknown name a
 * null pointer.
 */
#include "platform/SharedLibrary.h"

#include <windows.h>

namespace quill {

std::optional<SharedLibrary> SharedLibrary::Open(const std::string& name) {
  const HMODULE module = ::LoadLibraryA(name.c_str());
  if (module == nullptr) return std::nullopt;
  return SharedLibrary(reinterpret_cast<void*>(module));
}

void* SharedLibrary::Symbol(const char* name) const {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_.get()), name));
}

// This may unmap the library, so pointers from Symbol must not outlive it.
void SharedLibrary::Closer::operator()(void* handle) const { ::FreeLibrary(static_cast<HMODULE>(handle)); }

}  // namespace quill
