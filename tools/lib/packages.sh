# shellcheck shell=bash
# Installs the Debian packages a command needs, when they are missing. Sourced by `run` and the
# scripts of tools/; each names its own packages:
#   . tools/lib/packages.sh
#   need_packages cmake ninja-build ...
# The package index is updated once per command, before the first install. Installing needs
# root or sudo.

# Runs a command as root: directly when we are root, else through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "need root (or sudo) to install packages: $*" >&2
    return 1
  fi
}

tumble_apt_updated=0
need_packages() {
  local missing=() p
  for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  if [ $tumble_apt_updated -eq 0 ]; then
    as_root apt-get update -qq >/dev/null
    tumble_apt_updated=1
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
