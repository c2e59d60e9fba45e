#!/usr/bin/env bash
# The .deb packages of every architecture: lintian, fields, files,
# hardening; each installed, run and removed; and the .tar.gz beside each.
source "$(dirname "$0")/../lib.sh"
ci_native_release
cpack --config "$native_dir/CPackConfig.cmake" >/dev/null
packages=("$native_dir"/quill_*_amd64.deb)
archives=("$native_dir"/quill-*-linux-amd64.tar.gz)
for arch in "${ci_arm_arches[@]}"; do
  ci_arm_configure "$arch"
  ci_build "build-$arch"
  cpack --config "build-$arch/CPackConfig.cmake" >/dev/null
  packages+=(build-"$arch"/quill_*_"$arch".deb)
  archives+=(build-"$arch"/quill-*-linux-"$arch".tar.gz)
done
scripts/check-debian-package.sh --install "${packages[@]}"
for archive in "${archives[@]}"; do
  # grep reads the whole listing: -q would stop tar with SIGPIPE, which pipefail counts.
  tar -tzf "$archive" | grep '/bin/quill$' >/dev/null || { echo "$archive holds no bin/quill" >&2; exit 1; }
  echo "$archive: $(stat -c %s "$archive") bytes"
done
