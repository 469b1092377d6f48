# Shell helpers of the fullscreen runs, X and Wayland alike. They read
# $shots (the screenshot folder), $work (the scratch folder), $size,
# $screen_width and $screen_height, and fail through the caller's fail.
# Source it after scripts/lib/common.sh.

# Levels where the snake starts with a food just ahead (another far away
# keeps the level going) into game folder GAME, and a hall of fame that any
# eaten food beats into SCORES. Usage: write_record_levels GAME SCORES
write_record_levels() {
  local _
  write_quick_levels "$1"
  for _ in $(seq 1 10); do printf 'Nagix=1\r\n'; done >"$2"
}

# The size of the X window ID ($window unless given), as WIDTHxHEIGHT.
window_size() { xwininfo -id "${1:-$window}" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# Waits up to ten seconds for the window $window to be WIDTHxHEIGHT.
wait_for_size() {
  local _
  for _ in $(seq 1 100); do
    [ "$(window_size)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the window is $(window_size), not $1"
}

# Types NAME into the record dialog DIALOG, confirms it and waits up to five
# seconds for the game folder's scores.txt to hold it.
# Usage: give_record_name DIALOG NAME
give_record_name() {
  local _
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  xdotool type "$2"
  xdotool key Return
  for _ in $(seq 1 50); do
    grep -q "^$2=" "$work/game/scores.txt" 2>/dev/null && break
    sleep 0.1
  done
  grep -q "^$2=" "$work/game/scores.txt" || fail "the record was not saved: $(cat "$work/game/scores.txt")"
}

shot() { import -window root "$shots/$1.png"; }
pixel() { convert "$shots/$1.png" -format "%[hex:p{$2,$3}]" info:; }
# The extent of the window's green (the client area), as WxH+X+Y.
green_extent() {
  convert "$shots/$1.png" -fill black +opaque '#60D917' -fill white -opaque '#60D917' -format '%@' info:
}

# True when the screenshot NAME shows the score panel's red "Joueur 1": a
# game is on.
shows_game() {
  local red
  red=$(convert "$shots/$1.png" -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' -format '%[fx:mean*w*h]' info:)
  [ "${red%.*}" -gt 50 ]
}

# Waits up to ten seconds (by the clock, however slow the screenshots) for
# a game on the screen; returns non-zero when none comes.
wait_for_game_quietly() {
  local deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    shot "$1"
    shows_game "$1" && return 0
    sleep 0.25
  done
  return 1
}

wait_for_game() {
  wait_for_game_quietly "$1" || fail "no game on the screen"
}

# "&Jeu" > "&Nouvelle Partie" by the keyboard, then waits for the game; on
# a loaded machine the menu may open after the second key went by, so the
# menu is closed and asked again, three times at most.
start_game_from_menu() {
  local _
  for _ in 1 2 3; do
    xdotool key alt+j
    sleep 1
    xdotool key n
    wait_for_game_quietly "$1" && return 0
    xdotool key Escape
    sleep 1
  done
  fail "no game on the screen after three tries of Jeu > Nouvelle Partie"
}

# The game fills the screen: its green is as large as the scale allows,
# centred, on black; at a whole scale every game pixel of the playfield is
# a block of identical screen pixels.
check_fullscreen_picture() {
  local name=$1 extent w h x y scale
  extent=$(green_extent "$name")
  w=${extent%%x*}; h=${extent#*x}; h=${h%%+*}
  x=$(cut -d+ -f2 <<<"$extent"); y=$(cut -d+ -f3 <<<"$extent")
  echo "$name: the game's picture is $extent on $size"
  [ "$w" -ge 627 ] || [ "$h" -ge 499 ] || [ "$screen_width" -lt 627 ] || fail "the game is not scaled up ($extent)"
  [ $(( (screen_width - w) / 2 - x )) -ge -1 ] && [ $(( (screen_width - w) / 2 - x )) -le 1 ] \
    || fail "the game is not centred across ($extent)"
  [ $((screen_height - y - h)) -ge 0 ] || fail "the game is off the screen ($extent)"
  # Round to the nearest whole: a whole factor shows 627 x its width.
  scale=$(( (w + 313) / 627 ))
  for corner in "0 $((screen_height - 1))" "$((screen_width - 1)) $((screen_height - 1))"; do
    set -- $corner
    [ "$(pixel "$name" "$1" "$2")" = 000000 ] || fail "the border at $1,$2 is $(pixel "$name" "$1" "$2"), not black"
  done
  if [ $x -gt 0 ]; then
    [ "$(pixel "$name" $((x - 1)) $((y + h / 2)))" = 000000 ] || fail "the border left of the game is not black"
  fi
  if [ $((scale * 627)) -eq "$w" ] && [ $((scale * 499)) -eq "$h" ]; then
    # The playfield sampled down to its own pixels and back up is itself.
    convert "$shots/$name.png" -crop "$((592 * scale))x$((400 * scale))+$((x + 16 * scale))+$((y + 72 * scale))" +repage \
      "$work/field.png"
    convert "$work/field.png" -sample "592x400!" -sample "$((592 * scale))x$((400 * scale))!" "$work/blocks.png"
    differing=$(compare -metric AE "$work/field.png" "$work/blocks.png" null: 2>&1 || true)
    [ "$differing" = 0 ] || fail "the playfield's pixels are not ${scale}x${scale} blocks ($differing differ)"
    echo "$name: crisp, each game pixel a block of ${scale}x${scale}"
  fi
}

