# The checks the soak scripts share; sourced by tools/autoplay_soak.sh and
# tools/challenge_soak.sh. Each run of seed S has left, under "$work/S", its exit status in
# "status", its standard output in "out" and its standard error in "err".

# Checks runs 1 to RUNS: a zero exit status, nothing from the sanitizers, and an "autoplay:" line
# that holds every TEXT given. Prints a line for each failed run, appends every summary line to
# "$work/summary" and leaves the count of failed runs in `failed`.
#   soak_verdicts RUNS TEXT...
soak_verdicts() {
  local runs="$1"
  shift
  failed=0
  local seed dir line problem text
  for seed in $(seq 1 "$runs"); do
    dir="$work/$seed"
    line="$(grep '^autoplay:' "$dir/out" || true)"
    problem=""
    [ "$(cat "$dir/status")" = 0 ] || problem="exit status $(cat "$dir/status")"
    grep -qE 'runtime error|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer' "$dir/err" &&
      problem="a sanitizer report"
    for text in "$@"; do
      [[ "$line" == *"$text"* ]] || problem="${problem:-no \"$text\": ${line:-no summary}}"
    done
    if [ -n "$problem" ]; then
      failed=$((failed + 1))
      echo "seed $seed: $problem"
      grep -E 'runtime error|Sanitizer|ERROR' "$dir/err" | head -5 || true
    fi
    echo "$line" >>"$work/summary"
  done
}

# The numbers on standard input: how many runs had each value, then min, median, mean and max.
soak_spread() {
  sort -n | awk '{n[$1]++; r[NR]=$1; s+=$1}
    END {for (v in n) printf "  %4d: %d\n", v, n[v] | "sort -n"; close("sort -n");
         if (NR) printf "min %d, median %d, mean %.1f, max %d\n", r[1], r[int((NR+1)/2)], s/NR, r[NR]}'
}

# The lines on standard input, counted: how many runs had each.
soak_count() {
  sort | uniq -c | awk '{c=$1; $1=""; printf "  %4d %s\n", c, $0}'
}
