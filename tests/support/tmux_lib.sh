# Helpers for tests that run a program in a real terminal under tmux.
# Source this file; every function works on one private tmux server, so
# tests can run side by side. Exits 77 (skipped) where tmux is missing.
#
#   tmux_begin                      start the server (80x25 by default: TMUX_COLUMNS, TMUX_ROWS)
#   tmux_run DIR COMMAND...         run COMMAND in DIR inside a wrapper shell that records
#                                   `stty -g` before and after and the exit code
#   tmux_wait_until SECONDS CMD...  wait until CMD succeeds, polled; false after SECONDS.
#                                   Every wait of these tests goes through it: a test waits
#                                   for what it can see, never for a fixed time
#   tmux_wait_for TEXT [SECONDS]    wait until the pane shows TEXT (fixed string)
#   tmux_wait_exit [SECONDS]        wait until the command has ended; sets TMUX_EXIT_CODE
#   tmux_wait_settled [SECONDS]     wait until the pane, its colours and the cursor have
#                                   stayed the same for a quarter of a second
#   tmux_sync [SECONDS]             wait until tmux has taken in everything written to the
#                                   pane so far (a title set through the terminal comes back)
#   tmux_input_read [SECONDS]       wait until the program has read every key sent (python3)
#   tmux_stopped PID                true when every thread of PID is stopped
#   tmux_tty                        the pane's terminal device
#   tmux_wipe                       clear the pane behind the program's back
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
  tmux_wait_until 10 test -s "$TMUX_WORK/pid" || { echo "the command did not start in the pane" >&2; return 1; }
}

tmux_text() { _tmux capture-pane -p -t test; }
tmux_ansi() { _tmux capture-pane -p -e -t test; }

_tmux_now_ms() { local now=${EPOCHREALTIME/[.,]/}; echo $((now / 1000)); }

tmux_wait_until() {
  local deadline=$(($(_tmux_now_ms) + $1 * 1000))
  shift
  # Tried at least once, however late the shell gets to it.
  until "$@"; do
    [ "$(_tmux_now_ms)" -le "$deadline" ] || return 1
    sleep 0.05
  done
}

_tmux_shows() { tmux_text | grep -qF -- "$1"; }

tmux_wait_for() {
  tmux_wait_until "${2:-10}" _tmux_shows "$1" && return 0
  echo "timed out waiting for: $1" >&2
  tmux_text >&2
  return 1
}

tmux_wait_exit() {
  tmux_wait_until "${1:-10}" test -f "$TMUX_WORK/exit" ||
    { echo "timed out waiting for the program to end" >&2; tmux_text >&2; return 1; }
  TMUX_EXIT_CODE=$(cat "$TMUX_WORK/exit")
}

_tmux_look() { tmux_ansi; _tmux display-message -p -t test '#{cursor_x} #{cursor_y} #{cursor_flag}'; }
# True once the pane has looked the same since at least 250 ms ago.
_tmux_still() {
  local look now
  look=$(_tmux_look)
  now=$(_tmux_now_ms)
  if [ "$look" != "$_tmux_last_look" ]; then
    _tmux_last_look=$look
    _tmux_same_since=$now
    return 1
  fi
  [ $((now - _tmux_same_since)) -ge 250 ]
}

tmux_wait_settled() {
  _tmux_last_look="" _tmux_same_since=0
  tmux_wait_until "${1:-10}" _tmux_still && return 0
  echo "timed out waiting for the pane to stay the same" >&2
  tmux_text >&2
  return 1
}

tmux_tty() { _tmux display-message -p -t test '#{pane_tty}'; }
tmux_wipe() { printf '\033[H\033[2J' >"$(tmux_tty)"; }

# The terminal hands tmux its output in order, so once a title written
# after it shows, all of it has been drawn.
_tmux_syncs=0
_tmux_title_is() { [ "$(_tmux display-message -p -t test '#{pane_title}')" = "$1" ]; }
tmux_sync() {
  _tmux_syncs=$((_tmux_syncs + 1))
  printf '\033]2;tmux-sync-%d\033\\' "$_tmux_syncs" >"$(tmux_tty)"
  tmux_wait_until "${1:-10}" _tmux_title_is "tmux-sync-$_tmux_syncs"
}

# The bytes typed that the program has not read yet (in raw mode, every one).
_tmux_unread() {
  python3 -c 'import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
print(struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0])' "$(tmux_tty)"
}
_tmux_nothing_unread() { [ "$(_tmux_unread)" = 0 ]; }
tmux_input_read() { tmux_wait_until "${1:-10}" _tmux_nothing_unread; }

tmux_stopped() {
  local task state
  for task in /proc/"$1"/task/*/stat; do
    state=$(sed 's/.*) //' "$task" 2>/dev/null | cut -d' ' -f1)
    [ "$state" = T ] || return 1
  done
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
