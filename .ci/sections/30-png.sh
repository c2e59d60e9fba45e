#!/usr/bin/env bash
# quill view --png: the native build opens libansilove when a picture is asked for.
source "$(dirname "$0")/../lib.sh"
ci_native_release
"$native_dir/quill" view --png="$scratch/list.png" examples/FILES.BBS
python3 -c 'import sys; sys.exit(open(sys.argv[1], "rb").read(8) != b"\x89PNG\r\n\x1a\n")' "$scratch/list.png" ||
  { echo "$native_dir/quill view --png made no picture" >&2; exit 1; }
echo "$native_dir/quill view --png made a PNG picture"
