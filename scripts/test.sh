#!/usr/bin/env bash
# Builds and runs every test through CTest: the Release build with all unit,
# integration and hosting tests, the ThreadSanitizer stress tests, and the
# bounded fuzz runs (clang/libFuzzer).
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$root/scripts/deps.sh" test

common=(-G Ninja -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# The sanitizer configurations run only the tests of one label: build just those programs
# (each test is named after its program) and what they link.
build_labelled() {
    local dir=$1 label=$2
    local targets
    targets=$(ctest --test-dir "$dir" -N -L "$label" | sed -n 's/^ *Test *#[0-9]*: *//p')
    if [ -z "$targets" ]; then
        echo "No tests labelled $label in $dir" >&2
        return 1
    fi
    # shellcheck disable=SC2086
    cmake --build "$dir" -j "$jobs" --target $targets
}

echo "== Release build and tests"
cmake -S "$root" -B "$root/build/test" "${common[@]}" -DCMAKE_BUILD_TYPE=Release -DTOLVEN_BUILD_TESTS=ON
cmake --build "$root/build/test" -j "$jobs"
ctest --test-dir "$root/build/test" --output-on-failure -j "$jobs" -LE fuzz

echo "== ThreadSanitizer stress tests"
cmake -S "$root" -B "$root/build/tsan" "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTOLVEN_SANITIZER=thread -DTOLVEN_BUILD_TESTS=ON
build_labelled "$root/build/tsan" stress
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir "$root/build/tsan" --output-on-failure -L stress

echo "== AddressSanitizer tests"
cmake -S "$root" -B "$root/build/asan" "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTOLVEN_SANITIZER=address -DTOLVEN_BUILD_TESTS=ON
build_labelled "$root/build/asan" asan
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    ctest --test-dir "$root/build/asan" --output-on-failure -L asan

echo "== Fuzzing (clang, libFuzzer, address and undefined sanitizers)"
cmake -S "$root" -B "$root/build/fuzz" "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DTOLVEN_SANITIZER=fuzz -DTOLVEN_BUILD_TESTS=ON
build_labelled "$root/build/fuzz" fuzz
ctest --test-dir "$root/build/fuzz" --output-on-failure -L fuzz -j "$jobs"
