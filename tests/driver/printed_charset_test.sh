#!/usr/bin/env bash
# What is printed without a terminal (the help screen into a pipe, the final
# screen of a nightly run in its log, `quill view` into a pipe) comes out in
# the character set a terminal here would get: QUILL_CHARSET=ascii gives
# ASCII alone, cp437 the PC's bytes, and the default UTF-8.
set -u
quill=$1
source "$2/tests/driver/common.sh"
export QUILL_ROOT=$scratch/root
mkdir "$QUILL_ROOT" "$scratch/area"
cp "$2/examples/quill.cfg" "$QUILL_ROOT/"
cd "$scratch" || exit 1

# Each case: the charset, a Python test on the bytes d, what it means.
check() {
  local file=$1 test=$2 what=$3
  python3 -c "import sys; d = open(sys.argv[1], 'rb').read(); sys.exit(0 if ($test) else 1)" "$file" ||
    fail "$what: $(head -c 300 "$file" | od -c | head -8)"
}

for charset in ascii cp437 utf-8; do
  case $charset in
    ascii) want="d.isascii() and b'(#[=QuiLL' in d" ;;
    cp437) want="b'(\\xfe[\\xf0QuiLL' in d" ;;
    utf-8) want="'(■[≡QuiLL'.encode() in d" ;;
  esac
  export QUILL_CHARSET=$charset
  "$quill" '?' </dev/null | cat >"$scratch/help.$charset" || fail "quill ? with $charset"
  check "$scratch/help.$charset" "$want" "the help screen in $charset"

  # A nightly run: the final screen in the log.
  cp "$2/examples/FILES.BBS" "$scratch/area/FILES.BBS"
  "$quill" pcb area </dev/null >"$scratch/log.$charset" 2>&1 || fail "the conversion with $charset"
  check "$scratch/log.$charset" "$want" "the final screen of a conversion in $charset"

  # The converted list into a pipe: the separator's ■ and · as the set has them.
  "$quill" view area </dev/null | cat >"$scratch/view.$charset" || fail "quill view with $charset"
  case $charset in
    ascii) check "$scratch/view.$charset" "d.isascii() and b'-..# NeXT FiLe #..-' in d" "the view in ascii" ;;
    cp437) check "$scratch/view.$charset" "b'\\xfa\\xf9\\xfe NeXT FiLe \\xfe\\xf9\\xfa' in d" "the view in cp437" ;;
    utf-8) check "$scratch/view.$charset" "'·∙■ NeXT FiLe ■∙·'.encode() in d" "the view in UTF-8" ;;
  esac
done
echo "ok"
