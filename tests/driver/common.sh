# Shared by the driver's shell tests: a scratch directory removed on exit,
# fail(), and the banner row every fixed screen starts with. Source after
# tmux_lib.sh or pty_lib.sh when the test uses one.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch" ${PTY_WORK:+"$PTY_WORK"}; declare -F tmux_end >/dev/null && tmux_end' EXIT
fail() {
  echo "FAIL: $*" >&2
  declare -F tmux_text >/dev/null && tmux_text >&2
  exit 1
}
BANNER_ROW='(■[≡QuiLL V0.3≡]■)      (C) 2026 QuiLL-CReW!      -─═φ GHoSTS oF THe WiRe φ═─-'
