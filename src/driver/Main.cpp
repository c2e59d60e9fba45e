/*
 * Prepares the standard streams first, then returns what ProgramMain makes of the arguments.
 */
#include "driver/SystemServices.h"
#include "platform/ProcessEnvironment.h"
#include "platform/TextLines.h"

int main(int argc, char** argv) {
  quill::PrepareStandardStreams();
  return quill::ProgramMain(quill::CommandLineArguments(argc, argv));
}
