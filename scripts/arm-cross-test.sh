#!/usr/bin/env bash
# Cross-builds quill for Arm with Debian's cross compilers and multiarch
# libraries, runs the whole test suite of each architecture under qemu-user
# (the unit tests through ctest's emulator, the whole-program scripts
# through build-ARCH/emulated/quill), and makes its .deb and .tar.gz. The
# architectures are built and tested side by side; each one's output goes
# to build-ARCH/arm-test.log and its steps' times are printed at the end.
#
#   scripts/arm-cross-test.sh [arm64] [armhf]     (default: both)
#
# A build directory made before (the README's package build) is built on:
# its program is not built again, only the tests are added. Where a cross
# compiler, qemu or a library for the target is missing it says so and
# skips (exit 0); under CI=true that is a failure instead. JOBS sets the
# parallel jobs of each architecture (default: all cores each).
set -euo pipefail
cd "$(dirname "$0")/.."

arches=("$@")
[ "${#arches[@]}" -gt 0 ] || arches=(arm64 armhf)
jobs=${JOBS:-$(nproc)}

# What an architecture needs: its toolchain file, compiler, emulator, and
# the target libraries (their headers are shared, so the library is looked for).
toolchain_of() { case $1 in arm64) echo cmake/aarch64-linux-gnu.cmake ;; armhf) echo cmake/arm-linux-gnueabihf.cmake ;; esac; }
triple_of() { case $1 in arm64) echo aarch64-linux-gnu ;; armhf) echo arm-linux-gnueabihf ;; esac; }
qemu_of() { case $1 in arm64) echo qemu-aarch64 ;; armhf) echo qemu-arm ;; esac; }

missing=()
for arch in "${arches[@]}"; do
  [ -n "$(toolchain_of "$arch")" ] || { echo "unknown architecture $arch (arm64 or armhf)" >&2; exit 2; }
  triple=$(triple_of "$arch")
  command -v "$triple-g++" >/dev/null || missing+=("$triple-g++ (g++-$triple)")
  command -v "$(qemu_of "$arch")" >/dev/null || missing+=("$(qemu_of "$arch") (qemu-user)")
  for library in libtinfo.so libgtest.a libgmock.a; do
    [ -e "/usr/lib/$triple/$library" ] || missing+=("/usr/lib/$triple/$library (libncurses-dev:$arch libgtest-dev:$arch libgmock-dev:$arch)")
  done
done
source scripts/missing-tools.sh
stop_if_missing "arm cross-build"

# One architecture from configuring to its packages, each step timed into
# build-ARCH/arm-times.txt.
one_arch() {
  local arch=$1 dir=build-$1
  local type=Release
  [ -f "$dir/CMakeCache.txt" ] && type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$dir/CMakeCache.txt")
  : >"$dir/arm-times.txt"
  step() {
    local name=$1 start=$SECONDS
    shift
    echo "-- $arch: $name"
    "$@" || { echo "$arch: $name failed" >&2; return 1; }
    printf '%s %-10s %4d s\n' "$arch" "$name" $((SECONDS - start)) >>"$dir/arm-times.txt"
  }
  step configure cmake -S . -B "$dir" --toolchain "$(toolchain_of "$arch")" -DCMAKE_BUILD_TYPE="$type" \
    -DQUILL_TESTS=ON ${QUILL_WERROR:+-DQUILL_WERROR=$QUILL_WERROR}
  step build cmake --build "$dir" -j "$jobs"
  step tests ctest --test-dir "$dir" -j "$jobs" --output-on-failure
  step package cpack --config "$dir/CPackConfig.cmake"
}

pids=()
for arch in "${arches[@]}"; do
  mkdir -p "build-$arch"
  one_arch "$arch" >"build-$arch/arm-test.log" 2>&1 &
  pids+=($!)
done
status=0
for index in "${!arches[@]}"; do
  arch=${arches[$index]}
  if wait "${pids[$index]}"; then
    grep -E 'tests passed|package: ' "build-$arch/arm-test.log" | sed "s/^/$arch: /"
  else
    status=1
    echo "== $arch failed; the end of build-$arch/arm-test.log:" >&2
    tail -80 "build-$arch/arm-test.log" >&2
  fi
done
for arch in "${arches[@]}"; do cat "build-$arch/arm-times.txt" 2>/dev/null || true; done
exit $status
