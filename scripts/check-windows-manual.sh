#!/usr/bin/env bash
# The Windows zip's manual (quill.txt) and README.txt, rendered from the
# same sources as the build renders them, read as a Windows sysop reads
# them: no word of the Linux build's that quill.exe does not have or that
# means nothing on Windows, and every "see X" or "As in X" naming a section
# that is there under that name. README.txt has the setup's keys.
#
#   scripts/check-windows-manual.sh [SOURCE_DIR]
#
# Needs man and col (man-db, bsdextrautils); skips (77) without them.
set -euo pipefail
source=$(realpath "${1:-$(dirname "$0")/..}")
for tool in man col awk; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(sed -n 's/^project(quill VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
sh "$source/cmake/render-manual.sh" "$source/man/quill.1" "$work/quill.txt"
sh "$source/cmake/render-readme.sh" "$source/man/README.windows.in" "$work/quill.txt" "$version" "$work/README.txt"

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# Words of the Linux build, case-insensitive: the picture option and its
# library, the packages, the file system's and the signals' words, the
# home directory's variables, the terminal's, the pager's and cron.
linuxWords=('--png=' 'libansilove' 'debian' 'dpkg' 'apt-get' 'inode' 'sigpipe' 'sigterm' 'sighup' 'passwd'
            'less(1)' 'less -r' 'xdg_' '$home' 'home unset' '~/.' '/usr/' '/var/' 'terminfo' 'term=' 'iconv'
            'crontab' 'cron' 'systemd' 'chmod' 'mode 0' 'symbolic link' 'locale' 'xterm' 'tmux' 'man page'
            'man quill')
for text in quill.txt README.txt; do
  plain=$work/$text.plain
  sed 's/\r$//; 1s/^\xef\xbb\xbf//' "$work/$text" >"$plain"
  for word in "${linuxWords[@]}"; do
    if found=$(grep -n -i -F -- "$word" "$plain"); then fail "$text has the Linux word '$word': $found"; fi
  done
  # The sections as this text names them: the manual's are lines in
  # capitals at the margin, README.txt's are underlined.
  if [ "$text" = quill.txt ]; then
    grep -E '^[A-Z][A-Z ]*[A-Z]$' "$plain" >"$work/sections"
  else
    awk 'NR > 1 && /^-+$/ && length($0) == length(previous) { print previous } { previous = $0 }' "$plain" >"$work/sections"
  fi
  # A reference may break across lines: the text is joined first.
  tr '\n' ' ' <"$plain" | tr -s ' ' | grep -oE '(see|See|As in|as in) [A-Z][A-Z]+( [A-Z][A-Z]+)*' |
    sed -E 's/^(see|See|As in|as in) //' | sort -u >"$work/references"
  [ -s "$work/references" ] || fail "$text has no reference to a section: the check would look at nothing"
  while read -r reference; do
    grep -qxF "$reference" "$work/sections" || fail "$text points at $reference, a section it does not have"
  done <"$work/references"
done
grep -qF 'Keys in the menus' "$work/README.txt" || fail "README.txt has no section on the setup's keys"
grep -qF 'Keys in the separator line editor' "$work/README.txt" || fail "README.txt lacks the line editor's keys"

[ "$failed" = 0 ] || exit 1
echo "windows manual: quill.txt and README.txt have no Linux word, and their references ($(tr '\n' ' ' <"$work/references" | sed 's/ $//')) are sections"
