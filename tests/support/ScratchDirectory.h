#pragma once
// A private directory under the system's temporary directory for one test,
// removed with everything in it afterwards (permissions first, so a test
// that made it read-only cannot leave it behind).

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace quill::test_support {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    // create_directory makes it only when the name is new, on every system.
    // Six characters, as mkdtemp gives: tests that show a path on the
    // screen depend on its length.
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = "quill-test-";
      for (int i = 0; i < 6; ++i) name += Letters[pick(seed)];
      std::filesystem::path candidate = base / name;
      if (std::filesystem::create_directory(candidate)) {
        std::filesystem::permissions(candidate, std::filesystem::perms::owner_all);
        path_ = std::move(candidate);
        return;
      }
    }
    throw std::runtime_error("cannot make a scratch directory");
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace quill::test_support
