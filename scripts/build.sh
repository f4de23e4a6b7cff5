#!/usr/bin/env bash
# Builds everything in Release and installs the VST3 bundle into ~/.vst3.
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$root/scripts/deps.sh" build

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
      -DTOLVEN_BUILD_TESTS=OFF
cmake --build "$build" -j "$jobs"

bundle="$(find "$build" -maxdepth 6 -type d -path '*VST3/TOLVEN Chorus.vst3' | head -n 1)"
if [[ -n "$bundle" ]]; then
    mkdir -p "$HOME/.vst3"
    rm -rf "$HOME/.vst3/TOLVEN Chorus.vst3"
    cp -r "$bundle" "$HOME/.vst3/"
    echo "Installed: $HOME/.vst3/TOLVEN Chorus.vst3"
else
    echo "Built (no VST3 bundle in this version yet)."
fi
