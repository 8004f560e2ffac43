#!/bin/sh
# Builds one libFuzzer target with clang and runs it.
#   scripts/fuzz.sh TARGET [SECONDS] [CORPUS_DIR...]
# TARGET is the name of fuzz/TARGET.cpp (e.g. dwg_fuzz). Every target builds
# in build-fuzz (so several can run at once once one has built); the first corpus directory (default fuzz-corpus/NAME,
# NAME being TARGET without "_fuzz") receives new inputs, and the kept inputs
# fuzz/seeds/NAME and fuzz/regressions/NAME are read as well. Undefined
# behaviour is fatal, as a crash is: the input that shows it goes to
# fuzz-crashers/TARGET/. Copy it into fuzz/regressions/NAME/ once mended, so
# that ctest replays it (fuzz_replay.NAME).
set -eu
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS] [CORPUS_DIR...]}
seconds=${2:-600}
[ $# -ge 2 ] && shift 2 || shift $#
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
name=${target%_fuzz}
corpus="$root/fuzz-corpus/$name"
crashers="$root/fuzz-crashers/$target"
mkdir -p "$corpus" "$crashers"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g -O1"
CC=clang CXX=clang++ CFLAGS="$flags" CXXFLAGS="$flags" \
  cmake -S "$root" -B "$build" -DTESSARY_BUILD_FUZZ=ON -DTESSARY_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${JOBS:-6}" --target "$target"
if [ "$target" = shx_font_fuzz ]; then
  # Seeds: the compiled shape files the font tests build.
  cmake --build "$build" -j "${JOBS:-6}" --target drawing_tests
  TESSARY_FUZZ_SEEDS="$corpus" "$build/tests/drawing_tests" --gtest_filter='FontShx*' >/dev/null
fi
set -- "$corpus" "$@"
# The Hershey target also reads the fonts Debian ships (hershey-fonts-data).
for kept in "$root/fuzz/seeds/$name" "$root/fuzz/regressions/$name" \
    $([ "$name" = hershey_font ] && echo /usr/share/hershey-fonts); do
  [ -d "$kept" ] && set -- "$@" "$kept"
done
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$crashers/" "$@"
