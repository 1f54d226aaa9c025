#!/usr/bin/env bash
# Installs what is missing and builds the optimised build (command-line host,
# bundle and benchmarks) into build/release.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build="$root/build/release"
# The same compiler as the test build, so what CI has compiled is what runs.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDRAVON_TESTS=OFF -DDRAVON_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
