#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo office when it does not
# exist yet, and starts Tessary on it in a real window.
set -euo pipefail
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
exec "$top/build/bin/tessary" DOS "$@"
