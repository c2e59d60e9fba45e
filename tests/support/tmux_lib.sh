# Helpers for tests that run a program in a real terminal under tmux.
# Source this file; every function works on one private tmux server, so
# tests can run side by side. Exits 77 (skipped) where tmux is missing.
#
#   tmux_begin                      start the server (80x25 by default: TMUX_COLUMNS, TMUX_ROWS)
#   tmux_run DIR COMMAND...         run COMMAND in DIR inside a wrapper shell that records
#                                   `stty -g` before and after and the exit code
#   tmux_wait_for TEXT [SECONDS]    wait until the pane shows TEXT (fixed string)
#   tmux_wait_exit [SECONDS]        wait until the command has ended; sets TMUX_EXIT_CODE
#   tmux_text                       the pane as plain text
#   tmux_ansi                       the pane with its colours as escape sequences
#   tmux_keys KEY...                tmux send-keys (names like Up, F1, Escape, Enter, C-c)
#   tmux_literal TEXT               send TEXT literally
#   tmux_signal SIGNAL              send a signal to the command
#   tmux_cursor                     "column row" of the cursor, 1-based
#   tmux_cursor_visible             prints 1 or 0
#   tmux_stty_restored              true when stty -g after the run equals stty -g before
#   tmux_resize COLUMNS ROWS
#   tmux_end                        kill the server (also done on exit)

command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }

TMUX_WORK=$(mktemp -d)
TMUX_SOCKET="$TMUX_WORK/socket"
TMUX_COLUMNS=${TMUX_COLUMNS:-80}
TMUX_ROWS=${TMUX_ROWS:-25}
trap 'tmux_end' EXIT

_tmux() { tmux -S "$TMUX_SOCKET" "$@"; }

tmux_begin() {
  _tmux -f /dev/null new-session -d -s test -x "$TMUX_COLUMNS" -y "$TMUX_ROWS" "sh -c 'while :; do sleep 60; done'"
  _tmux set-option -g default-terminal "${TMUX_TERM:-tmux-256color}" >/dev/null
  _tmux set-option -g status off >/dev/null
  _tmux set-option -g escape-time 0 >/dev/null
}

tmux_run() {
  local dir=$1
  shift
  local quoted=""
  local word
  for word in "$@"; do quoted+=" $(printf '%q' "$word")"; done
  cat >"$TMUX_WORK/wrapper.sh" <<WRAP
cd $(printf '%q' "$dir") || exit 1
stty -g >"$TMUX_WORK/stty.before"
sh -c 'echo \$\$ >"\$0"; exec "\$@"' "$TMUX_WORK/pid" $quoted
echo \$? >"$TMUX_WORK/exit.tmp"
stty -g >"$TMUX_WORK/stty.after"
mv "$TMUX_WORK/exit.tmp" "$TMUX_WORK/exit"
exec sleep 3600
WRAP
  rm -f "$TMUX_WORK/exit" "$TMUX_WORK/pid"
  _tmux respawn-pane -k -t test "${TMUX_ENV:-} bash --noprofile --norc $TMUX_WORK/wrapper.sh"
  local tries=0
  while [ ! -s "$TMUX_WORK/pid" ] && [ $tries -lt 100 ]; do sleep 0.05; tries=$((tries + 1)); done
}

tmux_text() { _tmux capture-pane -p -t test; }
tmux_ansi() { _tmux capture-pane -p -e -t test; }

tmux_wait_for() {
  local text=$1 seconds=${2:-10}
  local deadline=$((SECONDS + seconds))
  while [ $SECONDS -le $deadline ]; do
    tmux_text | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  echo "timed out waiting for: $text" >&2
  tmux_text >&2
  return 1
}

tmux_wait_exit() {
  local seconds=${1:-10}
  local deadline=$((SECONDS + seconds))
  while [ ! -f "$TMUX_WORK/exit" ]; do
    [ $SECONDS -le $deadline ] || { echo "timed out waiting for the program to end" >&2; tmux_text >&2; return 1; }
    sleep 0.05
  done
  TMUX_EXIT_CODE=$(cat "$TMUX_WORK/exit")
}

tmux_keys() { _tmux send-keys -t test "$@"; }
tmux_literal() { _tmux send-keys -t test -l -- "$1"; }
tmux_signal() { kill -s "$1" "$(cat "$TMUX_WORK/pid")"; }

tmux_cursor() {
  _tmux display-message -p -t test '#{cursor_x} #{cursor_y}' | awk '{ print $1 + 1, $2 + 1 }'
}

tmux_cursor_visible() {
  # cursor_flag is 1 while the cursor is shown
  _tmux display-message -p -t test '#{cursor_flag}'
}

tmux_stty_restored() { cmp -s "$TMUX_WORK/stty.before" "$TMUX_WORK/stty.after"; }

tmux_resize() { _tmux resize-window -t test -x "$1" -y "$2"; }

tmux_end() {
  _tmux kill-server 2>/dev/null || true
  rm -rf "$TMUX_WORK"
}
