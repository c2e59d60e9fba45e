#!/usr/bin/env bash
# The viewer as a user meets it: the bundled list (four times over) converted with `quill pcb`,
# then shown by `quill view` in a real terminal under tmux (scrolling, the
# status row, q, the terminal given back), and printed by `quill view | cat`
# with no terminal; a preview leaves the list as it was. Then in a 100x40
# window: canvas on every row but the status row, a search with /, the end
# of a long name kept on the status row, a resize and a window too narrow.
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
tmux_wait_for "Row 1 of $rows " || fail "no status row"
tmux_text | head -3 | grep -qF "LANTERNS BBS" || fail "the list's first rows are not on view"
tmux_text | grep -qF "$separator" || fail "no separator line on view"
tmux_keys End
tmux_wait_for "100%" || fail "End did not reach the end"
tmux_keys Home
tmux_wait_for "Row 1 of $rows " || fail "Home did not go back"
tmux_keys Down
tmux_wait_for "Row 2 of $rows " || fail "Down did not scroll"
tmux_resize 100 30
tmux_keys Up
tmux_wait_for "Row 1 of $rows " || fail "no scrolling after a resize"
tmux_keys q
tmux_wait_exit || fail "q did not end the viewer"
[ "$TMUX_EXIT_CODE" = 0 ] || fail "exit code $TMUX_EXIT_CODE"
tmux_stty_restored || fail "the terminal mode was not restored"
[ "$(tmux_cursor_visible)" = 1 ] || fail "the cursor stays hidden"
_tmux kill-server

# A long path in a tall window.
deep="$scratch/$(printf 'a-rather-long-folder-name-%s/' 1 2 3)area07"
mkdir -p "$deep"
for _ in 1 2 3 4 5 6; do cat "$scratch/area/FILES.BBS"; done >"$deep/FILES.BBS"
"$quill" view "$deep/FILES.BBS" </dev/null | sed 's/\x1b\[[0-9;]*m//g' >"$scratch/deep-plain"
deep_rows=$(wc -l <"$scratch/deep-plain")
[ "$deep_rows" -gt 100 ] || fail "the long list has only $deep_rows rows"
TMUX_COLUMNS=100 TMUX_ROWS=40
tmux_begin
tmux_run "$scratch" "$quill" view "$deep/FILES.BBS"
tmux_wait_for "Row 1 of $deep_rows " || fail "no status row in the tall window"
status=$(tmux_text | sed -n 40p)
[[ "$status" == " ..."*"${deep: -20}/FILES.BBS Row 1 of"* ]] || fail "the status row lost the name's end: $status"
grep -qE "Row 1 of $deep_rows [0-9]+%  / Search  q Quit" <<<"$status" || fail "no place on the status row: $status"
for row in 1 20 39; do
  shown=$(tmux_text | sed -n "${row}p" | sed 's/ *$//')
  want=$(sed -n "${row}p" "$scratch/deep-plain" | sed 's/ *$//')
  [ "$shown" = "$want" ] || fail "window row $row shows '$shown', not canvas row $row '$want'"
done
# A word past the first screen: / finds it, from the row after the top.
tmux_keys /
tmux_wait_for "/_" || fail "/ opened no prompt"
tmux_literal "qmodem"
tmux_keys Enter
first_match=$(grep -n -i "qmodem" "$scratch/deep-plain" | cut -d: -f1 | awk '$1 > 1' | head -1)
tmux_wait_for "Row $first_match of" || fail "the search did not go to row $first_match"
tmux_text | head -1 | grep -qF "QMODEM" || fail "the found row is not at the top"
# Marked: the match has colours of its own.
tmux_ansi | head -1 | grep -qE $'\e\\[[0-9;]*m''QMODEM'$'\e\\[' || fail "the match is not marked: $(tmux_ansi | head -1 | cat -v)"
tmux_keys /
tmux_literal "no such word"
tmux_keys Enter
tmux_wait_for '"no such word" not found' || fail "no notice of a text not found"
tmux_keys G
tmux_wait_for "Row $((deep_rows - 38)) of $deep_rows 100%" || fail "G did not go to the end"
tmux_resize 100 30
# Fewer rows from the same top: the last 10 rows are no longer on view.
tmux_wait_for "Row $((deep_rows - 38)) of $deep_rows $(((deep_rows - 10) * 100 / deep_rows))%" || fail "the smaller window shows no fewer rows"
[ "$(tmux_text | sed -n 30p | grep -c "Row ")" = 1 ] || fail "the status row is not the last row after a resize"
tmux_resize 70 30
tmux_wait_for "needs a window of 80 x 5;" || fail "no size notice in a narrow window"
tmux_resize 100 40
tmux_wait_for "Row $((deep_rows - 38)) of $deep_rows 100%" || fail "the viewer did not come back"
tmux_keys q
tmux_wait_exit || fail "q did not end the viewer in the tall window"
[ "$TMUX_EXIT_CODE" = 0 ] || fail "exit code $TMUX_EXIT_CODE"
echo "ok"
