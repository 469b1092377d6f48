#!/usr/bin/env bash
# Every test CTest lists has a name under 120 characters: a table case is
# named by what it is, never by a dump of its parameter's bytes.
# Usage: run_test_names_test.sh <build-dir>
set -euo pipefail
build=$1
names=$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "FAIL: ctest lists no test in $build"; exit 1; }
long=$(awk 'length($0) >= 120' <<<"$names")
[ -z "$long" ] || { echo "FAIL: test names of 120 characters or more:"; echo "$long"; exit 1; }
echo "$(wc -l <<<"$names") names checked"
echo "1 passed, 0 failed"
