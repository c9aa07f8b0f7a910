#!/usr/bin/env bash
# ctest's wrapper of the balance report's browser test: writes a small report with TUMBLE, then
# opens it in headless chromium through playwright-core (web/balance/report.test.mjs), which
# the test web_setup has installed (cmake/web_tests.cmake).
#   tests/web/run_balance_report_test.sh TUMBLE
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tumble=${1:?usage: run_balance_report_test.sh TUMBLE}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$tumble" balance --profiles active,casual --seeds 2 --days 0.5 --prestiges 1 --out "$dir/report" || exit 1
cd "$root/web" && node balance/report.test.mjs "$dir/report"
