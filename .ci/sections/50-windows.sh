#!/usr/bin/env bash
# quill.exe: its tests under wine, the shipped build with warnings as
# errors and its zip, the whole program under wine in tmux.
source "$(dirname "$0")/../lib.sh"

QUILL_WERROR=ON scripts/windows-cross-test.sh build-windows-tests

# The README's Windows build, with warnings as errors.
windows_dir=build-windows-werror
ci_build "$windows_dir" --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release -DQUILL_TESTS=OFF \
  -DQUILL_WERROR=ON
rm -f "$windows_dir"/quill-*.zip
(cd "$windows_dir" && cpack -G ZIP >/dev/null)
zip=$(ls "$windows_dir"/quill-*.zip 2>/dev/null | head -n 1)
[ -n "$zip" ] || { echo "cpack made no zip in $windows_dir" >&2; exit 1; }

ci_native_release
scripts/windows-program-checks.sh "$windows_dir" "$native_dir/quill"
# The README's scheduled task as printed, a run with no home, and areas
# files as Windows tools write them.
scripts/windows-nightly-checks.sh "$windows_dir" "$native_dir/quill"
scripts/windows-areas-file-checks.sh "$windows_dir"

# The zip's layout and texts, and quill.exe's version resource read back
# with pefile (Debian's python3-pefile, in Debian's own python3).
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
version=$(sed -n 's/^project(quill VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
"$python" - "$zip" "$version" <<'PY'
import sys, zipfile, pefile
path, version = sys.argv[1], sys.argv[2]
folder = f"quill-{version}-windows-x86_64/"
archive = zipfile.ZipFile(path)
names = sorted(n for n in archive.namelist() if not n.endswith("/"))
wanted = sorted(folder + n for n in ("quill.exe", "LICENSE.txt", "README.txt", "quill.txt"))
if names != wanted:
    sys.exit(f"{path} holds {names}, not {wanted}")
for name in (n for n in wanted if n.endswith(".txt")):
    data = archive.read(name)
    bom = data.startswith(b"\xef\xbb\xbf")
    if b"\n" in data.replace(b"\r\n", b"") or b"\r" in data.replace(b"\r\n", b""):
        sys.exit(f"{name}: a line end other than CR LF")
    if not bom and any(byte > 0x7F for byte in data):
        sys.exit(f"{name}: not ASCII and no UTF-8 byte-order mark")
    data.decode("utf-8")
    lines = data.count(b"\r\n")
    if lines < 10:
        sys.exit(f"{name}: only {lines} lines")
pe = pefile.PE(data=archive.read(folder + "quill.exe"))
strings = {}
for info in getattr(pe, "FileInfo", []):
    for entry in info:
        for table in getattr(entry, "StringTable", []):
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
fixed = pe.VS_FIXEDFILEINFO[0]
numbers = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF, fixed.FileVersionLS >> 16)
expected = {"FileVersion": version, "ProductName": "quill", "OriginalFilename": "quill.exe"}
for key, value in expected.items():
    if strings.get(key) != value:
        sys.exit(f"quill.exe's version resource: {key} is {strings.get(key)!r}, not {value!r}")
if ".".join(map(str, numbers)) != version:
    sys.exit(f"quill.exe's file version is {numbers}")
if not strings.get("FileDescription") or "MIT" not in strings.get("LegalCopyright", ""):
    sys.exit(f"quill.exe's version resource lacks a description or the licence: {strings}")
print(f"{path}: {', '.join(n[len(folder):] for n in names)} in {folder}; CR LF text; quill.exe {strings['FileVersion']}, {strings['FileDescription']!r}, {strings['LegalCopyright']!r}")
PY
