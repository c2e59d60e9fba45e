#!/usr/bin/env bash
# Only src/platform/ may include the operating system's headers: everything
# above it reaches the system through platform/'s interfaces, so that a
# second platform needs a second folder there and nothing else.
#
#   scripts/check-system-headers.sh
#
# Files not moved behind platform/ yet are named in
# scripts/system-headers-pending.txt, one a line; the list may only shrink:
# a file on it that no longer includes a system header fails too, until it
# is taken off. Prints each finding and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*<((unistd|fcntl|termios|signal|poll|langinfo|iconv|term|curses|ncurses|pwd|dirent|locale|windows|io|conio)\.h|(sys|arpa|netinet)/[^>]*|csignal|clocale)>'
pendingList=scripts/system-headers-pending.txt
pending=()
[ -f "$pendingList" ] && mapfile -t pending < <(grep -v '^[[:space:]]*\(#\|$\)' "$pendingList")

isPending() {
  local file
  for file in "${pending[@]}"; do [ "$file" = "$1" ] && return 0; done
  return 1
}

status=0
offenders=$(grep -rlE --include='*.h' --include='*.cpp' "$pattern" src | grep -v '^src/platform/' | sort || true)
for file in $offenders; do
  isPending "$file" && continue
  echo "system header outside src/platform/:" >&2
  grep -nE "$pattern" "$file" | sed "s#^#  $file:#" >&2
  status=1
done
for file in "${pending[@]}"; do
  if ! grep -qE "$pattern" "$file" 2>/dev/null; then
    echo "$file includes no system header any more: take it off $pendingList" >&2
    status=1
  fi
done
exit "$status"
