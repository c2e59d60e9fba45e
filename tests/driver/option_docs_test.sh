#!/usr/bin/env bash
# The manual and the README name every option that --help lists (from the
# table that reads them), each with its short form, and no option it lacks;
# --png, which a build without libansilove (and the Windows one) lacks, is
# named as such in both.
set -u
quill=$1
source "$2/tests/driver/common.sh"
man=$2/man/quill.1
readme=$2/README.md
export QUILL_ROOT=$scratch

help=$("$quill" --help) || fail "quill --help failed"
# "  -j, --jobs=N   ..." or "      --html   ...": the long name, and the short one or "-".
options=$(sed -nE 's/^  (-[a-z]), (--[a-z]+).*/\2 \1/p; s/^      (--[a-z]+).*/\1 -/p' <<<"$help" | sort)
[ "$(wc -l <<<"$options")" -ge 10 ] || fail "--help lists only these options:"$'\n'"$options"
longs=$(cut -d' ' -f1 <<<"$options")

# The manual names no other option, anywhere.
man_longs=$(grep -o '\\-\\-[a-z][a-z]*' "$man" | sed 's/\\//g' | sort -u)
[ "$man_longs" = "$longs" ] || fail "the manual's options differ from --help's:"$'\n'"$(diff <(echo "$longs") <(echo "$man_longs"))"
# Each in OPTIONS, the short form beside the long one.
man_options=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$man")
while read -r long short; do
  grep -q "^\.B.* ${long//-/\\\\-}" <<<"$man_options" || fail "OPTIONS of the manual lacks $long"
  if [ "$short" != - ]; then
    grep -qE "^\.B.*${short//-/\\\\-}\b.*${long//-/\\\\-}" <<<"$man_options" || fail "OPTIONS of the manual lacks $short beside $long"
  fi
done <<<"$options"

# The README's table of every option: the same options and short forms.
table=$(sed -n '/^### Every option/,/^##/p' "$readme" | sed -nE 's/^\| `(--[a-z]+)[^`]*` \| `?(-[a-z])?[^|]*\|.*/\1 \2/p' |
  sed 's/ $/ -/' | sort)
[ "$table" = "$options" ] || fail "the README's option table differs from --help:"$'\n'"$(diff <(echo "$options") <(echo "$table"))"
# Elsewhere in the README an option is quill's or one of these tools': cmake,
# ctest, cpack, dpkg, clang-format.
others="--add-architecture --build --config --dry-run --install --output-on-failure --prefix --print-architecture --test-dir --toolchain"
for long in $(grep -o -- '--[a-z][a-z-]*' "$readme" | sort -u); do
  grep -qx -- "$long" <<<"$longs" || [[ " $others " == *" $long "* ]] || fail "the README names $long, which --help does not list"
done

# --png where a build lacks it.
sed -n '/^### Every option/,/^##/p' "$readme" | grep -- '--png' | grep -q 'libansilove' ||
  fail "the README's table does not say that --png needs libansilove"
grep -A12 '^\.BI \\-\\-png= OUT.png' <<<"$man_options" | grep -q 'libansilove' ||
  fail "the manual's OPTIONS do not say that --png needs libansilove"
echo "ok"
