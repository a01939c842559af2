#!/bin/bash
# Times the program's open of a large file beside R's data.table fread on the
# same file, in the same run and on the same cores, one after the other
# (program, fread, program, fread, ...), and prints each time and their
# ratios with the median. R is needed for the measuring only.
#
#   bench/open_beside_fread.sh BENCH_PROGRAM [ROUNDS] [CORES] [SHAPES] [ROWS]
#
# BENCH_PROGRAM is the built parvex_bench. CORES is a taskset list such as
# 0-3 (the threads both may use are the cores given; default 0-3), SHAPES
# is any of Large and Mixed (default both), ROWS any of 1000000 and
# 10000000 (default both); the files are the ones the benchmark writes.
set -u
bench=$1
rounds=${2:-5}
cores=${3:-0-3}
shapes=${4:-"Large Mixed"}
sizes=${5:-"1000000 10000000"}
if ! command -v Rscript >/dev/null || ! Rscript -e 'library(data.table)' >/dev/null 2>&1; then
  echo "R with data.table not found"
  exit 1
fi
threads=$(taskset -c "$cores" nproc)
tmp=${TMPDIR:-/tmp}

# Milliseconds of one open by the program (the benchmark's mean of its
# runs), and its peak memory over the file's size.
program_ms() {
  taskset -c "$cores" "$bench" --benchmark_filter="^BM_Open$1CsvClassified/$2/0/" --benchmark_format=csv 2>/dev/null |
    awk -F, '/^name,/ { gsub(/"/, ""); for (i = 1; i <= NF; i++) col[$i] = i }
             /^"BM_Open/ { printf "%.1f %.2f\n", $3, $col["peak_per_file_size"] }'
}
# The same for fread, as a mean of three after one not counted.
fread_ms() {
  taskset -c "$cores" Rscript -e "
    suppressMessages(library(data.table)); setDTthreads($threads)
    f <- '$3'; invisible(fread(f, nThread = $threads))
    t <- system.time(for (i in 1:3) x <- fread(f, nThread = $threads))[['elapsed']] / 3
    cat(sprintf('%.1f\n', 1000 * t))"
}
file_of() {
  case $1 in
    Large) echo "$tmp/parvex_bench_$2_rows.csv" ;;
    Mixed) echo "$tmp/parvex_bench_mixed_$2_rows.csv" ;;
  esac
}

for shape in $shapes; do
  for rows in $sizes; do
    file=$(file_of "$shape" "$rows")
    [ -f "$file" ] || program_ms "$shape" "$rows" >/dev/null  # the benchmark writes it
    ratios=()
    for ((r = 1; r <= rounds; r++)); do
      read -r a peak < <(program_ms "$shape" "$rows")
      b=$(fread_ms "$shape" "$rows" "$file")
      ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')
      ratios+=("$ratio")
      echo "$shape $rows rows, $threads threads, round $r: program $a ms (peak $peak x the file), fread $b ms, ratio $ratio"
    done
    median=$(printf '%s\n' "${ratios[@]}" | sort -n |
      awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
    echo "$shape $rows rows, $threads threads: median ratio $median (${ratios[*]})"
  done
done
