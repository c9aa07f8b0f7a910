#!/usr/bin/env bash
# The frame cost of the window and the speed of `tumble sim`, side by side with another build:
# the window benchmark (window_frame_bench, under one virtual X display with Mesa's software GL)
# and the sim benchmark (sim_speed_bench) of each build run in turn, SAMPLES times; the script
# prints the medians and the ratios, new over old.
#
#   BASELINE=OTHER_BUILD_DIR bench/speed_compare.sh [BUILD_DIR] [SAMPLES]   (defaults: build, 5)
#
# Without BASELINE only this build is measured. Budgets: the busy tournament's frame at most 0.7x
# the old build's; `tumble sim` at least 8,000 game seconds per wall second.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
samples=${2:-5}
builds=("$build")
[ -n "${BASELINE:-}" ] && builds+=("$BASELINE")
for b in "${builds[@]}"; do
  for bin in window_frame_bench sim_speed_bench; do
    [ -x "$b/$bin" ] || { echo "missing $b/$bin: build it first" >&2; exit 2; }
  done
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Appends "NAME.COLUMN VALUE" lines to FILE from a benchmark's JSON report: the columns asked for,
# of every run that is not an aggregate. A run that failed says why on stderr and adds nothing.
columns() {  # columns FILE COLUMN...
  local out=$1; shift
  awk -v want="$*" '
    BEGIN { n = split(want, w, " ") }
    function flush() {
      if (name != "" && !aggregate && error == "") for (k = 1; k <= n; k++) if (w[k] in v) printf "%s.%s %.6f\n", name, w[k], v[w[k]]
      if (error != "") print name ": " error > "/dev/stderr"
      name = ""; aggregate = 0; error = ""; delete v
    }
    /^    [{]/ { flush() }
    /^      "/ {
      line = $0; sub(/^ *"/, "", line); key = line; sub(/".*/, "", key)
      value = line; sub(/^[^:]*: */, "", value); sub(/,$/, "", value); gsub(/"/, "", value)
      if (key == "name") { name = value; sub(/\/.*/, "", name) }
      else if (key == "run_type" && value == "aggregate") aggregate = 1
      else if (key == "error_message") error = value
      else v[key] = value
    }
    END { flush() }
  ' >> "$out"
}
for i in $(seq 1 "$samples"); do
  for k in "${!builds[@]}"; do
    b=${builds[$k]}
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$b/window_frame_bench" --benchmark_min_time=2 \
      --benchmark_format=json 2>/dev/null | columns "$work/$k" real_time cpu_time ui_shaded triangles
    "$b/sim_speed_bench" --benchmark_format=json 2>/dev/null | columns "$work/$k" game_s_per_s
  done
done

median() { sort -g | awk '{a[NR]=$1} END {if (!NR) exit; if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
value() { awk -v n="$2" '$1 == n {print $2}' "$work/$1" | median; }
row() {  # row LABEL NAME FORMAT [alone]
  local new; new=$(value 0 "$2")
  [ -n "$new" ] || return 0
  printf "  %-46s $3" "$1" "$new"
  if [ ${#builds[@]} -gt 1 ] && [ -z "${4:-}" ]; then
    local old; old=$(value 1 "$2")
    [ -n "$old" ] && printf "   before $3   ratio %5.2f" "$old" "$(echo "$new / $old" | bc -l)"
  fi
  printf '\n'
}
# The CPU time is this build's, every thread's; an older benchmark may count its main thread only.
printf 'window frame, median of %d runs (wall ms; CPU ms of every thread, this build)\n' "$samples"
row "busy tournament, wall ms (budget 0.7x before)" BM_BusyTournamentFrame.real_time "%8.2f"
row "busy tournament, CPU ms" BM_BusyTournamentFrame.cpu_time "%8.2f" alone
row "busy tournament, triangles" BM_BusyTournamentFrame.triangles "%8.0f"
row "busy tournament, interface quads over window" BM_BusyTournamentFrame.ui_shaded "%8.2f"
row "training list, wall ms" BM_TrainingListFrame.real_time "%8.2f"
row "training list, CPU ms" BM_TrainingListFrame.cpu_time "%8.2f" alone
row "training list, interface quads over window" BM_TrainingListFrame.ui_shaded "%8.2f"
printf 'tumble sim, game seconds per wall second, median of %d runs x 3 (budget 8000)\n' "$samples"
row "a new player's hour" BM_SimHourNewPlayer.game_s_per_s "%8.0f"
row "an hour late in a run" BM_SimHourLateRun.game_s_per_s "%8.0f"
