#!/usr/bin/env bash
# `quill site` as a sysop runs it: an areas file with titles on standard
# input, the site beside the lists, a rerun that writes nothing, one areas
# file for the nightly conversion and the site, and the refusals.
set -u
quill=$1
data=$2/tests/data/files_bbs
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
cd "$scratch" || exit 1
mkdir root
export QUILL_ROOT=$scratch/root
for name in gus_archive-toastednet_org night_owl_7-1992 aminet_cd_10-1996; do
  mkdir -p "board/$name"
  cp "$data/files_bbs-$name.bbs" "board/$name/FILES.BBS"
done
cp -r board original
# The VGA font and its licence go with the site where fonts-pc is installed.
fonts=0
[ -e /usr/share/fonts/pc/Px_IBM_VGA8.ttf ] && [ -e /usr/share/doc/fonts-pc/copyright ] && fonts=2
printf '%s\tGUS <patches>\n# retired\n%s\n%s\tAminet\n' "$scratch/board/gus_archive-toastednet_org" \
  "$scratch/board/night_owl_7-1992" "$scratch/board/aminet_cd_10-1996" >areas.txt

"$quill" site www --areas=- --title='The Night Owl' --entries=name <areas.txt >out.txt 2>err.txt
code=$?
[ "$code" = 0 ] || fail "exit code $code: $(cat err.txt)"
grep -qx "www: 3 areas, $((7 + fonts)) files written, 0 unchanged, 0 removed" out.txt || fail "summary: $(cat out.txt)"
[ "$fonts" = 0 ] || [ ! -s err.txt ] || fail "said: $(cat err.txt)"
diff -r original board >/dev/null || fail "the lists were changed"
grep -qF '<a href="areas/gus-archive-toastednet-org.html">GUS &lt;patches&gt;</a>' www/index.html ||
  fail "the title of the areas file is not the area's"
grep -qF '<a href="areas/night-owl-7-1992.html">night_owl_7-1992</a>' www/index.html || fail "the folder's name is not the title"
grep -qF 'id="XWINGUPD.ZIP"' www/areas/gus-archive-toastednet-org.html || fail "no anchor on an entry"
cmp -s www/fonts/Px_IBM_VGA8.ttf /usr/share/fonts/pc/Px_IBM_VGA8.ttf || [ ! -e /usr/share/fonts/pc/Px_IBM_VGA8.ttf ] ||
  fail "the VGA font is not the system's"

# The nightly rerun: nothing changed, nothing written; quiet says nothing.
"$quill" site www --areas=areas.txt --title='The Night Owl' --entries=name >out.txt 2>&1 || fail "rerun: $(cat out.txt)"
grep -qx "www: 3 areas, 0 files written, $((7 + fonts)) unchanged, 0 removed" out.txt || fail "rerun summary: $(cat out.txt)"
out=$("$quill" -q site www --areas=areas.txt --title='The Night Owl' --entries=name 2>&1) || fail "quiet rerun: $out"
[ -z "$out" ] || fail "-q said: $out"

# The same areas file for the conversion: the titles are no part of the paths.
"$quill" -q --entries=name --areas=areas.txt 2>err.txt || fail "conversion with titles: $(cat err.txt)"
cmp -s original/aminet_cd_10-1996/FILES.BBS board/aminet_cd_10-1996/FILES.BBS && fail "the titled area was not converted"
"$quill" site www --areas=areas.txt --title='The Night Owl' --entries=name >out.txt 2>&1 || fail "after conversion: $(cat out.txt)"
grep -qx "www: 3 areas, 5 files written, $((2 + fonts)) unchanged, 0 removed" out.txt || fail "after conversion: $(cat out.txt)"
grep -qF 'id="XWINGUPD.ZIP"' www/areas/gus-archive-toastednet-org.html || fail "no anchor on a converted entry"

# A missing area is said and left out; the others make the site.
printf '%s\n%s\n' "$scratch/board/gone" "$scratch/board/night_owl_7-1992" >some.txt
"$quill" site www --areas=some.txt --title="The Night Owl" --entries=name >out.txt 2>err.txt
code=$?
[ "$code" = 1 ] || fail "a missing area: exit code $code"
grep -qF "no such area: $scratch/board/gone - left out of the site" err.txt || fail "missing area: $(cat err.txt)"
grep -qx "www: 1 area, 2 files written, $((3 + fonts)) unchanged, 2 removed" out.txt || fail "missing area: $(cat out.txt)"

# Refused, nothing written: a folder of someone else's files, no folder named.
mkdir theirs && echo mine >theirs/index.html
"$quill" site theirs board/gus_archive-toastednet_org 2>err.txt
code=$?
[ "$code" = 2 ] || fail "someone else's folder: exit code $code"
grep -qF "theirs holds files that quill site did not make" err.txt || fail "refusal: $(cat err.txt)"
[ "$(ls -A theirs)" = index.html ] && [ "$(cat theirs/index.html)" = mine ] || fail "someone else's folder was touched"
"$quill" site 2>err.txt
code=$?
[ "$code" = 2 ] || fail "no folder: exit code $code"
grep -qF "site needs the folder" err.txt || fail "no folder: $(cat err.txt)"
echo "ok"
