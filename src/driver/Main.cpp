#include <string>
#include <vector>

#include "driver/SystemServices.h"

int main(int argc, char** argv) {
  return quill::ProgramMain(std::vector<std::string>(argv + 1, argv + argc));
}
