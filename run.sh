#!/usr/bin/env bash
# Builds Velmira (the program and all that `cmake --install build` installs
# with it) when a source changed, then starts it with the given arguments. The build is quiet: its output goes to build.log in the build
# folder and is shown only when it fails. When nothing changed since the last
# good build, no build tool runs at all.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build_dir=${VELMIRA_BUILD_DIR:-build}
case "$build_dir" in /*) ;; *) build_dir="$root/$build_dir" ;; esac
program="$build_dir/app/velmira"
stamp="$build_dir/.run-stamp"
log="$build_dir/build.log"

# What the program is built from; the stamp also holds the extra CMake
# arguments, so changing them rebuilds.
sources=()
for item in CMakeLists.txt cmake scripts/packages.txt data platform common storage encoding engine ui addin app tools; do
  [ -e "$root/$item" ] && sources+=("$root/$item")
done
up_to_date() {
  [ -x "$program" ] && [ -f "$stamp" ] &&
    [ "$(cat "$stamp")" = "${VELMIRA_CMAKE_ARGS:-}" ] &&
    [ -z "$(find "${sources[@]}" -newer "$stamp" -print -quit)" ]
}

if ! up_to_date; then
  mkdir -p "$build_dir"
  [ -x "$program" ] || echo "run.sh: building Velmira (output in $log) ..." >&2
  # Stamped with the time the build started: a file changed during the build
  # counts as changed next time.
  printf '%s' "${VELMIRA_CMAKE_ARGS:-}" >"$stamp.new"
  if ! "$root/scripts/setup.sh" --target installables >"$log" 2>&1; then
    rm -f "$stamp.new"
    cat "$log" >&2
    echo "run.sh: the build failed; its output is above and in $log" >&2
    exit 1
  fi
  mv "$stamp.new" "$stamp"
fi
exec "$program" "$@"
