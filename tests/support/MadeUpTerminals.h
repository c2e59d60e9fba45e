#pragma once
// Environment variables set for one test, and made-up terminfo entries
// compiled with tic into a directory of the test's own.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "support/ScratchDirectory.h"

namespace quill::test_support {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Two made-up terminals whose keys no built-in sequence covers, compiled
// with tic into a directory of the test's own.
class MadeUpTerminals : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto source = directory_ / "made-up.src";
    std::ofstream(source) << "quill-ten|ten F-keys per modifier,\n"
                             "\tcolors#16, kcuu1=\\E[224z, kcub1=^H, kcud1=^J, kbs=^H,\n"
                             "\tkf1=\\Ep, kf11=\\E[225z, kf12=\\E[226z, kf13=\\E[227z,\n"
                             "quill-twelve|twelve F-keys per modifier,\n"
                             "\tkf11=\\E[225z, kf13=\\E[1;2P, kf14=\\E[227z,\n"
                             "quill-cancelled|one key cancelled,\n"
                             "\tkcuu1@, use=quill-ten,\n";
    const std::string command = "tic -x -o '" + directory_.Path().string() + "' '" + source.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "tic could not compile the made-up entries";
    terminfo_.emplace("TERMINFO", directory_.Path().c_str());
  }
  void TearDown() override { terminfo_.reset(); }

  ScratchDirectory directory_;
  std::optional<ScopedEnvironment> terminfo_;
};

}  // namespace quill::test_support
