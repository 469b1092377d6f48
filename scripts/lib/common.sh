# Shell helpers shared by the project's scripts and script tests.
# Source it: . "<project>/scripts/lib/common.sh"

# The first line of the standard input, which is read to its end: a reader
# that stops early (head, grep -q) may leave the writer a broken pipe, which
# fails the whole pipe under pipefail although the line was read.
first_line() {
  local text
  text=$(cat)
  printf '%s\n' "${text%%$'\n'*}"
}

# Writes the five levels of a quick game into the game folder GAME: the
# snake starts with one food AHEAD cells ahead of it (1 when not given) and
# another far away, so that the level goes on once the first is eaten.
# Usage: write_quick_levels GAME [AHEAD]
write_quick_levels() {
  local ahead=${2:-1} floor gap n row line
  floor=$(printf '%37s' '')
  gap=${floor:0:ahead-1}
  for n in 1 2 3 4 5; do
    for row in $(seq 0 24); do
      case $row in
        12) line="${floor:0:10}S${gap}P${floor:11+ahead}" ;;
        20) line="${floor:0:30}P${floor:31}" ;;
        *) line=$floor ;;
      esac
      printf '%s\r\n' "$line"
    done >"$1/L$n.txt"
  done
}

# How long apt-get waits for another package manager to finish (a desktop
# often updates itself at first login), in seconds.
apt_lock_wait=${NAGIX_APT_LOCK_WAIT:-1200}
apt_lock_poll=${NAGIX_APT_LOCK_POLL:-5}

# Installs with apt-get (through sudo when not root) whichever of the given
# Debian packages is not installed yet, saying first what it will download
# and showing apt's own progress.
install_missing_packages() {
  local missing=() p
  for p in "$@"; do
    if ! grep -q 'install ok installed' <<<"$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Missing Debian packages (${#missing[@]}): ${missing[*]}"
  # sudo keeps no variable of ours: env passes "no questions" on to apt.
  local as_root=(env DEBIAN_FRONTEND=noninteractive)
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Installing them needs root: run as root  apt-get install ${missing[*]}  then try again." >&2
      return 1
    fi
    echo "Installing them needs administrator rights: sudo may ask for your password."
    as_root=(sudo "${as_root[@]}")
  fi
  apt_update "${as_root[@]}"
  say_what_apt_downloads "${missing[@]}"
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout="$apt_lock_wait" install -y --no-install-recommends "${missing[@]}"
}

# apt-get update, shown as it runs; while another package manager holds
# apt's lists (apt-get waits for its own lock only when installing), it says
# so once and tries again quietly every few seconds.
# Usage: apt_update COMMAND-PREFIX...
apt_update() {
  local log waited=0 said= status
  log=$(mktemp)
  set +e
  "$@" apt-get update 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  while [ "$status" -ne 0 ] && grep -q 'Could not get lock' "$log" && [ "$waited" -lt "$apt_lock_wait" ]; do
    [ -n "$said" ] || echo "Another program is installing or updating packages; waiting for it to finish."
    said=yes
    sleep "$apt_lock_poll"
    waited=$((waited + apt_lock_poll))
    "$@" apt-get update -q >"$log" 2>&1
    status=$?
  done
  set -e
  [ "$status" -eq 0 ] || [ -z "$said" ] || cat "$log" >&2
  rm -f "$log"
  return "$status"
}

# Says how many packages apt-get will install for the given ones (with what
# they need) and how much it will download. Needs no root.
say_what_apt_downloads() {
  local count bytes
  count=$(apt-get -s install --no-install-recommends "$@" 2>/dev/null | grep -c '^Inst ') || true
  bytes=$(apt-get --print-uris -qq install --no-install-recommends "$@" 2>/dev/null | awk '{ sum += $3 } END { print sum + 0 }')
  echo "apt-get will install $count packages and download $(( (bytes + 500000) / 1000000 )) MB; its progress follows."
}

# Starts a private X server on the first free display and waits until it is
# ready. Sets xvfb_pid (so that the caller kills only this server) and
# exports DISPLAY; further arguments go to Xvfb.
# Usage: start_private_xvfb <scratch-folder> [WIDTHxHEIGHT [XVFB-ARGUMENT...]]
start_private_xvfb() {
  local scratch=$1 size=${2:-1024x768} _
  shift $(( $# < 2 ? $# : 2 ))
  Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp "$@" 5>"$scratch/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$scratch/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  [ -s "$scratch/display" ] || return 1
  export DISPLAY=":$(head -n 1 "$scratch/display")"
}

# Starts Openbox on the private X server, with a home of its own in $work,
# and waits up to ten seconds for it to manage the screen; it is stopped
# when the script ends. Usage: start_openbox
start_openbox() {
  local _
  mkdir -p "$work/home"
  HOME="$work/home" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  trap 'kill "$wm_pid" 2>/dev/null || true; end_of_scratch' EXIT
  for _ in $(seq 1 100); do
    grep -q 'window id' <<<"$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" && return 0
    sleep 0.1
  done
  return 1
}

# Makes a scratch folder, $work, and has it removed when the script ends,
# together with the X server start_private_xvfb started and the program
# whose process id is in $game_pid, if any. Usage: make_scratch_folder
make_scratch_folder() {
  work=$(mktemp -d)
  trap end_of_scratch EXIT
}

end_of_scratch() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  # Only the X server this script started, never another one on the machine.
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}

# Presses F10 and waits up to five seconds for the program whose process id
# is in $game_pid to end; sets quit_status to its exit status. Calls the
# caller's fail when the program goes on. Usage: quit_with_f10
quit_with_f10() {
  local _
  xdotool key F10
  for _ in $(seq 1 50); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game_pid" 2>/dev/null; then fail "F10 did not end the program"; fi
  quit_status=0
  wait "$game_pid" || quit_status=$?
  game_pid=
}

# Starts a Weston compositor of our own on the X server of DISPLAY, its
# output a window of WIDTH x HEIGHT there, with its own runtime folder
# inside the scratch folder; sets weston_pid, runtime, socket and output
# (the output's X window). Returns 77 with a message in weston_error when
# Weston cannot start. Usage: start_private_weston <scratch-folder> WIDTH HEIGHT
start_private_weston() {
  local scratch=$1 _
  runtime="$scratch/runtime"
  mkdir -m 0700 "$runtime"
  socket=nagix-e2e
  cat >"$scratch/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
panel-position=none
locking=false
animation=none
startup-animation=none
background-color=0xff000000
INI
  XDG_RUNTIME_DIR="$runtime" weston --backend=x11-backend.so --use-pixman --width="$2" --height="$3" \
    --socket="$socket" --config="$scratch/weston.ini" >"$scratch/weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 1 100); do
    [ -S "$runtime/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! [ -S "$runtime/$socket" ] || ! kill -0 "$weston_pid" 2>/dev/null; then
    weston_error="weston could not start: $(tail -n 5 "$scratch/weston.log")"
    return 77
  fi
  output=$(timeout 10 xdotool search --sync --class '^Weston Compositor$' | first_line) || {
    weston_error="weston shows no output window: $(tail -n 5 "$scratch/weston.log")"
    return 1
  }
  xdotool windowfocus --sync "$output" || true
}

# Waits up to ten seconds for the program whose WAYLAND_DEBUG=client log is
# LOG to map a toplevel titled "Nagix": its title set and a first picture
# attached after the compositor's configure. Usage: wait_for_wayland_map LOG
wait_for_wayland_map() {
  local _
  for _ in $(seq 1 100); do
    if grep -q 'xdg_toplevel@[0-9]*\.set_title("Nagix")' "$1" \
       && grep -q 'xdg_surface@[0-9]*\.ack_configure' "$1" \
       && grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$1"; then
      return 0
    fi
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Fails through the caller's fail when one of the given commands is missing.
# Usage: require_tools TOOL...
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "missing $tool (./test.sh installs it)"
  done
}

# Waits up to five seconds for FILE to hold the table that "Reset des Scores"
# saves; returns non-zero when it never does. Usage: wait_for_reset_table FILE
wait_for_reset_table() {
  local expected saved _
  expected=$(printf 'Nagix=%s\r\n' 50000 40000 30000 20000 10000 5000 4000 3000 2000 1000)
  for _ in $(seq 1 50); do
    saved=$(cat "$1" 2>/dev/null || true)
    [ "$saved" = "$expected" ] && return 0
    sleep 0.1
  done
  return 1
}

# Makes the Debian package of a configured build folder into OUT with CPack,
# its output in LOG; fails through the caller's fail, showing that output.
# Usage: make_package BUILD OUT LOG
make_package() {
  cpack -G DEB --config "$1/CPackConfig.cmake" -B "$2" >"$3" 2>&1 \
    || { cat "$3"; fail "cpack could not build the package"; }
}
