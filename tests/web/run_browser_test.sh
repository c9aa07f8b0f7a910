#!/usr/bin/env bash
# ctest's wrapper of the browser tests: `./run web test DIR` builds the web build into DIR
# (emscripten) and plays every test of web/e2e in headless chromium through playwright-core.
# Installs chromium and playwright-core when they are missing; exits 77 (skipped) when node or
# chromium cannot be had.
#   tests/web/run_browser_test.sh DIR
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:?usage: run_browser_test.sh WEB_BUILD_DIR}

if ! "$root/tools/run-web" setup || ! command -v node >/dev/null || ! command -v chromium >/dev/null; then
  echo "skipped: the browser test needs node and chromium (./run web setup installs them)"
  exit 77
fi
exec "$root/tools/run-web" test "$dir"
