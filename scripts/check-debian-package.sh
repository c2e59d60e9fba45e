#!/usr/bin/env bash
# A built quill .deb as a Debian packager would look at it:
# - lintian (every tag shown, overrides with their reasons) with no error,
#   no warning and none of the hardening tags, which are only information
#   tags and so are named here, nor binary-file-built-without-LFS-support
#   (experimental, 32-bit Arm: a call with 32-bit file offsets, such as the
#   C++ library's own file-system calls make);
# - its fields: the architecture of its name, Section, Priority, a summary
#   and a paragraph of description, Depends found by dpkg-shlibdeps;
# - its files: owned by root, 0755 directories and program, 0644 the rest,
#   the manual and changelog gzipped, the copyright file machine-readable;
# - the program stripped and hardened, as hardening-check reports it.
# With --install each one is also installed (one for another architecture
# through multiarch: its libraries must be installed for that architecture),
# `quill --version` answers (under qemu-user for Arm), `man quill` opens, and
# `dpkg -r` leaves none of its files behind.
#
#   scripts/check-debian-package.sh [--install] PACKAGE.deb...
set -euo pipefail

install=false
if [ "${1:-}" = --install ]; then install=true; shift; fi
[ $# -ge 1 ] || { echo "usage: $0 [--install] PACKAGE.deb..." >&2; exit 2; }
for tool in lintian hardening-check dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (lintian, devscripts, dpkg)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $deb: $*" >&2; failures=$((failures + 1)); }

check_lintian() {
  local before=$failures
  # Run as root (CI is) lintian says so on standard error; that line only is dropped.
  lintian --display-info --display-experimental --pedantic --show-overrides --tag-display-limit 0 "$deb" >"$work/lintian" \
    2> >(grep -v 'running with root privileges is not recommended' >&2) || true
  sed 's/^/   /' "$work/lintian"
  grep -E '^[EW]: ' "$work/lintian" && fail "lintian reports errors or warnings"
  grep -E '^[A-Z]: [^ ]+: hardening-(no-bindnow|no-fortify-functions|no-pie|no-relro)( |$)' "$work/lintian" &&
    fail "lintian finds the program not hardened"
  grep -E '^[A-Z]: [^ ]+: binary-file-built-without-LFS-support( |$)' "$work/lintian" &&
    fail "lintian finds calls without large-file support"
  [ "$failures" != "$before" ] || echo "   lintian: no error, no warning, no hardening or LFS tag"
}

check_fields() {
  local name arch field
  name=$(basename "$deb")
  arch=$(dpkg-deb -f "$deb" Architecture)
  [[ $name == quill_$(dpkg-deb -f "$deb" Version)_$arch.deb ]] || fail "named $name, but its version and architecture say otherwise"
  for field in Section Priority Maintainer Depends; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field"
  done
  dpkg-deb -f "$deb" Homepage | grep -q . && fail "a Homepage, which quill does not have"
  dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "Depends lacks the C library: $(dpkg-deb -f "$deb" Depends)"
  dpkg-deb -f "$deb" Description | tail -n +2 | grep -q . || fail "the description has no paragraph"
  echo "   $name: Architecture $arch, Depends $(dpkg-deb -f "$deb" Depends)"
}

check_files() {
  local before=$failures root=$work/root
  rm -rf "$root" && mkdir -p "$root"
  dpkg-deb -c "$deb" | awk '$2 != "root/root" { print "not root'"'"'s: " $0 }' | grep . && fail "files not owned by root"
  dpkg-deb -c "$deb" | awk '
    /^d/ && $1 != "drwxr-xr-x" { print "directory mode: " $0 }
    /^-/ && $6 == "./usr/bin/quill" && $1 != "-rwxr-xr-x" { print "program mode: " $0 }
    /^-/ && $6 != "./usr/bin/quill" && $1 != "-rw-r--r--" { print "file mode: " $0 }' | grep . && fail "files with the wrong permissions"
  dpkg-deb -x "$deb" "$root"
  local doc=$root/usr/share/doc/quill
  gzip -t "$root/usr/share/man/man1/quill.1.gz" || fail "no gzipped manual page"
  gzip -t "$doc/changelog.Debian.gz" || fail "no gzipped changelog.Debian.gz"
  head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
  grep -q '^License: Expat$' "$doc/copyright" || fail "the copyright file does not name the MIT (Expat) licence"
  file -b "$root/usr/bin/quill" | grep -q ', stripped' || fail "the program is not stripped: $(file -b "$root/usr/bin/quill")"
  # Control flow protection is an x86 feature the flags do not ask for.
  local report
  report=$(hardening-check --nocfprotection "$root/usr/bin/quill" 2>/dev/null) || fail "hardening-check:"$'\n'"$report"
  local feature
  for feature in "Position Independent Executable" "Stack protected" "Fortify Source functions" "Read-only relocations" \
    "Immediate binding"; do
    grep -q "^ $feature: yes" <<<"$report" || fail "hardening-check: $feature is not yes"
  done
  [ "$failures" != "$before" ] || echo "   files: modes, root ownership, gzipped manual and changelog, copyright format, stripped; hardening-check: PIE, stack protector, fortify, relro, bind now"
}

# Installed, run, read and removed; the program of another architecture
# runs under qemu-user.
check_install() {
  local before=$failures arch run=()
  arch=$(dpkg-deb -f "$deb" Architecture)
  case $arch in
    "$(dpkg --print-architecture)") ;;
    arm64) run=(qemu-aarch64 -L /) ;;
    armhf) run=(qemu-arm -L /) ;;
    *) fail "cannot run a program for $arch here"; return ;;
  esac
  dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; return; }
  dpkg -L quill >"$work/files"
  local version
  version=$("${run[@]}" /usr/bin/quill --version) || fail "quill --version failed"
  [ "$version" = "quill $(dpkg-deb -f "$deb" Version | sed 's/-[^-]*$//')" ] || fail "quill --version says: $version"
  [ "$(man -w quill)" = /usr/share/man/man1/quill.1.gz ] || fail "man finds $(man -w quill) for quill"
  MANWIDTH=80 man -P cat quill 2>/dev/null | grep -q "dress up a bulletin board" || fail "man quill does not open the manual"
  dpkg -r quill >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -r failed"; }
  local left
  left=$(while read -r path; do [ -e "$path" ] && [ ! -d "$path" ] && echo "$path"; done <"$work/files"; true)
  [ -z "$left" ] || fail "dpkg -r left: $left"
  [ ! -e /usr/share/doc/quill ] || fail "dpkg -r left /usr/share/doc/quill"
  [ "$failures" != "$before" ] || echo "   installed ($arch): $version; man quill opens; removed, nothing left"
}

for deb in "$@"; do
  echo "== $deb ($(stat -c %s "$deb") bytes)"
  check_lintian
  check_fields
  check_files
  if $install; then check_install; fi
done
[ "$failures" = 0 ] || { echo "$failures package check(s) failed" >&2; exit 1; }
echo "package checks: ok"
