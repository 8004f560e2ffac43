#!/usr/bin/env bash
# Times da-ruve hours on a generated time log of 1,000,000 check-ins against
# cat of the same .TIM, the bytes the report must read. The log covers ten
# years of 2,000 drawings in 50 projects, with the drawing table the check
# compares against. Best of three runs each; prints each time and the ratios.
#
#   bench/hours_vs_cat.sh [BUILD_DIR] [WORK_DIR] [ROWS]
#
# BUILD_DIR defaults to build, WORK_DIR to a directory under /tmp that is
# kept, so that a second run reuses the files.
set -euo pipefail

build=${1:-build}
work=${2:-/tmp/tessary-hours-bench}
rows=${3:-1000000}
da_ruve=$(realpath "$build/bin/da-ruve")
here=$(dirname "$(realpath "$0")")
mkdir -p "$work"
cd "$work"

if [[ ! -f BIG.TIM || ! -f rows.txt || $(cat rows.txt) != "$rows" ]]; then
  echo "generating $rows check-ins ..." >&2
  rm -f BIG.DDB BIG.NDX BIG.PDB BIG.TIM
  "$da_ruve" create BIG > /dev/null
  awk 'BEGIN { print "PROJECT,DWGNAME,HOURS"; for (i = 0; i < 2000; i++) printf "P%04d,D%06d,%d\n", i % 50, i, 100 + i % 7 }' \
    > drawings.csv
  "$da_ruve" import BIG drawings.csv > /dev/null
  # The time log as the check-in writes it: a dBASE III table of six
  # character fields, the times as "%s %s %02d %02d:%02d:%02d %4d\n".
  python3 - "$rows" <<'PY'
import datetime, random, struct, sys
rows = int(sys.argv[1])
fields = [(b"PROJECT", 8), (b"DRAWING", 8), (b"START", 28), (b"END", 28), (b"DIFF", 12), (b"NOTES", 100)]
record_length = 1 + sum(width for _, width in fields)
header = struct.pack("<BBBBIHH20x", 3, 126, 12, 26, rows, 32 + 32 * len(fields) + 1, record_length)
for name, width in fields:
    header += struct.pack("<11sc4xBB14x", name, b"C", width, 0)
header += b"\r"
names = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
months = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
def text(t):
    return "%s %s %02d %02d:%02d:%02d %4d\n" % (names[t.weekday()], months[t.month - 1], t.day, t.hour, t.minute,
                                               t.second, t.year)
random.seed(7)
start = datetime.datetime(2016, 1, 4, 8, 0, 0)
step = datetime.timedelta(seconds=10 * 365 * 86400 // rows)
with open("BIG.TIM", "wb") as out:
    out.write(header)
    chunk = []
    for row in range(rows):
        drawing = random.randrange(2000)
        length = random.randrange(600, 4 * 3600)
        begin = start + step * row
        end = begin + datetime.timedelta(seconds=length)
        values = ("P%04d" % (drawing % 50), "D%06d" % drawing, text(begin), text(end),
                  "%6d:%2d:%2d" % (length // 3600, length % 3600 // 60, length % 60), "Revised after review.")
        chunk.append(b" " + b"".join(v.encode().ljust(w)[:w] for v, (_, w) in zip(values, fields)))
        if len(chunk) == 10000:
            out.write(b"".join(chunk))
            chunk = []
    out.write(b"".join(chunk) + b"\x1a")
PY
  echo "$rows" > rows.txt
fi

source "$here/timing.sh"

cat_time=$(best_of_three cat BIG.TIM)
by_project=$(best_of_three "$da_ruve" hours BIG)
by_drawing=$(best_of_three "$da_ruve" hours BIG --by drawing)
by_week=$(best_of_three "$da_ruve" hours BIG --by week --csv)

echo "check-ins:                        $rows (.TIM $(du -h BIG.TIM | cut -f1))"
echo "cat BIG.TIM                       ${cat_time}s"
echo "da-ruve hours (by project)        ${by_project}s  ratio to cat $(ratio "$by_project" "$cat_time")"
echo "da-ruve hours --by drawing        ${by_drawing}s  ratio to cat $(ratio "$by_drawing" "$cat_time")"
echo "da-ruve hours --by week --csv     ${by_week}s  ratio to cat $(ratio "$by_week" "$cat_time")"
