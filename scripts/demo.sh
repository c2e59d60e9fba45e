#!/usr/bin/env bash
# Converts a copy of the bundled sample FILES.BBS with the bundled settings
# and shows the list before and after. The sample stays untouched.
#   scripts/demo.sh [path/to/quill]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
quill=${1:-$here/build/quill}
quill=$(cd "$(dirname "$quill")" && pwd)/$(basename "$quill")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cp "$here/examples/FILES.BBS" "$here/examples/quill.cfg" "$scratch/"
chmod u+w "$scratch/FILES.BBS" "$scratch/quill.cfg"

# Shows a list as a sysop's viewer would, with the marks made visible:
# 08h as <08>, FFh as <FF>; ANSI colours are shown as colours.
show() {
  sed -e 's/\x08/<08>/g' -e 's/\xFF/<FF>/g' -e 's/\r$//' "$1" | iconv -f CP437 -t UTF-8
}

echo "== FILES.BBS before"
show "$scratch/FILES.BBS"
echo
echo "== quill pcb (settings and work file in $scratch)"
(cd "$scratch" && QUILL_ROOT="$scratch" "$quill" pcb)
echo
echo "== FILES.BBS after"
show "$scratch/FILES.BBS"
printf '\033[0m'
