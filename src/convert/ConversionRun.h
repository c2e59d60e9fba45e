#pragma once
// The conversion run over the file list in a directory.

#include <filesystem>
#include <string>

#include "config/ConfigRecord.h"
#include "config/QuillPaths.h"
#include "platform/Result.h"
#include "screen/TextConsole.h"

namespace quill {

// Converts the list found in listDirectory (an empty path: the current
// directory, and the names in messages stay bare). Ok for the finished run
// and for the not-found screen; the Error, with its failure line on the
// screen, when the list could not be rewritten (it is then unchanged),
// settings that could not be read included.
Status RunConversion(TextConsole& console, const Result<ConfigRecord>& settings, bool pcbMode, const QuillPaths& paths,
                     const std::filesystem::path& listDirectory);

// The line that says why a run left the list as it was.
std::string UnchangedListLine(const Error& error);

}  // namespace quill
