#!/usr/bin/env bash
# Times da-ruve search on a generated 1,000,000-record drawing database
# against the tools a user would pick: fzf --filter on the searched field's
# text, one record a line, for the soft search, and rg -c -F over the raw
# .DDB for the hard search. Prints each time (best of three runs) and the
# ratios.
#
#   bench/search_vs_tools.sh [BUILD_DIR] [WORK_DIR] [RECORDS]
#
# BUILD_DIR defaults to build, WORK_DIR to a directory under /tmp that is
# kept, so that a second run reuses the database.
set -euo pipefail

build=${1:-build}
work=${2:-/tmp/tessary-search-bench}
records=${3:-1000000}
da_ruve=$(realpath "$build/bin/da-ruve")
here=$(dirname "$(realpath "$0")")
soft_words="PUMP HOUSING VALVE"
hard_text="AB"

for tool in fzf rg awk du; do
  command -v "$tool" > /dev/null || { echo "search_vs_tools: $tool is not installed" >&2; exit 2; }
done
mkdir -p "$work"
cd "$work"

if [[ ! -f BIG.DDB || ! -f records.txt || $(cat records.txt) != "$records" ]]; then
  echo "generating $records drawings ..." >&2
  # Drawing names of two letters and six digits in 200 projects; descriptions
  # of 30 to 100 characters of engineering words.
  awk -v n="$records" 'BEGIN {
    srand(7)
    split("PUMP HOUSING VALVE ELEVATION SECTION DETAIL PLAN FOUNDATION STEEL BEAM COLUMN CONCRETE " \
          "REINFORCEMENT CONVEYOR BELT DRIVE GEARBOX MOTOR BEARING SHAFT COUPLING PIPE FLANGE ELBOW TEE " \
          "REDUCER SUPPORT BRACKET PLATFORM STAIR HANDRAIL LADDER GRATING TANK VESSEL NOZZLE MANHOLE " \
          "ROOF TRUSS PURLIN CLADDING WALL SLAB FOOTING PILE CAP ANCHOR BOLT BASEPLATE WELD SPILLWAY " \
          "GATE CULVERT BRIDGE DECK GIRDER ABUTMENT PIER EXPANSION JOINT DRAINAGE MANIFOLD SCHEMATIC " \
          "LAYOUT GENERAL ARRANGEMENT NORTH SOUTH EAST WEST LEVEL UPPER LOWER LIFTING LUG HOPPER CHUTE " \
          "SCREEN CRUSHER FEEDER SILO CYCLONE DUCT DAMPER FAN COMPRESSOR HEAT EXCHANGER", words, " ")
    count = length(words); letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    print "DWGNAME,PROJECT,LOOKUP,DESCRIPT,DWGPATH"
    for (i = 0; i < n; i++) {
      name = substr(letters, int(rand() * 26) + 1, 1) substr(letters, int(rand() * 26) + 1, 1) \
             sprintf("%06d", int(rand() * 1000000))
      target = 30 + int(rand() * 71); text = ""
      while (1) {
        w = words[int(rand() * count) + 1]
        if (length(text) + length(w) + (text == "" ? 0 : 1) > target) break
        text = (text == "" ? w : text " " w)
      }
      while (length(text) < 30) text = text " PLAN"
      printf "%s,P%04d,%s,%s,C:\\PLANS\n", name, int(rand() * 200), substr(text, 1, 30), substr(text, 1, 100)
    }
  }' > drawings.csv
  rm -f BIG.DDB BIG.NDX BIG.PDB
  "$da_ruve" create BIG > /dev/null
  awk 'BEGIN { print "PROJECT,DRIVE,DESC1,DIR1"; for (i = 0; i < 200; i++) printf "P%04d,C,Project %d,P%04d\n", i, i, i }' > projects.csv
  "$da_ruve" import BIG drawings.csv --projects projects.csv > /dev/null
  "$da_ruve" export BIG --output export.txt > /dev/null
  echo "$records" > records.txt
fi
if [[ ! -f descriptions.txt || descriptions.txt -ot export.txt ]]; then
  # DESCRIPT is the seventh column; the generated texts hold no commas.
  awk -F, 'NR > 1 { print $7 }' export.txt > descriptions.txt
fi

source "$here/timing.sh"

soft_tessary=$(best_of_three "$da_ruve" search BIG --soft "$soft_words" --field 4)
soft_fzf=$(best_of_three sh -c "fzf --filter '$soft_words' < descriptions.txt")
hard_tessary=$(best_of_three "$da_ruve" search BIG --hard "$hard_text" --field 0)
hard_rg=$(best_of_three rg -c -F "$hard_text" BIG.DDB)

matched=$("$da_ruve" search BIG --hard "$hard_text" --field 0 2>&1 > /dev/null | tail -1)
echo "records:               $records (.DDB $(du -h BIG.DDB | cut -f1), descriptions $(du -h descriptions.txt | cut -f1))"
echo "hard search count:     da-ruve $matched"
echo "soft '$soft_words' on the description:"
echo "  da-ruve search --soft  ${soft_tessary}s"
echo "  fzf --filter           ${soft_fzf}s"
echo "  ratio da-ruve / fzf    $(ratio "$soft_tessary" "$soft_fzf")"
echo "hard '$hard_text' on the drawing name:"
echo "  da-ruve search --hard  ${hard_tessary}s"
echo "  rg -c -F over the .DDB ${hard_rg}s"
echo "  ratio da-ruve / rg     $(ratio "$hard_tessary" "$hard_rg")"
