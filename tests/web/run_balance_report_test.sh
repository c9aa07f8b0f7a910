#!/usr/bin/env bash
# ctest's wrapper of the balance report's browser test: writes a small report with TUMBLE, then
# opens it in headless chromium through playwright-core (web/balance/report.test.mjs). Exits
# 77 (skipped) when node, chromium or playwright-core are missing (./run web setup installs them).
#   tests/web/run_balance_report_test.sh TUMBLE
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tumble=${1:?usage: run_balance_report_test.sh TUMBLE}

if ! command -v node >/dev/null || ! command -v chromium >/dev/null ||
   [ ! -f "$root/web/node_modules/playwright-core/package.json" ]; then
  echo "skipped: the browser test needs node, chromium and playwright-core (./run web setup installs them)"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$tumble" balance --profiles active,casual --seeds 2 --days 0.5 --prestiges 1 --out "$dir/report" || exit 1
cd "$root/web" && node balance/report.test.mjs "$dir/report"
