#!/usr/bin/env bash
# The packages the builds and the tests need, installed where missing (every
# section does the same first; this one only shows its time on its own).
source "$(dirname "$0")/../lib.sh"
echo "all ${#ci_packages[@]} packages installed"
