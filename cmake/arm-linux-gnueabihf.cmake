# Cross-build for 32-bit Arm Linux with hardware floating point (Raspberry
# Pi OS 32-bit, Debian armhf):
#   cmake -S . -B build-armhf --toolchain cmake/arm-linux-gnueabihf.cmake
# Needs g++-arm-linux-gnueabihf and libncurses-dev:armhf (libgtest-dev:armhf
# and libgmock-dev:armhf for the tests); ctest runs the tests under qemu-arm
# (qemu-user).
set(CMAKE_SYSTEM_PROCESSOR arm)
set(QUILL_CROSS_TRIPLE arm-linux-gnueabihf)
set(QUILL_DEBIAN_ARCH armhf)  # the packages' architecture
set(QUILL_QEMU_NAME qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
