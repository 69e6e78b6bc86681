# Debian packages for the scripts (setup.sh, bench.sh): which of a list are
# missing, and installing them, as root or through sudo. Sourced by bash.

# Prints each package of the arguments that dpkg does not have installed.
missing_packages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
      echo "$p"
    fi
  done
}

# Runs the command as root: itself when root already, else through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages of the arguments that are missing (after an apt-get
# update), saying so after PREFIX ("setup: installing ..."); nothing when
# none is.
install_missing_packages() {
  local prefix=$1 missing
  shift
  mapfile -t missing < <(missing_packages "$@")
  [ "${#missing[@]}" -gt 0 ] || return 0
  echo "$prefix: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q
  as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
}
