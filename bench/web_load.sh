#!/usr/bin/env bash
# Load on tessary-web, loopback only, bounded: 50 connections (wrk) for
# DURATION seconds on a 100,000-record office, each connection searching,
# opening record pages and loading thumbnails by turns (1 search, 6 record
# pages and 3 thumbnails in 10 requests); then the same thumbnail files as
# PNG files served by `python3 -m http.server`, the static-file peer, for
# 10 s, against tessary-web's thumbnails alone, and record pages alone. Prints p50, p99 and requests per second of the whole run and p50
# and p99 of each kind (from the server's log, which times each answer),
# the ratio to the peer, the failed requests and the server's memory every
# 5 seconds.
#
#   bench/web_load.sh [BUILD_DIR] [WORK_DIR] [DURATION_S]
set -euo pipefail

build=$(realpath "${1:-build}")
work=${2:-/tmp/tessary-web-bench}
duration=${3:-30}
records=100000
connections=50

for tool in wrk curl python3 awk; do
  command -v "$tool" > /dev/null || { echo "web_load: $tool is not installed" >&2; exit 2; }
done
rm -rf "$work"
mkdir -p "$work/office" "$work/static"
cd "$work"

"$build/bin/da-ruve" demo office > /dev/null
# 100,000 more drawings in 200 projects, their files named after demo drawings'
# directories; the searches run over all of them.
awk -v n="$records" 'BEGIN {
  srand(11)
  split("PUMP HOUSING VALVE ELEVATION SECTION DETAIL PLAN FOUNDATION STEEL BEAM COLUMN CONCRETE " \
        "CONVEYOR DRIVE GEARBOX MOTOR BEARING SHAFT PIPE FLANGE SUPPORT PLATFORM STAIR TANK ROOF", words, " ")
  print "DWGNAME,PROJECT,LOOKUP,DESCRIPT,GEN4,GEN6,DWGPATH"
  for (i = 0; i < n; i++) {
    text = ""
    for (w = 0; w < 6; w++) text = text words[int(rand() * 25) + 1] " "
    printf "L%07d,P%03d,%s,%s,Issued,A,C:\\PLANS\\\n", i, i % 200, substr(text, 1, 30), text
  }
}' > drawings.csv
"$build/bin/da-ruve" import office/TESSARY drawings.csv > /dev/null

TESSARY_DRIVES="C=$work/office" "$build/bin/tessary-web" office/TESSARY --listen 127.0.0.1:0 > server.log 2>&1 &
server=$!
python_server=""
trap 'kill $server 2>/dev/null || true; [ -n "$python_server" ] && kill $python_server 2>/dev/null || true' EXIT
for _ in $(seq 50); do grep -q "serving" server.log 2>/dev/null && break; sleep 0.1; done
port=$(grep -o '127.0.0.1:[0-9]*' server.log | head -1 | cut -d: -f2)
base="http://127.0.0.1:$port"
rss() { awk '/VmRSS/ { print $2 }' "/proc/$server/status"; }

# The demo drawings have wallet images: their records' thumbnails, also
# saved as PNG files for the static peer.
thumbnails=()
for record in $(seq 1 36); do
  curl -sf -o "static/$record.png" "$base/record/$record/thumbnail.png"
  thumbnails+=("/record/$record/thumbnail.png")
done

# One wrk run over a list of paths, taken in turn by every connection.
cat > paths.lua <<'LUA'
local paths = {}
local counter = 0
function init(args)
  for line in io.lines(args[1]) do paths[#paths + 1] = line end
  counter = math.random(#paths)
end
function request()
  counter = counter % #paths + 1
  return wrk.format("GET", paths[counter])
end
LUA
run() {  # name base path-file
  wrk -t 4 -c "$connections" -d "${duration}s" --timeout 10s --latency -s paths.lua "$2" -- "$3" > "wrk-$1.txt"
  awk -v name="$1" '
    /^ +50%/ { p50 = $2 } /^ +99%/ { p99 = $2 } /Requests\/sec/ { rate = $2 }
    /Non-2xx/ { bad += $NF } /Socket errors/ { bad += 1 }
    END { printf "%-22s p50 %8s  p99 %8s  %9s requests/s  failed %d\n", name, p50, p99, rate, bad }' "wrk-$1.txt"
}

awk -v n="$records" 'BEGIN { srand(5); split("PUMP VALVE STEEL ROOF TANK", w, " ")
  for (i = 0; i < 2000; i++) {
    k = i % 10
    if (k == 0 && i % 20 == 0) printf "/search?kind=hard&field=0&q=L%03d\n", (i / 20) % 1000
    else if (k == 0) printf "/api/search?kind=soft&field=4&q=%s+%s\n", w[i % 5 + 1], w[(i / 10 + 2) % 5 + 1]
    else if (k <= 6) printf "/record/%d\n", 37 + int(rand() * n)
    else printf "/record/%d/thumbnail.png\n", 1 + int(rand() * 36)
  } }' > mixed-paths.txt
for record in $(seq 1 36); do echo "/$record.png"; done > static-paths.txt
printf '%s\n' "${thumbnails[@]}" > thumbnail-paths.txt

echo "$records + 36 drawings, $connections connections, loopback"
: > memory.txt
(while kill -0 $server 2>/dev/null; do rss >> memory.txt; sleep 5; done) &
sampler=$!
lines_before=$(wc -l < server.log)
run "mixed, ${duration} s" "$base" mixed-paths.txt
kill $sampler 2>/dev/null || true
tail -n +"$((lines_before + 1))" server.log > mixed.log
for kind in search record thumbnail; do
  case $kind in
    search) pattern=' /(api/)?search' ;;
    record) pattern=' /record/[0-9]+ ' ;;
    thumbnail) pattern='thumbnail.png' ;;
  esac
  grep -E "$pattern" mixed.log | awk '{ print $(NF - 1) }' | sort -n | awk -v kind="$kind" '
    { t[NR] = $1 } END { if (NR) printf "  %-10s %7d answers  p50 %7.1f ms  p99 %7.1f ms (in the server)\n", kind, NR, t[int(NR * 0.5) + 1], t[int(NR * 0.99) + 1] }'
done

(cd static && exec python3 -m http.server --bind 127.0.0.1 0 > ../static.log 2>&1) &
python_server=$!
for _ in $(seq 50); do grep -q "Serving" static.log 2>/dev/null && break; sleep 0.1; done
static_port=$(grep -o 'port [0-9]*' static.log | head -1 | cut -d' ' -f2)
duration=10
awk -v n="$records" 'BEGIN { srand(3); for (i = 0; i < 1000; i++) printf "/record/%d\n", 37 + int(rand() * n) }' > record-paths.txt
run "record pages alone" "$base" record-paths.txt
run "static thumbnails, http.server" "http://127.0.0.1:$static_port" static-paths.txt
lines_before=$(wc -l < server.log)
run "thumbnails, tessary-web" "$base" thumbnail-paths.txt

web_rate=$(awk '/Requests\/sec/ { print $2 }' "wrk-thumbnails, tessary-web.txt")
static_rate=$(awk '/Requests\/sec/ { print $2 }' "wrk-static thumbnails, http.server.txt")
awk -v a="$web_rate" -v b="$static_rate" 'BEGIN { printf "thumbnails: tessary-web %.2f x the requests/s of python3 -m http.server on the same files\n", a / b }'
echo "server memory every 5 s of the mixed run (kB): $(tr '\n' ' ' < memory.txt)"
