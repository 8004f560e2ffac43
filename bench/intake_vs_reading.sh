#!/usr/bin/env bash
# Times da-ruve intake --thumbnails of COUNT generated drawings (5 to 50 KB,
# each with a title block, 100 to a folder) against dwg-info reading each of
# the same files once and against da-ruve import of the same rows. The
# intake runs into a new database each time, its thumbnails removed before;
# best of three runs each. The database the intake made must pass the check.
#
#   bench/intake_vs_reading.sh [BUILD_DIR] [WORK_DIR] [COUNT]
set -euo pipefail

build=${1:-build}
work=${2:-/tmp/tessary-intake-bench}
count=${3:-10000}
da_ruve=$(realpath "$build/bin/da-ruve")
dwg_info=$(realpath "$build/bin/dwg-info")
archive=$(realpath "$build/bench/intake_archive")
here=$(dirname "$(realpath "$0")")
source "$here/timing.sh"

mkdir -p "$work"
cd "$work"
if [[ ! -f ARCHIVE/.count || $(cat ARCHIVE/.count) != "$count" ]]; then
  rm -rf ARCHIVE
  "$archive" ARCHIVE "$count"
  echo "$count" > ARCHIVE/.count
fi
export TESSARY_DRIVES="C=$work"
printf 'DESCRIPT = TITLE\nGEN2 = DRAWN\nGEN6 = NUMBER\n' > MAP.TXT
find ARCHIVE -name '*.DWG' | sort > files.txt

# Best of three intakes into a new database, without thumbnails there.
time_intake() {
  local best="" start end
  for _ in 1 2 3; do
    find ARCHIVE -name '*.FV0' -delete
    rm -f OFFICE.DDB OFFICE.NDX OFFICE.PDB
    "$da_ruve" create OFFICE > /dev/null
    start=$(date +%s.%N)
    "$da_ruve" intake OFFICE ARCHIVE --map MAP.TXT "$@" > intake.txt 2>&1
    end=$(date +%s.%N)
    best=$(awk -v s="$start" -v e="$end" -v b="$best" 'BEGIN { t = e - s; if (b == "" || t < b) b = t; print b }')
  done
  printf '%.3f' "$best"
}
records=$(time_intake)
intake=$(time_intake --thumbnails)
"$da_ruve" check OFFICE --quiet

reading=$(best_of_three sh -c "xargs -d '\n' -n 1 '$dwg_info' < files.txt > /dev/null")

"$da_ruve" export OFFICE --output rows.csv
"$da_ruve" export OFFICE --projects --output projects.csv
import=$(best_of_three sh -c "rm -f ROWS.DDB ROWS.NDX ROWS.PDB && '$da_ruve' create ROWS && '$da_ruve' import ROWS rows.csv --projects projects.csv")

echo "drawings:                          $count ($(du -sk --apparent-size ARCHIVE | cut -f1) KB of DWG files)"
echo "da-ruve intake --thumbnails        ${intake}s ($(awk -v n="$count" -v t="$intake" 'BEGIN { printf "%.0f", n / t }') drawings a second)"
echo "da-ruve intake, no thumbnails     ${records}s"
echo "dwg-info, each file once           ${reading}s"
echo "da-ruve import of the same rows    ${import}s"
echo "ratio intake / reading             $(ratio "$intake" "$reading")"
echo "ratio intake / import              $(ratio "$intake" "$import")"
