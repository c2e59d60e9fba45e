#!/usr/bin/env bash
# Output into a pipe whose reader is gone: every mode that prints ends with
# exit code 1 and says why on standard error, never silently by SIGPIPE
# (exit 141); a conversion has converted the list all the same.
# Arguments: the quill binary, the source directory.
set -u
quill=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$2/tests/driver/common.sh"
command -v python3 >/dev/null || { echo "python3 is missing: skipped"; exit 77; }

# quill's arguments; runs it in the area with its standard output on a pipe
# whose read end was closed before it started; sets status and err.
closed_pipe() {
  err=$(cd "$scratch/area" && QUILL_ROOT=$scratch/area python3 -c '
import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
status = subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=write_end).returncode
sys.exit(128 - status if status < 0 else status)
' "$quill" "$@" 2>&1)
  status=$?
}

mkdir -p "$scratch/area"
cp "$2/examples/FILES.BBS" "$2/examples/quill.cfg" "$scratch/area/"
chmod u+w "$scratch/area/FILES.BBS"
for words in "pcb" "" "view" "--help" "?" "--version"; do
  # shellcheck disable=SC2086
  closed_pipe $words
  [ "$status" = 1 ] || fail "quill $words into a closed pipe: exit code $status"
  [ "$(wc -l <<<"$err")" = 1 ] && [[ $err == quill:\ * ]] || fail "quill $words into a closed pipe: standard error: $err"
done
cmp -s "$scratch/area/FILES.BBS" "$2/examples/FILES.BBS" && fail "the conversion into a closed pipe converted nothing"
echo "closed pipes: ok"
