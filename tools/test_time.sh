#!/usr/bin/env bash
# Times the whole test suite on two cores, in one run, both ways it can be started: one process
# per test suite (as CTest runs it) and one process per test, and prints the two and their ratio.
#
#   tools/test_time.sh [BUILD_DIR]    # default build/debug, built with the sanitizers
set -euo pipefail
build=$(cd "${1:-build/debug}" && pwd)
bin="$build/teeter_tests"
cd "$build"

# "Suite." lines start in the first column, their tests follow indented; a parameterised test's
# line ends in a comment.
listing=$("$bin" --gtest_list_tests | grep -v '^Running main')
tests=$(awk '/^[^ ]/ {suite=$1; next} {print suite $1}' <<<"$listing")
suites=$(awk '/^[^ ]/ {print $1 "*"}' <<<"$listing")

run_each() {  # runs one gtest filter per line of stdin, two at a time, on cores 0 and 1
  taskset -c 0,1 xargs -P 2 -I{} sh -c '"$0" --gtest_filter="$1" >/dev/null 2>&1 || echo "failed: $1" >&2' "$bin" {}
}
seconds() { local t0 t1; t0=$(date +%s.%N); "$@"; t1=$(date +%s.%N); echo "$t1 - $t0" | bc; }

per_test=$(seconds run_each <<<"$tests")
per_suite=$(seconds run_each <<<"$suites")
printf '%d tests in %d suites on two cores\n' "$(wc -l <<<"$tests")" "$(wc -l <<<"$suites")"
printf 'one process per test:  %6.1f s\n' "$per_test"
printf 'one process per suite: %6.1f s\n' "$per_suite"
printf 'per suite / per test:  %6.2f\n' "$(echo "$per_suite / $per_test" | bc -l)"
