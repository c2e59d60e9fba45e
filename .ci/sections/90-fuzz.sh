#!/usr/bin/env bash
# Every libFuzzer target for about a minute, side by side (clang's
# RelWithDebInfo build, with warnings as errors).
source "$(dirname "$0")/../lib.sh"
FUZZ_TIME=60 fuzz/run.sh
