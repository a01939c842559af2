#!/bin/bash
# Times an open as a user makes it: the program started with a file, until
# its data window is shown and the program is idle (no processor time used
# for a quarter of a second), and when the window first mapped. Needs an X
# display (DISPLAY) with a window manager; the median of the runs is given.
#
#   bench/launch_open.sh PROGRAM FILE [RUNS]
set -u
program=$1
file=$2
runs=${3:-3}
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo -1; }
now() { date +%s.%N; }
idle=() mapped=()
for ((run = 0; run < runs; run++)); do
  start=$(now)
  "$program" "$file" >/dev/null 2>&1 &
  pid=$!
  shown="" last=-1 busy=$start
  while :; do
    t=$(now)
    used=$(cpu "$pid")
    if [ "$used" != "$last" ]; then last=$used; busy=$t; fi
    if [ -z "$shown" ] && xdotool search --all --pid "$pid" --onlyvisible --name . >/dev/null 2>&1; then shown=$t; fi
    if [ -n "$shown" ] && awk -v t="$t" -v b="$busy" 'BEGIN { exit !(t - b > 0.25) }'; then break; fi
    if awk -v t="$t" -v s="$start" 'BEGIN { exit !(t - s > 120) }'; then echo "no idle window within 120 s" >&2; break; fi
    sleep 0.005
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  # The processor time counts in ticks: the last tick ended at most one
  # tick before the count was seen to move.
  idle+=("$(awk -v b="$busy" -v s="$start" -v k="$ticks" 'BEGIN { printf "%.3f", b - s - 0.5 / k }')")
  mapped+=("$(awk -v m="$shown" -v s="$start" 'BEGIN { printf "%.3f", m - s }')")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "$(basename "$file"): idle after $(median "${idle[@]}") s, window mapped at $(median "${mapped[@]}") s (runs: ${idle[*]})"
