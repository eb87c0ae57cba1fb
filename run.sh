#!/usr/bin/env bash
# Sets up and builds when needed, then starts Velmira with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" --target velmira >&2
build_dir=${VELMIRA_BUILD_DIR:-build}
case "$build_dir" in /*) ;; *) build_dir="$root/$build_dir" ;; esac
exec "$build_dir/app/velmira" "$@"
