#pragma once
// The index page's search, a script of its own beside the page: it finds
// the entries whose name or description holds every word typed, in any
// case, across every area, and links each hit to its entry's anchor. It
// builds the hits with DOM text, never markup, so nothing a list holds can
// become part of the page.

#include <string_view>

namespace quill {

std::string_view SearchScript();

}  // namespace quill
