#!/usr/bin/env bash
# Makes the README's pictures from headless shots of the real program on the
# demo office: the Record window, and a drawing window over it. Run after a
# build (build/bin/tessary and build/bin/da-ruve); writes docs/images/.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$top/build/bin"
out="$top/docs/images"
office="$(mktemp -d)"
trap 'rm -rf "$office"' EXIT

"$bin/da-ruve" demo "$office" > /dev/null
mkdir -p "$out"
cat > "$office/shots.scr" <<SCRIPT
wait 600
shot $out/record-window.png
key Alt+W
key R
key Alt+V
key A
key Alt+F
key E
shot $out/drawing-window.png
key Escape
key Escape
move 630 470
key Alt+E
key Q
SCRIPT
cd "$office"
PM_STATION_ID=DEMO TESSARY_DRIVES="C=$office" "$bin/tessary" DOS -script=shots.scr > /dev/null
echo "wrote $out/record-window.png and $out/drawing-window.png"
