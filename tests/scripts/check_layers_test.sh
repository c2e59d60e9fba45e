#!/usr/bin/env bash
# The layer graph is held by the compiler and, for what it cannot see, by
# scripts/check-layers.sh: in a scratch copy of the tree, each way round the
# graph is put in and must be refused by one of them.
#
#   tests/scripts/check_layers_test.sh PROGRAM SOURCE_DIR   (PROGRAM unused)
set -uo pipefail
source=${2:-$(cd "$(dirname "$0")/../.." && pwd)}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree
mkdir "$tree"
tar -C "$source" --exclude='./build*' --exclude=./.git --exclude='*/node_modules' -cf - . | tar -C "$tree" -xf -

failures=0
fail() {
  echo "FAIL: $1" >&2
  failures=$((failures + 1))
}

# The untouched tree passes the script and builds the two layers the cases
# below reach into, so a refusal below is the case's own.
bash "$tree/scripts/check-layers.sh" "$tree" >/dev/null 2>"$scratch/baseline.err" ||
  { cat "$scratch/baseline.err" >&2; fail "the untouched tree fails the layer check"; }
cmake -S "$tree" -B "$scratch/build" -DQUILL_TESTS=OFF -DQUILL_PNG=OFF >/dev/null 2>"$scratch/configure.err" ||
  { cat "$scratch/configure.err" >&2; echo "FAIL: the scratch tree does not configure" >&2; exit 1; }
cmake --build "$scratch/build" --target quill_screen quill_engine -j 2 >"$scratch/baseline.log" 2>&1 ||
  { tail -20 "$scratch/baseline.log" >&2; echo "FAIL: the untouched layers do not build" >&2; exit 1; }

# File, then target, then the lines put at the top of the file; the build of
# the target must fail on the header named last.
compilerCase() {
  local name=$1 file=$2 target=$3 header=$4 lines=$5
  cp "$tree/$file" "$scratch/saved"
  { printf '%s\n' "$lines"; cat "$scratch/saved"; } >"$tree/$file"
  if cmake --build "$scratch/build" --target "$target" -j 2 >"$scratch/case.log" 2>&1; then
    fail "$name: $target built with $lines"
  elif ! grep -q "$header: No such file" "$scratch/case.log"; then
    tail -20 "$scratch/case.log" >&2
    fail "$name: $target failed, but not on $header"
  else
    echo "refused by the compiler: $name"
  fi
  cp "$scratch/saved" "$tree/$file"
}

compilerCase "an include in angle brackets" src/screen/Cp437.cpp quill_screen driver/Program.h \
  '#include <driver/Program.h>'
compilerCase "an include in quotes" src/screen/Cp437.cpp quill_screen driver/Program.h \
  '#include "driver/Program.h"'
compilerCase "an include through a macro" src/screen/Cp437.cpp quill_screen driver/Program.h \
  $'#define QUILL_SNEAKED_IN "driver/Program.h"\n#include QUILL_SNEAKED_IN'
compilerCase "a layer inside another's folder reaching out" src/convert/engine/LineRule.cpp quill_engine \
  convert/ConversionRun.h '#include "convert/ConversionRun.h"'

# Then a change to the tree, and the words the script's finding must hold.
scriptCase() {
  local name=$1 expected=$2 change=$3
  rm -rf "$scratch/case"
  cp -a "$tree" "$scratch/case"
  (cd "$scratch/case" && eval "$change")
  if bash "$scratch/case/scripts/check-layers.sh" "$scratch/case" >/dev/null 2>"$scratch/case.err"; then
    fail "$name: the layer check passed"
  elif ! grep -qF -- "$expected" "$scratch/case.err"; then
    cat "$scratch/case.err" >&2
    fail "$name: the finding does not say \"$expected\""
  else
    echo "refused by the script: $name ($(head -n 1 "$scratch/case.err"))"
  fi
}

scriptCase "an include that climbs out of its folder" 'includes climb no folder' \
  "sed -i '1i #include \"../driver/Program.h\"' src/screen/Cp437.cpp"
scriptCase "a link from a layer's own folder" 'target_link_libraries(quill_screen ... quill_driver)' \
  "printf 'target_link_libraries(quill_screen PUBLIC quill_driver)\n' >src/screen/CMakeLists.txt"
scriptCase "a link over several lines in the top CMakeLists.txt" 'target_link_libraries(quill_toolkit ... quill_view)' \
  "printf 'target_link_libraries(quill_toolkit\n  PUBLIC\n  quill_view)\n' >>CMakeLists.txt"
scriptCase "a cycle in the layers' lines" "the layers' links go round" \
  "perl -pi -e 's/^quill_layer\\(screen(?: DEPENDS ([^)]*))?\\)/quill_layer(screen DEPENDS \$1 quill_driver)/' CMakeLists.txt"
scriptCase "a layer line over two lines naming no layer" 'driver depends on quill_nothing, no layer' \
  "sed -i 's/^quill_layer(driver DEPENDS \\(.*\\))/quill_layer(driver\n  DEPENDS \\1 quill_nothing)/' CMakeLists.txt"

# A layer line over two lines that is right passes as it did on one.
rm -rf "$scratch/case"
cp -a "$tree" "$scratch/case"
sed -i 's/^quill_layer(view DEPENDS \(.*\))/quill_layer(view\n  DEPENDS \1)/' "$scratch/case/CMakeLists.txt"
grep -q '^  DEPENDS quill_engine' "$scratch/case/CMakeLists.txt" || fail "the view line was not split for the case"
bash "$scratch/case/scripts/check-layers.sh" "$scratch/case" >/dev/null 2>"$scratch/case.err" ||
  { cat "$scratch/case.err" >&2; fail "a right layer line over two lines is refused"; }

[ "$failures" = 0 ] || exit 1
echo "every way round the graph is refused"
