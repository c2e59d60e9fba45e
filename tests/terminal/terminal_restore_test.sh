#!/usr/bin/env bash
# The terminal front end on a real terminal (tmux): what it shows, in which
# colours, and that every way out leaves the terminal as it was found —
# the mode (stty -g), a visible cursor, the last screen still on view.
# $1 is the quill binary; the demo program is built beside it.
set -u
source "$2/tests/support/tmux_lib.sh"

demo="$(cd "$(dirname "$1")" && pwd)/quill_terminal_demo"
[ -x "$demo" ] || { echo "missing $demo (build the quill_terminal_demo target)"; exit 1; }

failures=0
fail() {
  echo "FAIL: $*"
  tmux_text | sed 's/^/  | /'
  failures=$((failures + 1))
}

# Starts the demo with extra environment (e.g. COLORTERM=truecolor) and
# waits until it has drawn.
start_demo() {
  TMUX_ENV="env -u COLORTERM $*" tmux_run "$TMUX_WORK" "$demo"
  tmux_wait_for "bottom-row-24" 10 || fail "demo did not draw ($*)"
}

row() { tmux_text | sed -n "${1}p"; }

expect_restored() {
  local what=$1 code=$2
  tmux_wait_exit 10 || { fail "$what: did not end"; return; }
  [ "$TMUX_EXIT_CODE" = "$code" ] || fail "$what: exit code $TMUX_EXIT_CODE, expected $code"
  tmux_stty_restored || fail "$what: stty -g differs after the run"
  [ "$(tmux_cursor_visible)" = 1 ] || fail "$what: cursor not visible after the run"
  tmux_text | grep -qF "quill terminal check" || fail "$what: last screen not left on view"
}

tmux_begin

# What is shown: glyphs, no raw escape from screen content, colours, hidden cursor.
start_demo
row 4 | grep -qF "╔══════════════════╗" || fail "box top row"
row 5 | grep -qF "║ box of CP437 ░▒▓ ║" || fail "box middle row"
row 8 | grep -qF "esc:←[31mRED☺⌂" || fail "ESC and control bytes not shown as glyphs"
tmux_ansi | grep -F "quill terminal check" | grep -qF "38;5;227" || fail "256 colours: yellow foreground"
tmux_ansi | grep -F "quill terminal check" | grep -qF "48;5;19" || fail "256 colours: blue background"
tmux_ansi | grep -F "RED" | grep -qF "38;5;196" && fail "screen content changed the colour"
[ "$(tmux_cursor_visible)" = 0 ] || fail "cursor not hidden while the demo runs"
[ "$(tmux_cursor)" = "1 20" ] || fail "cursor at $(tmux_cursor), expected 1 20"
[ "$(stty -g <"$(tmux_tty)")" != "$(cat "$TMUX_WORK/stty.before")" ] || fail "terminal not in raw mode while running"
tmux_signal TERM
expect_restored SIGTERM 143

start_demo COLORTERM=truecolor
tmux_ansi | grep -F "quill terminal check" | grep -qF "38;2;255;255;85" || fail "truecolor: exact yellow"
tmux_ansi | grep -F "quill terminal check" | grep -qF "48;2;0;0;170" || fail "truecolor: exact blue"
tmux_signal HUP
expect_restored SIGHUP 129

start_demo TERM=xterm
tmux_ansi | grep -F "quill terminal check" | grep -qE '\[93m|;93m' || fail "16 colours: bright yellow 93"
tmux_ansi | grep -F "quill terminal check" | grep -qE '\[44m|;44m' || fail "16 colours: blue background 44"
tmux_signal QUIT
expect_restored SIGQUIT 131

# A fatal signal: the terminal is put right before the process dies of it.
start_demo
tmux_signal SEGV
expect_restored SIGSEGV 139

# Ctrl-C is Ctrl-Break: "^C" on the screen, exit code 255.
start_demo
tmux_keys C-c
expect_restored Ctrl-C 255
row 20 | grep -q "^\^C" || fail "Ctrl-C: ^C not shown on row 20"

start_demo
tmux_signal INT
expect_restored SIGINT 255

# A key ends the demo normally; the prompt would follow on row 21.
start_demo
tmux_keys x
expect_restored key 0
row 20 | grep -qF "key pressed" || fail "key: final screen"
[ "$(tmux_cursor)" = "1 21" ] || fail "key: cursor at $(tmux_cursor), expected 1 21"

# Stop and continue, as under a shell with job control (the demo plays the
# shell; run directly in the pane, its process group would be orphaned and
# a stop dropped): the terminal is given back while the demo is stopped, and
# taken back and repainted whole when it is continued.
TMUX_ENV="env -u COLORTERM" tmux_run "$TMUX_WORK" "$demo" --job "$TMUX_WORK/demo.pid" "$TMUX_WORK/go"
tmux_wait_for "bottom-row-24" 10 || fail "job: demo did not draw"
job=$(cat "$TMUX_WORK/demo.pid")
kill -s TSTP "$job"
tmux_wait_until 10 tmux_stopped "$job" || fail "SIGTSTP: the demo did not stop"
tmux_sync || fail "SIGTSTP: tmux did not catch up with the pane"
[ "$(stty -g <"$(tmux_tty)")" = "$(cat "$TMUX_WORK/stty.before")" ] || fail "SIGTSTP: terminal mode not restored while stopped: $(stty -g <"$(tmux_tty)") vs $(cat "$TMUX_WORK/stty.before")"
[ "$(tmux_cursor_visible)" = 1 ] || fail "SIGTSTP: cursor not visible while stopped"
tmux_wipe
tmux_sync || fail "SIGTSTP: tmux did not take the wipe"
tmux_text | grep -qF "quill terminal check" && fail "SIGTSTP: pane was not wiped (still running?)"
touch "$TMUX_WORK/go"
tmux_wait_for "bottom-row-24" 5 || fail "SIGCONT: screen not repainted"
tmux_text | grep -qF "quill terminal check" || fail "SIGCONT: top of the screen not repainted"
[ "$(tmux_cursor_visible)" = 0 ] || fail "SIGCONT: cursor not hidden again"
[ "$(stty -g <"$(tmux_tty)")" != "$(cat "$TMUX_WORK/stty.before")" ] || fail "SIGCONT: raw mode not taken back"
tmux_keys x
expect_restored "stop and continue" 0

# Resize: a window too small shows the size notice in place of a clipped
# screen, and the screen comes back whole when the terminal grows back.
start_demo
tmux_wipe
tmux_resize 60 20
tmux_wait_for "this one is 60 x 20." 5 || fail "resize 60x20: no size notice"
tmux_text | grep -qF "quill terminal check" && fail "resize 60x20: the clipped screen is still shown"
tmux_wipe
tmux_resize 80 25
tmux_wait_for "bottom-row-24" 5 || fail "resize 80x25: not repainted"
row 12 | grep -qF "left|right-of-column-60" || fail "resize 80x25: row 12 not whole"
tmux_keys x
expect_restored resize 0

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all terminal checks passed"
