# The stages of ./test.sh and their summary. Source it from the project's
# root: . scripts/lib/stages.sh
# A stage is a command; each one's outcome is kept for print_summary, and
# what ctest skipped is listed there with the reason the test gave.

stage_names=()
stage_outcomes=()
skipped_tests=()
tests_passed=0
tests_failed=0

stage_outcome() { # the outcome of the stage NAME, or nothing before it ran
  local i
  for i in "${!stage_names[@]}"; do
    [ "${stage_names[$i]}" = "$1" ] && echo "${stage_outcomes[$i]}"
  done
}

# Runs COMMAND... as the stage NAME. Usage: run_stage NAME COMMAND...
run_stage() {
  local name=$1 outcome=passed
  shift
  echo "=== $name"
  "$@" || outcome=failed
  stage_names+=("$name")
  stage_outcomes+=("$outcome")
}

# Runs the stage NAME only once the stage BEFORE passed, since it needs what
# that one built. Usage: run_stage_after BEFORE NAME COMMAND...
run_stage_after() {
  local before=$1 name=$2
  shift 2
  if [ "$(stage_outcome "$before")" = passed ]; then
    run_stage "$name" "$@"
  else
    stage_names+=("$name")
    stage_outcomes+=("not run: \"$before\" failed")
  fi
}

# Runs every test of the build folder DIR; what it skipped joins the summary.
run_ctest() {
  local dir=$1 status=0
  (cd -- "$dir" && ctest --output-on-failure -j"$(nproc)" --output-junit ctest-results.xml) || status=$?
  if [ -f "$dir/ctest-results.xml" ]; then
    local line passed failed
    { read -r passed failed
      while IFS= read -r line; do
        skipped_tests+=("$dir: $line")
      done
    } < <(results_of "$dir/ctest-results.xml")
    tests_passed=$((tests_passed + passed))
    tests_failed=$((tests_failed + failed))
  fi
  return "$status"
}

# The counts of a CTest JUnit file ("PASSED FAILED" on the first line), then
# each skipped test with its reason: the message a GoogleTest skip gave, or
# else the last line the test printed.
results_of() {
  python3 - "$1" <<'PY'
import sys
import xml.etree.ElementTree as ET

cases = list(ET.parse(sys.argv[1]).getroot().iter("testcase"))
skipped = [c for c in cases if c.find("skipped") is not None]
failed = [c for c in cases if c.find("failure") is not None or c.get("status") == "fail"]
print(len(cases) - len(skipped) - len(failed), len(failed))
for case in skipped:
    lines = [l.strip() for l in (case.findtext("system-out") or "").splitlines()]
    lines = [l for l in lines if l]
    reason = ""
    for i, l in enumerate(lines):
        if l.endswith(": Skipped") and i + 1 < len(lines):
            reason = lines[i + 1]
            break
    if not reason:
        reason = next((l for l in reversed(lines) if not l.startswith("[")), "no reason given")
    print(f"{case.get('name')}: {reason}")
PY
}

# Prints how each stage went and every skipped test; returns non-zero when
# a stage failed or could not run.
print_summary() {
  local i status=0 test
  echo
  echo "=== Summary"
  for i in "${!stage_names[@]}"; do
    printf '  %-32s %s\n' "${stage_names[$i]}" "${stage_outcomes[$i]}"
    [ "${stage_outcomes[$i]}" = passed ] || status=1
  done
  if [ ${#skipped_tests[@]} -gt 0 ]; then
    echo "  Skipped tests:"
    for test in "${skipped_tests[@]}"; do
      echo "    $test"
    done
  fi
  echo "Tests: $tests_passed passed, $tests_failed failed, ${#skipped_tests[@]} skipped"
  return "$status"
}
