#!/usr/bin/env bash
# The packages built twice from the same sources are the same bytes (the
# .deb, the .tar.gz, the Windows zip and its quill.exe).
source "$(dirname "$0")/../lib.sh"

JOBS=$jobs scripts/check-reproducible-packages.sh
