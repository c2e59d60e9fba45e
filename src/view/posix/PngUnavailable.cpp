/*
 * Gives the text that tells what --png needs.
 */
#include "view/PngPicture.h"

namespace quill {

const std::string_view PngUnavailableLine =
    "--png is not available: it needs libansilove (the libansilove1 package) and a quill built with it";

}  // namespace quill
