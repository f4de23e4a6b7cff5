#!/usr/bin/env bash
# Saves a PNG of the editor as a host shows it: builds the test configuration if needed, then
# loads the built bundle in the test host on an X server of its own (Xvfb), opens the editor
# in a real window and writes the screen's pixels under it. Fresh user folders each time, so
# the picture shows the factory state.
# Usage: scripts/screenshot.sh [picture.png]   (default: docs/editor.png)
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$root/scripts/deps.sh" test

target="$(realpath -m "${1:-$root/docs/editor.png}")"
build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEN_BUILD_TESTS=ON \
      -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null
cmake --build "$build" -j "$jobs" --target tolven_editor_screenshot

home="$build/screenshot-home"
rm -rf "$home"
mkdir -p "$home/.config" "$(dirname "$target")"
HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/tests/window/tolven_editor_screenshot" "$target"
