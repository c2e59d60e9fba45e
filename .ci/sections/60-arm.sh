#!/usr/bin/env bash
# arm64 and armhf: the tests built on the package builds and all run under
# qemu-user, side by side; then the eight real lists, plain and pcb,
# converted by each Arm quill to the native build's bytes.
source "$(dirname "$0")/../lib.sh"
for arch in "${ci_arm_arches[@]}"; do ci_arm_configure "$arch"; done
scripts/arm-cross-test.sh "${ci_arm_arches[@]}"

ci_native_release
arm_dirs=()
for arch in "${ci_arm_arches[@]}"; do arm_dirs+=("build-$arch"); done
scripts/arm-program-checks.sh "$native_dir/quill" "${arm_dirs[@]}"
