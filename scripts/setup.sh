# Shared by ./scripts/demo and ./scripts/test: makes sure the Debian packages
# a command needs are installed.  As root it installs what is missing with
# apt-get (updating the package lists only when something is missing); as
# any other user it prints the exact command to run and fails.
# Usage: source this file, then `zorvic_require_packages PKG...`.

ZORVIC_BUILD_PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev fonts-liberation fonts-dejavu-core fonts-urw-base35"
ZORVIC_TEST_PACKAGES="libgtest-dev libbenchmark-dev libpixman-1-dev libcairo2-dev libx11-dev libxtst-dev xvfb xdotool x11-apps x11-utils imagemagick valgrind mingw-w64 wine wine64 dpkg-dev"
# ./scripts/package: dpkg-shlibdeps, which finds the Debian package's
# dependencies on the libraries it loads.
ZORVIC_PACKAGE_PACKAGES="dpkg-dev"

zorvic_missing_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  echo "${missing[*]}"
}

zorvic_require_packages() {
  local missing
  missing=$(zorvic_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "zorvic: these Debian packages are missing; install them with:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    exit 1
  fi
  echo "zorvic: installing $missing" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2 || { echo "zorvic: apt-get update failed" >&2; exit 1; }
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing >&2 || {
    echo "zorvic: apt-get install failed" >&2
    exit 1
  }
}

# The number of parallel build and test jobs: ZORVIC_JOBS when it is a whole
# number from 1, else (with a line on standard error when it is set but
# not one) the number of cores.
zorvic_jobs() {
  if [ -n "${ZORVIC_JOBS+set}" ]; then
    if [[ $ZORVIC_JOBS =~ ^[1-9][0-9]{0,3}$ ]]; then
      echo "$ZORVIC_JOBS"
      return
    fi
    echo "zorvic: ZORVIC_JOBS='$ZORVIC_JOBS' is not a number of jobs (1 to 9999); using the number of cores" >&2
  fi
  nproc 2>/dev/null || echo 2
}
