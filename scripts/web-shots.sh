#!/usr/bin/env bash
# Makes the README's pictures of the web catalogue from the real browser:
# tessary-web serves a fresh demo office on a loopback port and headless
# Chromium shows the record page and the drawing view. Run after a build;
# writes docs/images/web-record.png and docs/images/web-drawing.png.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export TESSARY_BINARY_DIR="$top/build"
exec /usr/bin/python3 - "$top/docs/images" "$top/tests/web" <<'PYTHON'
import os
import sys

out, helpers = sys.argv[1], sys.argv[2]
sys.path.insert(0, helpers)
import headless_browser
import web_office

why = headless_browser.missing()
if why:
    sys.exit("web-shots: " + why)
os.makedirs(out, exist_ok=True)
with web_office.office_and_server() as (directory, name, server):
    browser = headless_browser.start(1200, 820)
    try:
        browser.get(server.base + "/record/2")
        browser.save_screenshot(os.path.join(out, "web-record.png"))
        browser.get(server.base + "/record/1/drawing")
        browser.execute_script("document.querySelector('#layers input[data-layer=\"DIMS\"]').click()")
        browser.save_screenshot(os.path.join(out, "web-drawing.png"))
    finally:
        browser.quit()
print("web-shots: wrote web-record.png and web-drawing.png in " + out)
PYTHON
