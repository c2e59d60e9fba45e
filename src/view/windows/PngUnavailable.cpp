#include "view/PngPicture.h"

namespace quill {

// libansilove is not built for Windows: the picture is the Linux build's.
const std::string_view PngUnavailableLine =
    "--png is not available in quill.exe: the Linux build of quill makes the picture (quill view --png)";

}  // namespace quill
