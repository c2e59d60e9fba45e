#!/usr/bin/env bash
# Only src/platform/ may include the operating system's headers: everything
# above it reaches the system through platform/'s interfaces, so that a
# second platform needs a second folder there and nothing else.
#
#   scripts/check-system-headers.sh
#
# Nor does any file of the program ask the file system through
# std::filesystem (status, directory_iterator, absolute, ...): those calls
# follow links without the platform layer's checks, and on 32-bit Arm the
# statically linked C++ library makes them with 32-bit times and sizes.
# Paths as values (std::filesystem::path, its parts and its operators) stay.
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
calls='status|symlink_status|exists|is_directory|is_regular_file|is_symlink|is_empty|is_fifo|is_socket|is_other|is_block_file|is_character_file|file_size|last_write_time|directory_iterator|recursive_directory_iterator|directory_entry|absolute|canonical|weakly_canonical|relative|proximate|read_symlink|create_directory|create_directories|create_symlink|create_directory_symlink|create_hard_link|copy|copy_file|copy_symlink|remove|remove_all|rename|equivalent|current_path|space|permissions|hard_link_count|resize_file|temp_directory_path'
fsPattern="(std::filesystem|\\bfs)::($calls)\\b|using namespace std::filesystem"
if findings=$(grep -rnE --include='*.h' --include='*.cpp' "$fsPattern" src); then
  echo "the file system asked through std::filesystem, not the platform layer:" >&2
  echo "$findings" | sed 's#^#  #' >&2
  status=1
fi
exit "$status"
