#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo office when it does not
# exist yet, and serves it with tessary-web on http://127.0.0.1:8080/ (or the
# address given: scripts/web.sh --listen 127.0.0.1:9000).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
bash scripts/setup.sh

office="${TESSARY_DEMO_DIR:-$top/build/demo-office}"
if [ ! -e "$office/TESSARY.DDB" ]; then
  build/bin/da-ruve demo "$office"
fi
export TESSARY_DRIVES="${TESSARY_DRIVES:-C=$office}"
exec "$top/build/bin/tessary-web" "$office/TESSARY" --config "$office/DEMO.CFG" "$@"
