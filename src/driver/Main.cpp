#include "driver/SystemServices.h"
#include "platform/ProcessEnvironment.h"

int main(int argc, char** argv) { return quill::ProgramMain(quill::CommandLineArguments(argc, argv)); }
