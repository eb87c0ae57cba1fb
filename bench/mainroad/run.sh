#!/usr/bin/env bash
# Builds the main-road benchmark and the program, then prints the figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELMIRA_BUILD_DIR:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
cd "$root"
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target mainroad_bench velmira -j4 >/dev/null
VELMIRA_SOURCE_DIR="$root" VELMIRA_BUILD_DIR="$build" "$build/bench/mainroad/mainroad_bench" "$@"
