#!/usr/bin/env bash
# The viewer as a user meets it: the bundled list (four times over) converted with `quill pcb`,
# then shown by `quill view` in a real terminal under tmux (scrolling, the
# status row, q, the terminal given back), and printed by `quill view | cat`
# with no terminal; a preview leaves the list as it was.
set -u
quill=$1
source "$2/tests/support/tmux_lib.sh"
source "$2/tests/driver/common.sh"
export QUILL_ROOT=$scratch/root
mkdir "$QUILL_ROOT" "$scratch/area"
cp "$2/examples/quill.cfg" "$QUILL_ROOT/"
# Four copies of the bundled list: longer than one screen.
for _ in 1 2 3 4; do cat "$2/examples/FILES.BBS"; done >"$scratch/area/FILES.BBS"
cd "$scratch/area" || exit 1
separator='─────·∙■ NeXT FiLe ■∙·─────'

# A preview shows the converted list and changes nothing.
before=$(cksum <FILES.BBS)
out=$("$quill" view pcb --preview </dev/null 2>"$scratch/err" | cat; echo "status ${PIPESTATUS[0]}")
grep -qx "status 0" <<<"$out" || fail "quill view pcb --preview | cat: $(tail -1 <<<"$out")"
grep -qF "$separator" <<<"$out" || fail "the preview lacks the separator line:"$'\n'"$out"
grep -qF "@X0E" <<<"$out" && fail "the pcb preview still shows @X codes"
[ "$(cksum <FILES.BBS)" = "$before" ] || fail "the preview changed the list"
[ -z "$(ls -A "$QUILL_ROOT" | grep -v quill.cfg)" ] || fail "the preview wrote: $(ls -A "$QUILL_ROOT")"

"$quill" pcb </dev/null >/dev/null || fail "the conversion failed"
# With no terminal the whole list is printed, colours as SGR, no other controls.
"$quill" view </dev/null >"$scratch/plain" 2>"$scratch/err" || fail "quill view >file failed: $(cat "$scratch/err")"
[ -s "$scratch/err" ] && fail "unexpected standard error: $(cat "$scratch/err")"
[ "$(grep -cF "$separator" "$scratch/plain")" -ge 3 ] || fail "the printed list lacks its separators:"$'\n'"$(cat "$scratch/plain")"
grep -q $'\e\\[0;9[0-7];40m' "$scratch/plain" || fail "no colour sequences in the printed list"
LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1a\x1c-\x1f\x7f]' "$scratch/plain" && fail "control bytes in the printed list"
rows=$(wc -l <"$scratch/plain")

tmux_begin
tmux_run "$scratch/area" "$quill" view
tmux_wait_for "Row 1/$rows " || fail "no status row"
tmux_text | head -3 | grep -qF "LANTERNS BBS" || fail "the list's first rows are not on view"
tmux_text | grep -qF "$separator" || fail "no separator line on view"
tmux_keys End
tmux_wait_for "100%" || fail "End did not reach the end"
tmux_keys Home
tmux_wait_for "Row 1/$rows " || fail "Home did not go back"
tmux_keys Down
tmux_wait_for "Row 2/$rows " || fail "Down did not scroll"
tmux_resize 100 30
tmux_keys Up
tmux_wait_for "Row 1/$rows " || fail "no scrolling after a resize"
tmux_keys q
tmux_wait_exit || fail "q did not end the viewer"
[ "$TMUX_EXIT_CODE" = 0 ] || fail "exit code $TMUX_EXIT_CODE"
tmux_stty_restored || fail "the terminal mode was not restored"
[ "$(tmux_cursor_visible)" = 1 ] || fail "the cursor stays hidden"
echo "ok"
