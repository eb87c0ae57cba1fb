#!/usr/bin/env bash
# Sets up and builds everything, runs the sanitizer build of the encoders,
# then every test (ctest's summary is the last thing printed).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
scripts/setup.sh
status=0
if [ -x scripts/sanitize.sh ]; then
  scripts/sanitize.sh || status=$?
fi
(cd "${VELMIRA_BUILD_DIR:-build}" && ctest --output-on-failure -j"${VELMIRA_JOBS:-$(nproc)}") || status=$?
exit $status
