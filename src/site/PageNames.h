#pragma once
// The file names of the areas' pages: made of the area's own name (its
// folder's, or its list file's), so a page keeps its address from one
// night to the next while areas come and go around it. Pure.

#include <string>
#include <string_view>

#include "site/UniqueNames.h"

namespace quill {

class PageNames {
 public:
  // "games.html" for "Games"; small letters and digits, every other run
  // of bytes one "-"; "area" for a name with none; a name given before
  // gets "-2", "-3" and so on.
  std::string Next(std::string_view areaName);

 private:
  UniqueNames names_;
};

}  // namespace quill
