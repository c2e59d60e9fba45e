# Cross-build for 64-bit Arm Linux (Raspberry Pi OS 64-bit, Debian arm64):
#   cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake
# Needs g++-aarch64-linux-gnu and libncurses-dev:arm64 (libgtest-dev:arm64
# and libgmock-dev:arm64 for the tests); ctest runs the tests under
# qemu-aarch64 (qemu-user).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(QUILL_CROSS_TRIPLE aarch64-linux-gnu)
set(QUILL_DEBIAN_ARCH arm64)  # the packages' architecture
set(QUILL_QEMU_NAME qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
