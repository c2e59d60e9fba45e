#pragma once
// The anchors of a page's entries: "#NAME", the entry's file name as it
// stands, so a link can point at one file; a name seen again on the page
// gets "-2", "-3" and so on. Every byte that is not safe as it is in a URL
// is percent-encoded, so the anchor is the same in the id, in a link and in
// the address bar.

#include <string>
#include <string_view>

#include "site/UniqueNames.h"

namespace quill {

// The bytes as a URL's fragment: letters, digits and "-._~" as they are,
// every other byte as "%" and two capital hex digits.
std::string PercentEncoded(std::string_view bytes);

class EntryAnchors {
 public:
  // The anchor of the next entry, given its name's bytes (CP437, as in the
  // list); an entry with no name is "entry".
  std::string Next(std::string_view name);

 private:
  UniqueNames names_;
};

}  // namespace quill
