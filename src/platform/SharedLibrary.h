#pragma once
// A library opened while the program runs, for what only some runs need:
// a conversion, which a board makes by the thousand, must not pay at its
// start for the libraries of `quill view --png` (libansilove and the
// dozen picture libraries behind it).

#include <memory>
#include <optional>
#include <string>

namespace quill {

class SharedLibrary {
 public:
  // Nothing where the library is not there or cannot be loaded.
  static std::optional<SharedLibrary> Open(const std::string& name);

  // The address of a symbol of the library; null where it has none.
  void* Symbol(const char* name) const;

 private:
  struct Closer {
    void operator()(void* handle) const;
  };
  explicit SharedLibrary(void* handle) : handle_(handle) {}

  std::unique_ptr<void, Closer> handle_;
};

}  // namespace quill
