#!/usr/bin/env bash
# Sets up and builds when needed, then starts Velmira with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" --target velmira >&2
exec "$root/build/app/velmira" "$@"
