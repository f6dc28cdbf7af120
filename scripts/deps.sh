# Sourced by scripts/run and scripts/test: installs the Debian packages the
# build and the tests need, when any is missing (apt-get, through sudo when
# not root).
ARDEL_PACKAGES=(
  cmake g++ make pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5sql5-sqlite
  libhidapi-dev libudev-dev libgif-dev
  libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-dejavu-core
)

ardel_install_deps() {
  local missing=()
  local pkg
  for pkg in "${ARDEL_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
