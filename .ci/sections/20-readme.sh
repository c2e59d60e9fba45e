#!/usr/bin/env bash
# Every sh command block of README.md, in order, exactly as printed (so the
# README cannot drift from what works), with checks of what they installed
# and packaged. The blocks make the README's own folders (build/,
# build-arm64, ...); no other section uses what they leave there.
source "$(dirname "$0")/../lib.sh"

# The README says "sudo" where root is needed; as root without sudo, it is
# run as it stands.
if ! command -v sudo >/dev/null && [ "$(id -u)" = 0 ]; then
  mkdir -p "$scratch/bin"
  printf '#!/bin/sh\nexec "$@"\n' >"$scratch/bin/sudo"
  chmod +x "$scratch/bin/sudo"
  export PATH="$scratch/bin:$PATH"
fi

# The README's sh blocks, one file each, in order.
mkdir -p "$scratch/readme"
awk -v dir="$scratch/readme" '
  /^```sh$/ { n++; file = sprintf("%s/%02d.sh", dir, n); inside = 1; next }
  /^```$/ && inside { inside = 0; close(file); next }
  inside { print > file }
' README.md
blocks=("$scratch"/readme/*.sh)
[ "${#blocks[@]}" -ge 5 ] || { echo "README.md has only ${#blocks[@]} sh blocks" >&2; exit 1; }

# The staged install: the binary runs, the man page formats without a warning.
check_install() {
  local root=$1
  local binary=$root/usr/local/bin/quill
  "$binary" --version | grep -qx "quill [0-9.]*" || { echo "installed quill --version failed" >&2; exit 1; }
  local page=$root/usr/local/share/man/man1/quill.1.gz
  local warnings
  warnings=$(MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "man -l $page warns:"$'\n'"$warnings" >&2; exit 1; }
  [ -s "$root/usr/local/share/doc/quill/copyright" ] || { echo "no copyright file installed" >&2; exit 1; }
  echo "installed under $root: $("$binary" --version), man page clean"
}

# The installed package: version, one conversion (the same list as the
# build's own binary makes), the licence in place; then it is removed.
check_package() {
  dpkg -s quill | grep -q '^Status: install ok installed' || { echo "the package is not installed" >&2; exit 1; }
  /usr/bin/quill --version
  [ -s /usr/share/doc/quill/copyright ] || { echo "the package has no copyright file" >&2; exit 1; }
  local run
  for run in installed built; do
    mkdir -p "$scratch/$run"
    cp examples/FILES.BBS examples/quill.cfg "$scratch/$run/"
    chmod u+w "$scratch/$run/FILES.BBS"
  done
  (cd "$scratch/installed" && QUILL_ROOT=$scratch/installed /usr/bin/quill pcb </dev/null >/dev/null)
  (cd "$scratch/built" && QUILL_ROOT=$scratch/built "$repo/build/quill" pcb </dev/null >/dev/null)
  cmp -s examples/FILES.BBS "$scratch/installed/FILES.BBS" && { echo "the installed quill converted nothing" >&2; exit 1; }
  cmp "$scratch/installed/FILES.BBS" "$scratch/built/FILES.BBS"
  dpkg -r quill
  [ ! -e /usr/bin/quill ] || { echo "dpkg -r left /usr/bin/quill" >&2; exit 1; }
  echo "package installed, converted a list, removed: $(ls build/quill_*.deb build/quill-*.tar.gz | tr '\n' ' ')"
}

for block in "${blocks[@]}"; do
  start=$SECONDS
  echo "-- README block $(basename "$block" .sh)"
  sed 's/^/   $ /' "$block"
  if grep -q 'cmake --install' "$block"; then
    DESTDIR="$scratch/destdir" bash -euo pipefail "$block"
    check_install "$scratch/destdir"
  elif grep -q 'dpkg -i' "$block"; then
    bash -euo pipefail "$block"
    check_package
  elif grep -q -- '--toolchain cmake/a' "$block"; then
    # The Arm packages: warnings as errors given here, where the flags are
    # first set, so that the Arm section's tests build on this build and
    # not over it.
    CXXFLAGS=-Werror bash -euo pipefail "$block"
  elif grep -q -- '--toolchain cmake/mingw' "$block"; then
    bash -euo pipefail "$block"
    ls build-windows/quill-*.zip >/dev/null 2>&1 || { echo "the README's Windows block made no zip in build-windows" >&2; exit 1; }
  else
    bash -euo pipefail "$block"
  fi
  echo "-- README block $(basename "$block" .sh): $((SECONDS - start)) s"
done
