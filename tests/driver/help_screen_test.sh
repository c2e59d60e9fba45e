#!/usr/bin/env bash
# `quill '?'` in a real terminal: the help screen in its colours, the cursor
# left on row 8, exit code 0 and the terminal modes as they were.
set -u
quill=$1
source "$2/tests/support/tmux_lib.sh"
source "$2/tests/driver/common.sh"

# 24-bit colours, so each PC colour shows as its exact palette value.
TMUX_ENV="QUILL_ROOT=$scratch COLORTERM=truecolor"
tmux_begin
tmux_run "$scratch" "$quill" '?'
tmux_wait_exit || fail "quill '?' did not end"
[ "$TMUX_EXIT_CODE" = 0 ] || fail "exit code $TMUX_EXIT_CODE"
tmux_stty_restored || fail "terminal modes not restored"

text=$(tmux_text)
row() { sed -n "${1}p" <<<"$text"; }
[ "$(row 1)" = "$BANNER_ROW" ] || fail "row 1: $(row 1)"
[ -z "$(row 2 | tr -d ' ')" ] || fail "row 2 not empty"
[ "$(row 3)" = 'NoTHiNG MoRe To SaY aBoUT, BuT USe PaRaMeTeR `PCB`' ] || fail "row 3: $(row 3)"
[ "$(row 4)" = "To CoNVeRT MoST PCB-CoLoR-CoDeS iNTo NoRMaL aNSi-CoDeS !" ] || fail "row 4: $(row 4)"
[ "$(row 5)" = "aLSo uSe /S FoR eaSY SeTuP !" ] || fail "row 5: $(row 5)"
[ "$(row 7 | sed 's/ *$//')" = "CoNTaCT Me aT LANTERNS BBS =8)" ] || fail "row 7: $(row 7)"

# The colours: the palette's green, light green and magenta in the banner,
# yellow for rows 3 to 5, brown for row 7.
ansi=$(tmux_ansi)
arow() { sed -n "${1}p" <<<"$ansi"; }
has() { grep -qF -- "$2" <<<"$(arow "$1")" || fail "row $1 lacks colour $2: $(arow "$1" | cat -v)"; }
has 1 '38;2;0;170;0m'      # green title
has 1 '38;2;85;255;85m'    # light green authorship
has 1 '38;2;170;0;170m'    # magenta group line
for r in 3 4 5; do has $r '38;2;255;255;85m'; done
has 7 '38;2;170;85;0m'     # brown

[ "$(tmux_cursor)" = "1 8" ] || fail "cursor at $(tmux_cursor), not column 1 of row 8"
[ "$(tmux_cursor_visible)" = 1 ] || fail "cursor left hidden"
echo "ok"
