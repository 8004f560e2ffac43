#!/usr/bin/env bash
# Times da-ruve publish of the demo office (the register and its 36 drawing
# pages in one PDF) against dwg-info --plot of the same 36 drawings, one
# process each, as a script plotting an office's drawings would run it.
# Best of three runs each; prints the sizes of the PDF and the plot files.
#
#   bench/publish_vs_plot.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail

build=${1:-build}
work=${2:-/tmp/tessary-publish-bench}
da_ruve=$(realpath "$build/bin/da-ruve")
dwg_info=$(realpath "$build/bin/dwg-info")
here=$(dirname "$(realpath "$0")")

rm -rf "$work"
mkdir -p "$work"
cd "$work"
"$da_ruve" demo . > /dev/null
find PLANS -name '*.DWG' | sort > drawings.txt
mkdir -p plots

source "$here/timing.sh"

export TESSARY_DRIVES="C=$work"
publish=$(best_of_three "$da_ruve" publish TESSARY SET.pdf)
plot=$(best_of_three sh -c 'while read -r f; do "$0" "$f" --plot "plots/$(basename "$f" .DWG).PLT" || exit 1; done < drawings.txt' "$dwg_info")

echo "drawings:                          $(wc -l < drawings.txt)"
echo "da-ruve publish (register + pages) ${publish}s"
echo "dwg-info --plot of each drawing    ${plot}s"
echo "ratio publish / plots              $(ratio "$publish" "$plot")"
echo "PDF set                            $(stat -c %s SET.pdf) bytes"
echo "plot files                         $(cat plots/*.PLT | wc -c) bytes"
