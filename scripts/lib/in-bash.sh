# Sourced first by ./play.sh and ./test.sh, in whatever shell started them
# (sh play.sh): starts the script again under bash, which they need.
# POSIX sh only here.
if [ -z "${BASH_VERSION:-}" ]; then
  if ! command -v bash >/dev/null 2>&1; then
    echo "$0 needs bash: sudo apt-get install bash" >&2
    exit 1
  fi
  exec bash "$0" "$@"
fi
