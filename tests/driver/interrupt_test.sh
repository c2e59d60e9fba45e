#!/usr/bin/env bash
# Ending the setup from outside: Ctrl-C gives exit code 255, a termination
# signal ends the program by that signal; the terminal is put back either way
# and no settings file is written.
set -u
quill=$1
source "$2/tests/support/tmux_lib.sh"
source "$2/tests/driver/common.sh"

TMUX_ENV="QUILL_ROOT=$scratch"
tmux_begin

tmux_run "$scratch" "$quill" /s
tmux_wait_for "SaVe & QuiT" || fail "setup menu not shown"
tmux_keys C-c
tmux_wait_exit || fail "Ctrl-C did not end the setup"
[ "$TMUX_EXIT_CODE" = 255 ] || fail "Ctrl-C exit code $TMUX_EXIT_CODE"
tmux_stty_restored || fail "terminal modes not restored after Ctrl-C"
[ "$(tmux_cursor_visible)" = 1 ] || fail "cursor left hidden after Ctrl-C"

tmux_run "$scratch" "$quill" /s
tmux_wait_for "SaVe & QuiT" || fail "setup menu not shown"
tmux_signal TERM
tmux_wait_exit || fail "SIGTERM did not end the setup"
[ "$TMUX_EXIT_CODE" = 143 ] || fail "SIGTERM: exit code $TMUX_EXIT_CODE, not death by the signal"
tmux_stty_restored || fail "terminal modes not restored after SIGTERM"

[ ! -e "$scratch/quill.cfg" ] || fail "an interrupted setup wrote the settings file"
echo "ok"
