#!/usr/bin/env bash
# The packages built twice from the same sources are the same bytes: the
# .deb and the .tar.gz of the Linux build, and the Windows zip with its
# quill.exe. The two builds are made in two fresh folders of different
# names, the second a few seconds later and under another umask, as two
# builders' machines would differ. Also checked: the date they carry is the
# last commit's (quill.exe's header and every archive entry), and the
# .tar.gz holds no share/lintian.
#
#   scripts/check-reproducible-packages.sh [linux] [windows]   (default: both)
#
# JOBS sets the build's parallel jobs (default 4). Skips the Windows build
# (exit 0; under CI=true a failure) where mingw-w64 is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
kinds=("$@")
[ "${#kinds[@]}" -gt 0 ] || kinds=(linux windows)
jobs=${JOBS:-4}
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
date=$(git -C "$source" log -1 --format=%ct)
[ -n "${SOURCE_DATE_EPOCH:-}" ] && date=$SOURCE_DATE_EPOCH

# build KIND FOLDER UMASK: configure, build and package into FOLDER.
build() {
  local kind=$1 dir=$2
  local toolchain=()
  [ "$kind" = windows ] && toolchain=(--toolchain cmake/mingw-w64-x86_64.cmake)
  (
    umask "$3"
    cmake -S . -B "$dir" "${toolchain[@]}" -DCMAKE_BUILD_TYPE=Release -DQUILL_TESTS=OFF >"$dir.log" 2>&1
    cmake --build "$dir" -j "$jobs" >>"$dir.log" 2>&1
    cd "$dir" && cpack >>"$dir.log" 2>&1
  ) || { tail -40 "$dir.log" >&2; fail "the $kind build in $dir failed"; }
}

# Every entry of an archive dated $date, owned by root.
check_entries() {
  "$python" - "$1" "$date" <<'PY'
import sys, tarfile, time, zipfile
path, date = sys.argv[1], int(sys.argv[2])
if path.endswith(".zip"):
    want = time.gmtime(date - date % 2)[:6]  # a zip keeps even seconds
    for info in zipfile.ZipFile(path).infolist():
        if info.date_time != want:
            sys.exit(f"{path}: {info.filename} is dated {info.date_time}, not {want}")
else:
    for member in tarfile.open(path).getmembers():
        if member.mtime != date or member.uid or member.gid or member.uname != "root":
            sys.exit(f"{path}: {member.name} has {member.mtime} {member.uname}:{member.gname}, not {date} root:root")
        if "/share/lintian" in member.name:
            sys.exit(f"{path} holds {member.name}")
PY
}

for kind in "${kinds[@]}"; do
  echo "== $kind: two builds"
  if [ "$kind" = windows ] && ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
    [ "${CI:-}" = true ] && fail "no mingw-w64 (g++-mingw-w64-x86-64-posix)"
    echo "no mingw-w64: the Windows packages are skipped"
    continue
  fi
  build "$kind" "$work/$kind-first" 0022
  sleep 2
  build "$kind" "$work/$kind-second-build" 0002
  case $kind in
    linux) packages=(quill_*.deb quill-*.tar.gz) ;;
    windows) packages=(quill-*.zip quill.exe) ;;
  esac
  for pattern in "${packages[@]}"; do
    first=$(cd "$work/$kind-first" && ls $pattern)
    [ -n "$first" ] || fail "the $kind build made no $pattern"
    cmp "$work/$kind-first/$first" "$work/$kind-second-build/$first" || fail "$first differs between the builds"
    case $first in
      *.tar.gz | *.zip) check_entries "$work/$kind-first/$first" ;;
      *.exe)
        stamp=$("$python" -c 'import pefile, sys; print(pefile.PE(sys.argv[1], fast_load=True).FILE_HEADER.TimeDateStamp)' \
          "$work/$kind-first/$first")
        [ "$stamp" = "$date" ] || fail "quill.exe's header is dated $stamp, not $date" ;;
    esac
    echo "   $first: the same $(stat -c %s "$work/$kind-first/$first") bytes twice"
  done
done
echo "reproducible packages: ok (dated $date, $(date -u -d "@$date" +%F))"
