/*
 * Loads a shared library at run time and looks up its symbols. RTLD_NOW makes an unresolved
 * function fail in Open, not at a later call.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace quill {

std::optional<SharedLibrary> SharedLibrary::Open(const std::string& name) {
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  return SharedLibrary(handle);
}

void* SharedLibrary::Symbol(const char* name) const { return ::dlsym(handle_.get(), name); }

void SharedLibrary::Closer::operator()(void* handle) const { ::dlclose(handle); }

}  // namespace quill
