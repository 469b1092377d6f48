#!/usr/bin/env bash
# Checks what the software centre and `man nagix` show of the game.
# Usage: run_docs_test.sh metainfo <metainfo.xml>
#        run_docs_test.sh manpage <nagix.6.gz>
# Exits 77 (skipped) with a message when the checking tool is not installed.
set -euo pipefail
what=$1
file=$2
fail() { echo "FAIL: $*"; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }

case $what in
metainfo)
  command -v appstreamcli >/dev/null || skip "appstreamcli is not installed (package appstream)"
  report=$(appstreamcli validate --no-net --strict "$file" 2>&1) || fail "appstreamcli validate: $report"
  for needed in '<summary>' '<summary xml:lang="fr">' '<p xml:lang="fr">' \
                '<launchable type="desktop-id">nagix.desktop</launchable>' \
                '<category>Game</category>' '<category>ArcadeGame</category>' \
                '<content_rating type="oars-1.1"' 'screenshots/playing-toons.png</image>' \
                'screenshots/playing-8bits.png</image>' '<control>gamepad</control>' '--fullscreen' \
                'only available in French' '<color type="primary" scheme_preference="light">#' \
                '<color type="primary" scheme_preference="dark">#'; do
    grep -qF -- "$needed" "$file" || fail "the metainfo lacks $needed"
  done
  ;;
manpage)
  command -v groff >/dev/null || skip "groff is not installed (package groff-base)"
  page=$(mktemp)
  trap 'rm -f "$page"' EXIT
  gzip -dc "$file" > "$page"
  for device in utf8 ps; do
    report=$(LC_ALL=C.UTF-8 groff -man -T"$device" -ww -z "$page" 2>&1)
    [ -z "$report" ] || fail "groff -T$device warns: $report"
  done
  if command -v man >/dev/null; then
    report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$report" ] || fail "man -l warns: $report"
  else
    echo "man is not installed (package man-db): only groff checked the page"
  fi
  # The page tells the keys, the menus and where the scores live.
  text=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -rLL=1000n -rHY=0 "$page" 2>/dev/null | sed 's/.\x08//g')
  for needed in 'TOUCHES' 'F10' 'Nouvelle Partie' 'Reset des Scores' 'L1.txt' \
                'XDG_DATA_HOME' 'share/nagix/scores.txt' 'MANETTE' 'PLEIN ÉCRAN' 'F11' '--fullscreen'; do
    grep -qF -- "$needed" <<<"$text" || fail "the manual page does not mention $needed"
  done
  ;;
*)
  fail "unknown check $what"
  ;;
esac
echo "1 passed, 0 failed"
