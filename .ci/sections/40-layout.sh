#!/usr/bin/env bash
# The layout: no system header above platform/, includes by the layer graph,
# the code as .clang-format has it.
source "$(dirname "$0")/../lib.sh"
scripts/check-system-headers.sh
scripts/check-layers.sh
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "layout and format clean"
