#!/usr/bin/env bash
# AddressSanitizer and UndefinedBehaviorSanitizer over the whole test suite
# (g++'s Debug build, with warnings as errors).
source "$(dirname "$0")/../lib.sh"
CXX=g++ ci_build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUILL_SANITIZE=ON -DQUILL_WERROR=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" >build-sanitize/ci-tests.log 2>&1 ||
  { tail -80 build-sanitize/ci-tests.log; exit 1; }
grep "tests passed" build-sanitize/ci-tests.log
