#!/usr/bin/env bash
# ctest's wrapper of the browser test: builds the web build into DIR (emscripten) and plays it in
# headless chromium through playwright-core (web/e2e/phone.test.mjs, sound.test.mjs,
# settings.test.mjs, save.test.mjs, app.test.mjs and screens.test.mjs). Installs chromium and
# playwright-core when they are missing; exits 77 (skipped) when node or chromium cannot be had.
#   tests/web/run_browser_test.sh DIR
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:?usage: run_browser_test.sh WEB_BUILD_DIR}

if ! "$root/tools/run-web" setup || ! command -v node >/dev/null || ! command -v chromium >/dev/null; then
  echo "skipped: the browser test needs node and chromium (./run web setup installs them)"
  exit 77
fi
"$root/tools/run-web" build --test-hooks "$dir" || exit 1
cd "$root/web" && node e2e/phone.test.mjs "$dir/site" && node e2e/sound.test.mjs "$dir/site" &&
  node e2e/settings.test.mjs "$dir/site" && node e2e/save.test.mjs "$dir/site" && node e2e/app.test.mjs "$dir/site" &&
  exec node e2e/screens.test.mjs "$dir/site"
