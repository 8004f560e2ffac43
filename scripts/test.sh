#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
bash scripts/setup.sh
jobs="$(nproc 2>/dev/null || echo 2)"
# The real SDL2 window is tested through SDL's offscreen video driver.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
ctest --test-dir build --output-on-failure -j "$jobs"
