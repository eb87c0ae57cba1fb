#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures (once, or
# when the extra CMake arguments change) and builds in build/.
# Usage: scripts/setup.sh [extra cmake --build arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

mapfile -t wanted < <(grep -v '^\s*#' scripts/packages.txt | grep -v '^\s*$')
# One dpkg-query for all of them: the packages it reports as installed.
mapfile -t installed < <(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF-1) == "ok" { sub(/:.*/, "", $1); print $1 }')
missing=()
for p in "${wanted[@]}"; do
  found=0
  for i in "${installed[@]}"; do [ "$i" = "$p" ] && found=1 && break; done
  [ $found -eq 1 ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir=${VELMIRA_BUILD_DIR:-build}
# Configuring again is needed only for a new folder or other arguments: the
# build itself re-runs CMake when a CMakeLists.txt changed.
args_file="$build_dir/.cmake-args"
if [ ! -f "$build_dir/CMakeCache.txt" ] || [ "$(cat "$args_file" 2>/dev/null)" != "${VELMIRA_CMAKE_ARGS:-}" ]; then
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${VELMIRA_CMAKE_ARGS:-} >/dev/null
  printf '%s' "${VELMIRA_CMAKE_ARGS:-}" >"$args_file"
fi
cmake --build "$build_dir" -j"${VELMIRA_JOBS:-$(nproc)}" "$@"
