#!/usr/bin/env bash
# `quill` in a directory without FILES.BBS: the blinking not-found screen,
# exit code 0, the terminal as it was, nothing created in the directory.
set -u
quill=$1
source "$2/tests/support/tmux_lib.sh"
source "$2/tests/driver/common.sh"
mkdir "$scratch/root" "$scratch/empty"

TMUX_ENV="QUILL_ROOT=$scratch/root COLORTERM=truecolor"
tmux_begin
tmux_run "$scratch/empty" "$quill"
tmux_wait_exit || fail "quill did not end"
[ "$TMUX_EXIT_CODE" = 0 ] || fail "exit code $TMUX_EXIT_CODE"
tmux_stty_restored || fail "terminal modes not restored"

text=$(tmux_text)
[ "$(sed -n 1p <<<"$text")" = "$BANNER_ROW" ] ||
  fail "row 1: $(sed -n 1p <<<"$text")"
[ "$(sed -n 3p <<<"$text" | sed 's/ *$//')" = "FiLeS.BBS NoT FoUND!" ] || fail "row 3: $(sed -n 3p <<<"$text")"

# Light red and blinking: SGR 5 and the palette's light red on row 3.
row3=$(tmux_ansi | sed -n 3p)
grep -qF '38;2;255;85;85' <<<"$row3" || fail "row 3 not light red: $(cat -v <<<"$row3")"
grep -qE $'\e\\[([0-9;]*;)?5[;m]' <<<"$row3" || fail "row 3 not blinking: $(cat -v <<<"$row3")"

[ -z "$(ls -A "$scratch/empty")" ] || fail "files left in the list's directory: $(ls -A "$scratch/empty")"
[ "$(tmux_cursor_visible)" = 1 ] || fail "cursor left hidden"
echo "ok"
