# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix thread model,
# so std::thread and the chrono clocks work as on Linux):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# The programs are linked statically: quill.exe and the test programs need no
# DLL beside them. ctest runs the test programs under wine.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILL_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${QUILL_MINGW_TRIPLE}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${QUILL_MINGW_TRIPLE}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${QUILL_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUILL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# A wine that runs 64-bit programs: Debian keeps wine64 off PATH, and its
# `wine` starts the 32-bit loader wherever wine32 is installed too.
find_program(QUILL_WINE NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine)
find_program(QUILL_WINE NAMES wine)
if(QUILL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILL_WINE})
endif()
