#pragma once
// Names that must differ within one set (the anchors of a page, the pages
// of a site): a name seen before gets "-2", "-3" and so on, past any
// such name taken already. Pure.

#include <set>
#include <string>

namespace quill {

class UniqueNames {
 public:
  std::string Take(const std::string& name) {
    std::string taken = name;
    // A later "A.ZIP-2" of its own must not take the name of a second A.ZIP.
    for (int seen = 2; used_.contains(taken); ++seen) taken = name + "-" + std::to_string(seen);
    used_.insert(taken);
    return taken;
  }

 private:
  std::set<std::string, std::less<>> used_;
};

}  // namespace quill
