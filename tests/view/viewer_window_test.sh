#!/usr/bin/env bash
# The viewer in the windows people open: 80x24 (PuTTY, xterm, most SSH
# clients) shows 23 rows and the status row, 80x30 shows 29; a window of
# four rows gets the notice of what the viewer needs, while the setup
# keeps asking for 80x25. `quill view DIR` shows DIR's list.
set -u
quill=$1
source "$2/tests/support/tmux_lib.sh"
source "$2/tests/driver/common.sh"
export QUILL_ROOT=$scratch/root
mkdir "$QUILL_ROOT" "$scratch/area"
cp "$2/examples/quill.cfg" "$QUILL_ROOT/"
for _ in 1 2 3 4; do cat "$2/examples/FILES.BBS"; done >"$scratch/area/files.bbs"
(cd "$scratch/area" && "$quill" pcb </dev/null >/dev/null) || fail "the conversion failed"
# Blanks and no-break spaces (FFh) alike at a row's end: a pane drops neither.
trimmed() { sed 's/\xc2\xa0/ /g; s/ *$//'; }
"$quill" view "$scratch/area" </dev/null | sed 's/\x1b\[[0-9;]*m//g' | trimmed >"$scratch/plain"
rows=$(wc -l <"$scratch/plain")
[ "$rows" -gt 60 ] || fail "the list has only $rows rows"
export TMUX_ENV="QUILL_ROOT=$QUILL_ROOT"

# Window row N shows canvas row FIRST + N - 1, for the rows above the status row.
rows_match() {
  local first=$1 last=$2 row shown want
  for row in 1 $((last / 2)) "$last"; do
    shown=$(tmux_text | sed -n "${row}p" | trimmed)
    want=$(sed -n "$((first + row - 1))p" "$scratch/plain")
    [ "$shown" = "$want" ] || fail "window row $row shows '$shown', not canvas row $((first + row - 1)) '$want'"
  done
}

TMUX_COLUMNS=80 TMUX_ROWS=24
tmux_begin
tmux_run "$scratch" "$quill" view area
tmux_wait_for "Row 1 of $rows " || fail "no viewer in an 80x24 window"
tmux_text | grep -qF "needs a window" && fail "the size notice in an 80x24 window"
status=$(tmux_text | sed -n 24p)
[[ "$status" == " area/files.bbs "*"Row 1 of $rows "*"/ Search  q Quit" ]] || fail "status row 24: $status"
rows_match 1 23
tmux_keys PageDown
tmux_wait_for "Row 24 of $rows " || fail "a page is not 23 rows"
rows_match 24 23
# Four rows: too few even for the viewer, which says what it needs.
tmux_resize 80 4
tmux_wait_for "needs a window of 80 x 5; this one is 80 x 4" || fail "no notice in a window of four rows"
tmux_resize 80 30
tmux_wait_for "Row 24 of $rows " || fail "the viewer did not come back at 80x30"
[ "$(tmux_text | sed -n 30p | grep -c "Row 24 of $rows ")" = 1 ] || fail "the status row is not row 30"
rows_match 24 29
tmux_resize 80 24
tmux_wait_for "Row 24 of $rows " || fail "the viewer did not come back at 80x24"
[ "$(tmux_text | sed -n 24p | grep -c "Row 24 of $rows ")" = 1 ] || fail "the status row is not row 24 again"
tmux_keys q
tmux_wait_exit || fail "q did not end the viewer"
[ "$TMUX_EXIT_CODE" = 0 ] || fail "exit code $TMUX_EXIT_CODE"
# The rows on view stay, the status row is cleared for the prompt.
rows_match 24 23
[ "$(tmux_cursor)" = "1 24" ] || fail "the cursor is at $(tmux_cursor), not at the start of row 24"
tmux_stty_restored || fail "the terminal mode was not restored"

# The setup still needs the whole screen.
tmux_run "$scratch" "$quill" /s
tmux_wait_for "needs a window of 80 x 25; this one is 80 x 24" || fail "the setup ran in 80x24"
tmux_keys C-c
tmux_wait_exit || fail "Ctrl-C did not end the setup"
echo "ok"
