#!/usr/bin/env bash
# What a newcomer meets in ./play.sh and ./test.sh before any build, tried
# on copies of the real scripts with stand-ins for apt-get, sudo and the
# build:
# - started with sh, they run under bash;
# - apt-get gets "no questions" through sudo, waits for another package
#   manager's lock saying so, and is preceded by what it will download;
# - run as root in a folder of another user's, they refuse to build;
# - ./test.sh's stages all run when one fails, and its summary names each
#   skipped test with its reason.
# Usage: run_scripts_test.sh <source-dir>
set -euo pipefail
source=$(cd -- "$1" && pwd -P)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# A copy of the project's scripts, with a build that only says it ran.
copy_scripts() {
  mkdir -p "$1/scripts/lib" "$1/build/bin"
  cp "$source/play.sh" "$source/test.sh" "$1/"
  cp "$source/scripts/setup.sh" "$1/scripts/"
  cp "$source/scripts/lib/"*.sh "$1/scripts/lib/"
  printf '#!/bin/sh\necho "built $*"\n' >"$1/scripts/build-if-needed.sh"
  printf '#!/bin/sh\necho "nagix started with: $*"\n' >"$1/build/bin/nagix"
  chmod +x "$1/scripts/build-if-needed.sh" "$1/build/bin/nagix"
}

# Stand-ins on PATH: every package is missing, sudo drops the environment as
# the real one does, apt-get's lists are locked for its first two updates.
fakes="$work/fakes"
log="$work/apt.log"
mkdir -p "$fakes"
cat >"$fakes/dpkg-query" <<'EOF'
#!/bin/sh
exit 1
EOF
cat >"$fakes/id" <<'EOF'
#!/bin/sh
[ "$1" = -u ] && { echo 1000; exit 0; }
exec /usr/bin/id "$@"
EOF
cat >"$fakes/sudo" <<EOF
#!/bin/sh
echo sudo >>"$log"
exec env -i PATH="$fakes:/usr/bin:/bin" "\$@"
EOF
cat >"$fakes/apt-get" <<EOF
#!/bin/bash
case "\$*" in
*update*)
  tries=\$(grep -c '^update' "$log" || true)
  echo "update \$*" >>"$log"
  if [ "\$tries" -lt 2 ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 42 (apt-get)" >&2
    exit 100
  fi
  echo "Reading package lists..." ;;
*-s\ install*) printf 'Inst a (1)\nInst b (1)\nInst c (1)\nConf a (1)\n' ;;
*--print-uris*) printf "'http://x/a.deb' a.deb 1000000 MD5Sum:0\n'http://x/b.deb' b.deb 2000000 MD5Sum:0\n'http://x/c.deb' c.deb 600000 MD5Sum:0\n" ;;
*) echo "install \$* DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-unset}" >>"$log" ;;
esac
EOF
chmod +x "$fakes"/*

# apt-get through sudo: the lock waited for, the download told, apt's
# progress shown and no question asked.
out=$(cd "$source" && PATH="$fakes:$PATH" NAGIX_APT_LOCK_POLL=0 bash -c '. scripts/lib/common.sh; install_missing_packages foo bar' 2>&1) \
  || fail "installing through sudo failed: $out"
grep -q 'Missing Debian packages (2): foo bar' <<<"$out" || fail "the missing packages are named: $out"
grep -q 'sudo may ask for your password' <<<"$out" || fail "the password prompt is announced: $out"
[ "$(grep -c 'waiting for it to finish' <<<"$out")" -eq 1 ] || fail "the wait for the lock is said once: $out"
grep -q 'will install 3 packages and download 4 MB' <<<"$out" || fail "the download is told: $out"
[ "$(grep -c '^update' "$log")" -eq 3 ] || fail "the update is tried until the lock is free: $(cat "$log")"
install=$(grep '^install' "$log" || true)
grep -q 'DEBIAN_FRONTEND=noninteractive' <<<"$install" || fail "no question reaches the player through sudo: $install"
grep -q 'DPkg::Lock::Timeout=' <<<"$install" || fail "apt-get waits for the package lock: $install"
grep -Eq -- '(^| )-q+( |$)' <<<"$install" && fail "apt's progress is hidden: $install"
grep -q -- '--no-install-recommends .*foo bar' <<<"$install" || fail "the packages are installed: $install"

# Started with sh, play.sh runs under bash and passes its arguments on.
game="$work/game"
copy_scripts "$game"
sed -i 's/^install_missing_packages .*/: nothing to install here/' "$game/scripts/setup.sh"
out=$(cd "$work" && sh game/play.sh --fullscreen 2>&1) || fail "sh play.sh fails: $out"
grep -q 'nagix started with: --fullscreen' <<<"$out" || fail "sh play.sh starts the game: $out"

# Run as root in a folder of another user's, nothing is built there.
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$game"
  status=0
  out=$("$game/play.sh" 2>&1) || status=$?
  [ "$status" -ne 0 ] || fail "sudo ./play.sh in a player's folder is refused: $out"
  grep -q 'without sudo' <<<"$out" || fail "the refusal says what to do: $out"
  grep -q '^built ' <<<"$out" && fail "nothing is built as root in a player's folder: $out"
  chown -R 0:0 "$game"
else
  echo "skipped: only root can try a folder of another user's as root"
fi

# ./test.sh's stages: a failed build stops only what needs it, and the
# summary tells each stage and each skipped test with its reason.
stages="$work/stages"
mkdir -p "$stages/project"
cat >"$stages/project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(Stages NONE)
enable_testing()
add_test(NAME Root.Only COMMAND sh -c "echo 'skipped: only root can give a folder away'; exit 77")
set_tests_properties(Root.Only PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME GTest.Skip COMMAND sh -c "printf 'x.cpp:3: Skipped\nno pad device here\n\n[  SKIPPED ] A.B (0 ms)\n'")
set_tests_properties(GTest.Skip PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME Plain.Passes COMMAND true)
EOF
cmake -S "$stages/project" -B "$stages/build" >/dev/null
status=0
out=$(cd "$source" && bash -c '. scripts/lib/stages.sh
  run_stage "first build" false
  run_stage_after "first build" "its tests" true
  run_stage "second build" true
  run_stage_after "second build" "second tests" run_ctest "$1"
  print_summary' _ "$stages/build" 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "a failed stage fails the run: $out"
grep -Eq 'first build +failed' <<<"$out" || fail "the failed stage is named: $out"
grep -Eq 'its tests +not run: "first build" failed' <<<"$out" || fail "what needed it says why it did not run: $out"
grep -Eq 'second tests +passed' <<<"$out" || fail "the stages after a failure still run: $out"
grep -q 'Root.Only: skipped: only root can give a folder away' <<<"$out" || fail "a skipped script's reason: $out"
grep -q 'GTest.Skip: no pad device here' <<<"$out" || fail "a skipped GoogleTest's reason: $out"
grep -qx 'Tests: 1 passed, 0 failed, 2 skipped' <<<"$out" || fail "the counts close the summary: $out"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "1 passed, 0 failed"
