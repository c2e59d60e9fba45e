#!/usr/bin/env bash
# Build types with warnings as errors under g++ and clang, each running
# every test. Not every pair, to fit a small machine: g++'s Debug is the
# sanitizer build and clang's RelWithDebInfo the fuzz build (both with
# warnings as errors), and the README's blocks build g++'s RelWithDebInfo
# and Release. clang's MinSizeRel build is made without copy_file_range,
# pipe2 and libansilove, so the fallbacks are built and tested as well.
source "$(dirname "$0")/../lib.sh"
for build in g++:Release clang:Release clang:MinSizeRel; do
  name=${build%%:*}
  type=${build#*:}
  dir=build-werror-$name-$type
  extra=()
  [ "$build" = clang:MinSizeRel ] && extra=(-DQUILL_HAVE_COPY_FILE_RANGE=0 -DQUILL_HAVE_PIPE2=0 -DQUILL_PNG=OFF)
  if [ "$build" = g++:Release ]; then
    ci_native_release
  else
    CXX=$([ "$name" = clang ] && echo clang++ || echo g++) ci_build "$dir" -DCMAKE_BUILD_TYPE="$type" -DQUILL_WERROR=ON "${extra[@]}"
  fi
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure >"$dir/ci-tests.log" 2>&1 ||
    { tail -80 "$dir/ci-tests.log"; exit 1; }
  echo "$name $type ${extra[*]}: $(grep "tests passed" "$dir/ci-tests.log")"
done
