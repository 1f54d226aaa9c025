#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build (clang, AddressSanitizer
# and UndefinedBehaviorSanitizer, fuzz targets included) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build/test"
jobs=$(nproc)
# Line tables are all the sanitizers' reports need (functions, files and
# lines); full debug information would make every program several times
# larger and slower to link. Configure a build of your own for a debugger.
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDRAVON_SANITIZE=ON -DDRAVON_FUZZ=ON -DDRAVON_TESTS=ON -DDRAVON_PCH=ON >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
ctest --test-dir "$build" --output-on-failure -j "$jobs"
