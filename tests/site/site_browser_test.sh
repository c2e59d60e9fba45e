#!/usr/bin/env bash
# The site in a real browser: headless Chromium, driven by puppeteer-core
# (tests/site/browser), opens a site made of tests/data and checks its
# pages, its search and its width on a phone. puppeteer-core is installed
# into the build folder with the machine's npm (the versions of
# package-lock.json), where the screenshots are left too.
#
#   tests/site/site_browser_test.sh QUILL SOURCE_DIR [SHOTS_DIR]
#
# Exit 77 (skipped) where Chromium, node or npm is missing, or for a
# program run under an emulator; exit 1 on any failure.
set -u
quill=$1
source_dir=$2
case "$quill" in */emulated/*)
  echo "skipped: an emulated build (the native build's tests look at the site in the browser)"
  exit 77
  ;;
esac
for tool in chromium node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (Debian: apt-get install chromium fonts-pc, and nodejs npm where node is missing)"
    exit 77
  fi
done
build_dir=$(cd "$(dirname "$quill")" && pwd)
shots=${3:-$build_dir/site-browser}
modules=$build_dir/site-browser-node
mkdir -p "$modules" "$shots"
# npm ci again only where the lock file changed.
if ! cmp -s "$source_dir/tests/site/browser/package-lock.json" "$modules/package-lock.json" ||
  [ ! -d "$modules/node_modules/puppeteer-core" ]; then
  cp "$source_dir/tests/site/browser/package.json" "$source_dir/tests/site/browser/package-lock.json" "$modules/"
  (cd "$modules" && timeout 600 npm ci --no-audit --no-fund --loglevel=error) || {
    echo "FAIL: npm ci of puppeteer-core in $modules" >&2
    exit 1
  }
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/tests/site/browser/site_browser.mjs" "$modules/"
timeout 600 node "$modules/site_browser.mjs" "$quill" "$source_dir" "$shots" "$work" || exit 1
echo "screenshots in $shots"
