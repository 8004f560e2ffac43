#!/bin/sh
# Builds one libFuzzer target with clang and runs it.
#   scripts/fuzz.sh TARGET [SECONDS] [CORPUS_DIR...]
# TARGET is the name of fuzz/TARGET.cpp (e.g. dwg_fuzz). The build goes to
# build-fuzz-TARGET; the first corpus directory (default fuzz-corpus/NAME,
# NAME being TARGET without "_fuzz") receives new inputs, crashers go to
# fuzz-crashers/TARGET/.
set -eu
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS] [CORPUS_DIR...]}
seconds=${2:-600}
[ $# -ge 2 ] && shift 2 || shift $#
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz-$target"
name=${target%_fuzz}
corpus="$root/fuzz-corpus/$name"
crashers="$root/fuzz-crashers/$target"
mkdir -p "$corpus" "$crashers"
CC=clang CXX=clang++ \
CFLAGS="-fsanitize=fuzzer-no-link,address,undefined -g -O1" \
CXXFLAGS="-fsanitize=fuzzer-no-link,address,undefined -g -O1" \
  cmake -S "$root" -B "$build" -DTESSARY_BUILD_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j8 --target "$target"
exec "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$crashers/" "$corpus" "$@"
