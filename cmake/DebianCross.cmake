# The part the Arm toolchain files share: Debian's cross compiler for
# QUILL_CROSS_TRIPLE, the target's libraries from Debian's multiarch packages
# (dpkg --add-architecture, then libncurses-dev:ARCH and, for the tests,
# libgtest-dev:ARCH and libgmock-dev:ARCH), and qemu-user to run what is built.
# The cross compiler already searches /usr/include/TRIPLE and /usr/lib/TRIPLE;
# CMAKE_LIBRARY_ARCHITECTURE makes find_library and find_package look there too
# and never in the build machine's own /usr/lib/x86_64-linux-gnu.

set(CMAKE_SYSTEM_NAME Linux)

find_program(CMAKE_C_COMPILER NAMES ${QUILL_CROSS_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${QUILL_CROSS_TRIPLE}-g++ REQUIRED)
set(CMAKE_LIBRARY_ARCHITECTURE ${QUILL_CROSS_TRIPLE})
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${QUILL_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)

# This machine has no binfmt_misc, so every target program (tests, the
# whole-program scripts' quill) runs through qemu-user. Its loader and C
# library are the multiarch ones (libc6:ARCH, which libncurses-dev:ARCH
# brings), under / as on the target. Not -L /usr/TRIPLE: that takes the
# cross compiler's loader but still finds the multiarch libc.so.6, a
# different build, and a program that forks then hangs (arm64) or crashes
# (armhf) in the child.
find_program(QUILL_QEMU NAMES ${QUILL_QEMU_NAME})
if(QUILL_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILL_QEMU} -L /)
endif()
