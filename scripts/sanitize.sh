#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and fatal UndefinedBehaviorSanitizer
# into build-sanitize/ and runs every test there.
#   scripts/sanitize.sh [ctest arguments...]
# CC/CXX choose the compiler (clang by default; gcc works too). A float that
# does not fit the integer it is converted to is checked by name, since gcc
# leaves that check out of "undefined". Any sanitizer report fails the test
# that produced it.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$top/build-sanitize"
jobs="${JOBS:-6}"
flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer -g -O1"
CC="${CC:-clang}" CXX="${CXX:-clang++}" \
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARY_BUILD_BENCH=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined,float-cast-overflow" >/dev/null
cmake --build "$build" -j "$jobs"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
asan="detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Libraries' own process-lifetime caches are not leaks of ours.
export LSAN_OPTIONS="suppressions=$top/scripts/lsan-suppressions.txt:print_suppressions=0"
# The tests that open a real SDL window (offscreen) run without the leak
# check: the graphics drivers SDL loads keep memory to the end of the
# process, in code built without frame pointers, so no report can name it.
real_window='^(SdlWindow\.|StartTest\.SdlOffscreen)'
status=0
ASAN_OPTIONS="$asan" ctest --test-dir "$build" --output-on-failure -j "$jobs" -E "$real_window" "$@" || status=1
ASAN_OPTIONS="$asan:detect_leaks=0" ctest --test-dir "$build" --output-on-failure -j "$jobs" -R "$real_window" "$@" || status=1
exit "$status"
