# The whole-program test scripts start the program themselves. In a
# cross-build run through an emulator (qemu-user for Arm: the machine has
# no binfmt_misc to start an Arm program directly) they are given a wrapper
# of the same name in emulated/ that starts it under the emulator; the
# terminal demo, which a script finds beside quill, gets one there too.
# QUILL_TEST_PROGRAM is what the scripts and the tests that start the
# program (QUILL_BINARY) take as the program.
set(QUILL_TEST_PROGRAM $<TARGET_FILE:quill>)
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
  foreach(program quill quill_terminal_demo)
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/emulated/${program}
         CONTENT "#!/bin/sh\nexec ${emulator} \"$<TARGET_FILE:${program}>\" \"$@\"\n"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
  set(QUILL_TEST_PROGRAM ${CMAKE_BINARY_DIR}/emulated/quill)
endif()
