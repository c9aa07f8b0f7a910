#!/usr/bin/env bash
# CPU time `tumble play` spends per minute of wall time on screens where little changes, side by
# side with the floor: a bare SDL2 + OpenGL ES 2 loop that clears and shows 60 frames a second
# (bare_window --loop). Every program runs on its own for SECONDS after a short settling time,
# one after the other in turn, SAMPLES times, under one virtual X display with Mesa's software
# GL; the CPU time (user and system, every thread) comes from /proc/PID/stat. The script prints
# the medians and the ratios to the bare loop.
#
#   bench/idle_cpu.sh [BUILD_DIR] [SAMPLES] [SECONDS]      (defaults: build, 5, 20)
#
# With BASELINE=OTHER_BUILD_DIR the tumble of that build is measured on the same screens in the
# same turns, for a before and after.
#
# The screens: the main screen with nothing pressed; the same behind the "Welcome back" dialog
# (the record was left two hours ago); the character selection of a first start; the main screen
# again, played by a script that only waits (a script's window keeps the game's pace).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
samples=${2:-5}
seconds=${3:-20}
settle=3
tumble=$(realpath "$build/tumble")
bare=$(realpath "$build/bare_window")
baseline=""
if [ -n "${BASELINE:-}" ]; then
  baseline=$(realpath "$BASELINE/tumble")
  [ -x "$baseline" ] || { echo "missing $baseline" >&2; exit 2; }
fi
for bin in "$tumble" "$bare"; do
  [ -x "$bin" ] || { echo "missing $bin: build first (cmake --build $build)" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The records the screens start from, made by the headless game. The main screen's record is
# stamped an hour ahead, so that starting it again finds no time away to award.
cat > "$work/setup.tumble" <<'EOF'
frame
pick Female_HP
wait 1
click Button_ConfirmSelection
click Button_ConfirmSelection
wait 3
tap
wait 65
click Button_CollectReward
wait 5
quit
EOF
"$tumble" sim --data "$work/main" --clock "$(date -d '+1 hour' '+%F %T')" "$work/setup.tumble" >/dev/null
"$tumble" sim --data "$work/away" --clock "$(date -d '-2 hours' '+%F %T')" "$work/setup.tumble" >/dev/null
mkdir -p "$work/fresh"
rm -f "$work"/*/tumble.lock
printf 'frame\nwait 100000\n' > "$work/wait.tumble"

cat > "$work/measure.sh" <<'EOF'
set -euo pipefail
tumble=$1 bare=$2 baseline=$3 samples=$4 seconds=$5 settle=$6 work=$7
export LIBGL_ALWAYS_SOFTWARE=1
tick=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Runs one program for the sample and appends its CPU seconds per minute to FILE.
sample() {
  local out=$1; shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$settle"
  local a; a=$(cpu "$pid")
  sleep "$seconds"
  local b; b=$(cpu "$pid")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "($b - $a) / $tick / $seconds * 60" | bc -l >> "$out"
}
play() {  # play BINARY SCREEN NEW|OLD: SCREEN "scripted" is the main screen under a script
  local record=$2 more=()
  if [ "$2" = scripted ]; then record=main more=(--script "$work/wait.tumble"); fi
  rm -rf "$work/run"; cp -r "$work/$record" "$work/run"
  sample "$work/$2.$3" "$1" play --data "$work/run" "${more[@]}"
}
for i in $(seq 1 "$samples"); do
  sample "$work/bare" "$bare" --loop
  for screen in main away fresh scripted; do
    play "$tumble" "$screen" new
    if [ -n "$baseline" ]; then play "$baseline" "$screen" old; fi
  done
done
EOF
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/measure.sh" "$tumble" "$bare" "$baseline" "$samples" \
  "$seconds" "$settle" "$work"

median() { sort -g "$1" | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
bare_cpu=$(median "$work/bare")
printf 'CPU seconds per minute of wall time, median of %d samples of %d s\n' "$samples" "$seconds"
printf '  %-44s %7.1f\n' "bare SDL2 + GLES2 loop at 60 fps" "$bare_cpu"
row() {  # row LABEL SCREEN BUDGET
  local new; new=$(median "$work/$2.new")
  printf '  %-44s %7.1f   ratio %5.2f (budget %s)' "$1" "$new" "$(echo "$new / $bare_cpu" | bc -l)" "$3"
  if [ -n "$baseline" ]; then
    local old; old=$(median "$work/$2.old")
    printf '   before %7.1f  ratio %5.2f' "$old" "$(echo "$old / $bare_cpu" | bc -l)"
  fi
  printf '\n'
}
row "main screen, idle, no input" main 2.5
row "main screen behind the \"Welcome back\" dialog" away 1.5
row "character selection" fresh 2
row "main screen, a script waiting" scripted 2.5
