# Sourced by scripts/run, scripts/test and scripts/check-install: installs
# the Debian packages a step needs, when any is missing (apt-get, through sudo
# when not root).

# Building and running the program.
ARDEL_PACKAGES=(
  cmake g++ make pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5sql5-sqlite
  libhidapi-dev libudev-dev
)

# The tools (theme generator, GIF writer), which the tests link too.
ARDEL_TOOL_PACKAGES=(
  libgif-dev
  fonts-dejavu-core
)

# Only the tests, the benchmarks, the fuzz targets and the install check.
ARDEL_TEST_PACKAGES=(
  "${ARDEL_TOOL_PACKAGES[@]}"
  libbenchmark-dev
  clang libclang-rt-14-dev
  desktop-file-utils appstream
  # The CJK fonts the README suggests: the Chinese texts must fit with each.
  fonts-wqy-microhei fonts-noto-cjk
)

# ardel_install_deps [PACKAGE...]: the program's packages and the ones given.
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

# The configure options of a build of the program alone.
ARDEL_PROGRAM_ONLY=(-DARDEL_BUILD_TESTS=OFF -DARDEL_BUILD_TOOLS=OFF -DARDEL_BUILD_BENCH=OFF)
