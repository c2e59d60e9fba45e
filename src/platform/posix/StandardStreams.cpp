/*
 * Opens standard output and standard error as writers and sets the line end for text. Standard
 * error is given a buffer size of 0, standard output StandardOutputBuffer.
 */
#include "platform/OutputWriter.h"
#include "platform/ProcessEnvironment.h"
#include "platform/TextLines.h"

namespace quill {

const std::string_view TextLineEnd = "\n";

namespace {

constexpr NativeFile StandardErrorFd = 2;

}  // namespace

// The standard streams carry bytes unchanged already.
void PrepareStandardStreams() {}

std::unique_ptr<OutputWriter> OpenStandardOutput() {
  return std::make_unique<FileOutput>(StandardOutputFile(), "standard output", StandardOutputBuffer);
}

std::unique_ptr<OutputWriter> OpenStandardError() {
  return std::make_unique<FileOutput>(StandardErrorFd, "standard error", 0);
}

}  // namespace quill
