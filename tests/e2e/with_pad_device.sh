#!/usr/bin/env bash
# Runs COMMAND where /dev/input holds a joystick interface, js0, as on a
# system with a pad plugged in, so that the game opens SDL's controller
# layer. Run it as root in a mount namespace of its own (unshare --mount):
# /dev there is a folder of its own where every entry of the system's /dev
# is bound back, and that folder added. The system's /dev is never changed.
# Usage: unshare --mount with_pad_device.sh SCRATCH-FOLDER COMMAND...
set -euo pipefail
shopt -s dotglob
system_dev="$1/system-dev"
shift
mkdir -p "$system_dev"
mount --rbind /dev "$system_dev"
mount -t tmpfs -o mode=755 pad-devices /dev
for entry in "$system_dev"/*; do
  name=/dev/${entry##*/}
  if [ -L "$entry" ]; then
    cp -P "$entry" "$name"
  elif [ -d "$entry" ]; then
    mkdir "$name"
    mount --rbind "$entry" "$name"
  else
    : >"$name"
    mount --bind "$entry" "$name"
  fi
done
mkdir /dev/input
mknod /dev/input/js0 c 13 0 # a joystick interface's node
exec "$@"
