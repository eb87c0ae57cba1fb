#!/usr/bin/env bash
# Sets up and builds everything, then runs every test (and the sanitizer build of the encoders).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
scripts/setup.sh
status=0
(cd "${VELMIRA_BUILD_DIR:-build}" && ctest --output-on-failure -j"${VELMIRA_JOBS:-$(nproc)}") || status=$?
if [ -x scripts/sanitize.sh ]; then
  scripts/sanitize.sh || status=$?
fi
exit $status
