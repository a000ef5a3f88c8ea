#!/usr/bin/env bash
# retried_tests.sh <ctest output>: lists the tests that failed their first run
# and passed their second (ctest --repeat until-pass:2 reports them as passed),
# so that a test that depends on luck is seen in every run's log.
set -euo pipefail
awk '
  match($0, /Test +#[0-9]+: /) {
    number = substr($0, RSTART, RLENGTH)
    sub(/^Test +#/, "", number); sub(/: $/, "", number)
    name = substr($0, RSTART + RLENGTH); sub(/ \.+.*$/, "", name)
    if ($0 ~ /\*\*\*/ && !(number in failed)) failed[number] = name
    else if ($0 ~ / Passed / && (number in failed)) retried[number] = failed[number]
  }
  END {
    count = 0
    for (n in retried) count++
    if (count == 0) { print "Every test passed at its first run."; exit }
    print "Tests that passed only at their second run (" count "):"
    for (n in retried) print "  #" n " " retried[n]
  }
' "$1"
