#!/usr/bin/env bash
# Times da-ruve reindex on the generated 1,000,000-record drawing database of
# search_vs_tools.sh against LC_ALL=C sort of the same keys (project and
# drawing name, one row a line, in row order), and compares the rebuilt
# index's size with the one the import made. Best of three runs each; the
# check of the rebuilt database must pass.
#
#   bench/reindex_vs_sort.sh [BUILD_DIR] [WORK_DIR]
#
# WORK_DIR is search_vs_tools.sh's (made by it when missing); the reindex
# works on a copy of its database in WORK_DIR/reindex.
set -euo pipefail

build=${1:-build}
work=${2:-/tmp/tessary-search-bench}
da_ruve=$(realpath "$build/bin/da-ruve")
here=$(dirname "$(realpath "$0")")

[[ -f "$work/BIG.DDB" ]] || "$here/search_vs_tools.sh" "$build" "$work" > /dev/null
mkdir -p "$work/reindex"
cd "$work/reindex"
cp "$work/BIG.DDB" "$work/BIG.PDB" .
cp "$work/BIG.NDX" BIG.NDX
imported=$(stat -c %s BIG.NDX)
awk -F, 'NR > 1 { printf "%-8s%-8s\n", $2, $1 }' "$work/export.txt" > keys.txt

source "$here/timing.sh"

reindex=$(best_of_three "$da_ruve" reindex BIG)
sorting=$(best_of_three sh -c 'LC_ALL=C sort keys.txt > sorted.txt')
rebuilt=$(stat -c %s BIG.NDX)
"$da_ruve" check BIG --quiet

echo "rows:                      $(wc -l < keys.txt)"
echo "da-ruve reindex            ${reindex}s"
echo "LC_ALL=C sort of the keys  ${sorting}s"
echo "ratio reindex / sort       $(ratio "$reindex" "$sorting")"
echo "index made by the import   $imported bytes"
echo "index made by reindex      $rebuilt bytes ($(ratio "$rebuilt" "$imported") of the import's)"
