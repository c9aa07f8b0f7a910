#!/usr/bin/env bash
# Start-up time and peak memory of `tumble play` to its first drawn frame, side by side with the
# floor: a bare SDL2 + OpenGL ES 2 program that opens the same window, clears it once and quits.
# They run alternately, RUNS times each, under one virtual X display with Mesa's software GL;
# the script prints the medians and the ratios and the stripped size of the game's binary. It
# also measures the bare program drawing a single triangle: the least any program that draws
# pays on this GL, the floor the game's memory is held to.
#
#   bench/window_startup.sh [BUILD_DIR] [RUNS]     (defaults: build, 15)
#
# With BASELINE=OTHER_BUILD_DIR the tumble of that build runs in the same turns, for a before
# and after.
#
# Budgets: start-up within 1.35x the bare window's, peak memory within 1.1x the one-triangle
# program's, binary under 3 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-15}
tumble=$build/tumble
bare=$build/bare_window
baseline=""
if [ -n "${BASELINE:-}" ]; then
  baseline=$BASELINE/tumble
  [ -x "$baseline" ] || { echo "missing $baseline" >&2; exit 2; }
fi
for bin in "$tumble" "$bare"; do
  [ -x "$bin" ] || { echo "missing $bin: build first (cmake --build $build)" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The measuring part runs inside the virtual display.
cat > "$work/measure.sh" <<'EOF'
set -euo pipefail
tumble=$1 bare=$2 runs=$3 work=$4 baseline=$5
export LIBGL_ALWAYS_SOFTWARE=1
# One unmeasured run of each first, so both find the libraries in the page cache.
"$bare" >/dev/null 2>&1 || true
"$bare" --triangle >/dev/null 2>&1 || true
"$tumble" play --data "$work/warm" --exit-after-first-frame >/dev/null 2>&1 || true
if [ -n "$baseline" ]; then "$baseline" play --data "$work/warm-old" --exit-after-first-frame >/dev/null 2>&1 || true; fi
# Writes "SECONDS PEAK_KB" to FILE: wall time to the microsecond (GNU time's own is in
# hundredths), the peak resident set from GNU time.
measure() {
  local out=$1; shift
  local start=$EPOCHREALTIME
  /usr/bin/time -f "%M" -o "$out.kb" "$@" >/dev/null 2>&1
  local end=$EPOCHREALTIME
  echo "$(echo "$end - $start" | bc -l) $(cat "$out.kb")" > "$out"
}
for i in $(seq 1 "$runs"); do
  measure "$work/bare.$i" "$bare"
  measure "$work/tri.$i" "$bare" --triangle
  rm -rf "$work/data"
  measure "$work/play.$i" "$tumble" play --data "$work/data" --exit-after-first-frame
  if [ -n "$baseline" ]; then
    rm -rf "$work/data"
    measure "$work/old.$i" "$baseline" play --data "$work/data" --exit-after-first-frame
  fi
done
EOF
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/measure.sh" "$tumble" "$bare" "$runs" "$work" "$baseline"

median() { sort -g | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
column() { for i in $(seq 1 "$runs"); do awk -v c="$2" '{print $c}' "$work/$1.$i"; done; }
bare_s=$(column bare 1 | median)
play_s=$(column play 1 | median)
bare_kb=$(column bare 2 | median)
tri_s=$(column tri 1 | median)
tri_kb=$(column tri 2 | median)
play_kb=$(column play 2 | median)
strip -o "$work/tumble.stripped" "$tumble"
size=$(stat -c %s "$work/tumble.stripped")

ratio() { echo "$1 / $2" | bc -l; }
printf 'start-up to the first frame, median of %d runs\n' "$runs"
printf '  bare SDL2 + GLES2 window  %6.3f s\n' "$bare_s"
printf '  (bare, one triangle       %6.3f s   ratio %.2f)\n' "$tri_s" "$(ratio "$tri_s" "$bare_s")"
printf '  tumble play               %6.3f s   ratio %.2f (budget 1.35)\n' "$play_s" "$(ratio "$play_s" "$bare_s")"
if [ -n "$baseline" ]; then
  old_s=$(column old 1 | median)
  printf '  tumble play, before       %6.3f s   ratio %.2f\n' "$old_s" "$(ratio "$old_s" "$bare_s")"
fi
printf 'peak memory (maximum resident set), median\n'
printf '  bare SDL2 + GLES2 window  %6.1f MB\n' "$(echo "$bare_kb / 1024" | bc -l)"
printf '  bare, one triangle        %6.1f MB   ratio %.2f to the bare window\n' "$(echo "$tri_kb / 1024" | bc -l)" \
  "$(ratio "$tri_kb" "$bare_kb")"
printf '  tumble play               %6.1f MB   ratio %.2f to the one triangle (budget 1.1)\n' \
  "$(echo "$play_kb / 1024" | bc -l)" "$(ratio "$play_kb" "$tri_kb")"
if [ -n "$baseline" ]; then
  old_kb=$(column old 2 | median)
  printf '  tumble play, before       %6.1f MB   ratio %.2f to the one triangle\n' "$(echo "$old_kb / 1024" | bc -l)" \
    "$(ratio "$old_kb" "$tri_kb")"
fi
printf 'binary, stripped            %6.2f MB   (budget 3)\n' "$(echo "$size / 1048576" | bc -l)"
