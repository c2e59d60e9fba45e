# Sourced by the scripts that run Windows programs under wine: headless (no
# display: these are console programs), wine's own messages off, and a
# prefix of our own that is created once (about ten seconds) and reused.
# QUILL_WINEPREFIX chooses the prefix (default: ~/.cache/quill/wine).
export WINEPREFIX=${QUILL_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/quill/wine}
export WINEDEBUG=-all                    # also silences the launcher's 32-bit hint
export WINEDLLOVERRIDES="mscoree,mshtml=d"  # no .NET or HTML engine to install
unset DISPLAY WAYLAND_DISPLAY

# The mark is written only after a whole boot, so an interrupted one is
# simply run again.
readyMark="$WINEPREFIX/.quill-prefix-ready"
if [ ! -f "$readyMark" ]; then
  echo "== wine prefix $WINEPREFIX (first run only)"
  mkdir -p "$WINEPREFIX"
  if ! bootLog=$(wineboot -i 2>&1); then
    echo "$bootLog" >&2
    exit 1
  fi
  wineserver -w
  touch "$readyMark"
fi

