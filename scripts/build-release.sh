#!/usr/bin/env bash
# Installs what is missing and builds the optimised build (command-line host,
# bundle and benchmarks) into build/release.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DDRAVON_TESTS=OFF -DDRAVON_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
