# Timing helpers for the shell benchmarks; sourced, not run.

# Best wall time of three runs of a command, in seconds. The output goes to
# a file: grep stops at the first match when it writes to /dev/null.
best_of_three() {
  local best="" start end
  for _ in 1 2 3; do
    start=$(date +%s.%N)
    "$@" > output.tmp 2>&1
    end=$(date +%s.%N)
    best=$(awk -v s="$start" -v e="$end" -v b="$best" 'BEGIN { t = e - s; if (b == "" || t < b) b = t; print b }')
  done
  printf '%.3f' "$best"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
