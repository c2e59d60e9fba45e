#!/usr/bin/env bash
# Cross-builds the Windows configuration with mingw-w64 and runs its tests
# under wine, headless: no display (the tests are console programs), wine's
# own messages off, and a wine prefix of our own that is created once
# (about ten seconds) and reused by every later run.
#
#   scripts/windows-cross-test.sh [build directory, default build-windows]
#
# Where the cross compiler or wine is missing it says so and skips (exit 0);
# under CI=true that is a failure instead. QUILL_WINEPREFIX chooses the
# prefix (default: ~/.cache/quill/wine).
set -euo pipefail
cd "$(dirname "$0")/.."

buildDir=${1:-build-windows}
jobs=${JOBS:-$(nproc)}

missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=("x86_64-w64-mingw32-g++-posix (g++-mingw-w64-x86-64-posix)")
source scripts/wine-prefix.sh
[ -n "$QUILL_WINE" ] || missing+=("wine (wine and wine64)")
source scripts/missing-tools.sh
stop_if_missing "windows cross-build"

echo "== cross-build in $buildDir"
cmake -S . -B "$buildDir" --toolchain cmake/mingw-w64-x86_64.cmake -DQUILL_TESTS=ON -DQUILL_WINE="$QUILL_WINE" ${QUILL_WERROR:+-DQUILL_WERROR=$QUILL_WERROR}
cmake --build "$buildDir" -j "$jobs"
echo "== tests under $("$QUILL_WINE" --version) ($QUILL_WINE)"
# Right after a rebuild wine now and then fails to start one test process
# (a different test each time, passing when run again); a test that fails
# three times in a row is a real failure.
ctest --test-dir "$buildDir" --output-on-failure -j "$jobs" --repeat until-pass:3
