#!/usr/bin/env bash
# The main job: installs what is missing, builds the release build, writes the
# sample image shipped in samples/ as an ElectricImage file through the
# plug-in (with eihost, the command-line host), reads that file back to PNG
# and says where both are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build-release.sh"

eihost="$root/build/release/tools/eihost/eihost"
out="$root/out"
mkdir -p "$out"
"$eihost" write "$root/samples/sample.png" "$out/sample.ei"
"$eihost" info "$out/sample.ei"
"$eihost" read "$out/sample.ei" "$out/sample-read-back.png"
echo
echo "ElectricImage file: $out/sample.ei"
echo "Read back as PNG:   $out/sample-read-back.png"
