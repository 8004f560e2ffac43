#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo office when it does not
# exist yet, and starts Tessary on it in a real window. The first word may
# be the start mode (DOS, MAIN or ACAD, as AutoCAD starts Tessary; DOS when
# none is given); the rest goes to Tessary as it is: bash scripts/demo.sh ACAD
set -euo pipefail
mode=DOS
case "${1:-}" in
  DOS|MAIN|ACAD|dos|main|acad) mode="$(printf '%s' "$1" | tr '[:lower:]' '[:upper:]')"; shift ;;
esac
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
bash scripts/setup.sh

office="${TESSARY_DEMO_DIR:-$top/build/demo-office}"
if [ ! -e "$office/TESSARY.DDB" ] && [ -x build/bin/da-ruve ]; then
  build/bin/da-ruve demo "$office"
fi
mkdir -p "$office"
cd "$office"
export PM_STATION_ID="${PM_STATION_ID:-DEMO}"
export TESSARY_DRIVES="${TESSARY_DRIVES:-C=$office}"
exec "$top/build/bin/tessary" "$mode" "$@"
