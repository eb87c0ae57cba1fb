#!/usr/bin/env bash
# Builds the encoding tests with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-sanitize/ and runs them: the decoders take text from phones, so
# every read must stay inside its input. ./test.sh runs this before the suite.
# Beside a build folder of one's own (VELMIRA_BUILD_DIR) it builds in that
# folder's name with "-sanitize" appended, so parallel builds stay apart.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build="${VELMIRA_BUILD_DIR:-build}-sanitize"
[[ "$build" = /* ]] || build="$root/$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMIRA_SANITIZE=ON >/dev/null
cmake --build "$build" -j"${VELMIRA_JOBS:-$(nproc)}" --target encoding_tests
export VELMIRA_SOURCE_DIR="$root" VELMIRA_BUILD_DIR="$build" QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The gammu cross-check runs in the ordinary suite; here the decoders face bad input.
"$build/tests/encoding/encoding_tests" --gtest_brief=1 --gtest_filter=-GammuCrossCheck.*
