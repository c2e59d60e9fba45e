# Shared by the CI sections (.ci/sections/NN-name.sh). A section sources
# it first; it then runs from the clone's root with errors fatal, and
# finds here what several sections need: the packages, a scratch folder,
# a build made (or brought up to date) by one function, so that a section
# run alone builds everything it uses and one run after another builds
# nothing twice.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
repo=$(pwd)
jobs=$(nproc)

# The compilers and libraries, tmux and python3 for the terminal tests,
# clang's fuzzing runtime, Google Benchmark, dpkg-shlibdeps for the
# package, man for checking the installed page, locales for localedef,
# the mingw-w64 cross compiler, wine and pefile for quill.exe; libansilove for
# --png (zlib for the pictures it writes), and ansilove, libpng, Chromium and
# fonts for the picture, page and site checks (fonts-pc: the site's VGA font).
ci_packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libncurses-dev ncurses-base tmux python3
             clang libclang-rt-14-dev libbenchmark-dev dpkg-dev man-db locales
             g++-mingw-w64-x86-64-posix wine wine64 python3-pefile
             libansilove-dev ansilove libpng-dev zlib1g-dev chromium fonts-dejavu-core fonts-pc)
# The Arm cross-builds: Debian's cross compilers, each target's own
# libraries (multiarch), qemu-user to run what is built; lintian, and
# devscripts for hardening-check, to look at the packages.
ci_arm_arches=(arm64 armhf)
ci_packages+=(g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user lintian devscripts file)
# files.2 as a clone: the test makes a btrfs image (needs root and a loop device).
ci_packages+=(btrfs-progs e2fsprogs)
for arch in "${ci_arm_arches[@]}"; do
  ci_packages+=("libncurses-dev:$arch" "libgtest-dev:$arch" "libgmock-dev:$arch" "libpng-dev:$arch" "libstdc++6:$arch"
                "libansilove1:$arch")
done

# Installs what is missing of them (as root, with apt-get), and the Latin-1
# locale of the terminal character set test (the test makes a private one
# where this cannot be done). Quick when all is there.
ci_install_packages() {
  local missing=() package arch
  for package in "${ci_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
      export DEBIAN_FRONTEND=noninteractive
      for arch in "${ci_arm_arches[@]}"; do
        dpkg --print-foreign-architectures | grep -qx "$arch" || dpkg --add-architecture "$arch"
      done
      apt-get update -qq || true
      apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
      echo "missing packages and no way to install them: ${missing[*]}" >&2
      exit 1
    fi
  fi
  if [ "$(id -u)" = 0 ] && ! locale -a 2>/dev/null | grep -qix 'en_US.iso88591'; then
    localedef -i en_US -f ISO-8859-1 en_US.ISO-8859-1 || echo "(localedef failed: the test makes its own)"
  fi
}
ci_install_packages

# A folder of the section's own, removed when it ends.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Configures DIR with the options given (CXX in the environment picks the
# compiler) and builds it, the build's output in DIR/ci-build.log and its
# end shown when it fails. Run again, it only brings DIR up to date.
ci_build() {
  local dir=$1
  shift
  echo "-- building $dir ($*)"
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" >"$dir/ci-build.log" 2>&1 || { tail -60 "$dir/ci-build.log"; exit 1; }
}

# The native program the checks of the other builds compare with: g++'s
# Release build with warnings as errors, one of the build types every
# compiler is built in, so it is built once.
native_dir=build-werror-g++-Release
ci_native_release() {
  CXX=g++ ci_build "$native_dir" -DCMAKE_BUILD_TYPE=Release -DQUILL_WERROR=ON
}

# An Arm package build as the README makes it (Release, no tests), with
# warnings as errors. The README's block sets them through CXXFLAGS, which
# count only where a folder is first configured; a folder made without
# them gets QUILL_WERROR instead (and is built again).
ci_arm_toolchain() { case $1 in arm64) echo cmake/aarch64-linux-gnu.cmake ;; armhf) echo cmake/arm-linux-gnueabihf.cmake ;; esac; }
ci_arm_configure() {
  local arch=$1 dir=build-$1
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    CXXFLAGS=-Werror cmake -S . -B "$dir" --toolchain "$(ci_arm_toolchain "$arch")" -DCMAKE_BUILD_TYPE=Release \
      -DQUILL_TESTS=OFF >/dev/null
  fi
  if ! grep -qE '^(CMAKE_CXX_FLAGS:STRING=.*-Werror|QUILL_WERROR:BOOL=ON)' "$dir/CMakeCache.txt"; then
    cmake -S . -B "$dir" -DQUILL_WERROR=ON >/dev/null
  fi
}
