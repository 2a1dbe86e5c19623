# Shared set-up of ./run and ./test: install what is missing, then build.
# Sourced, not run: the caller has already set -euo pipefail and cd'ed to the top.

# What building and running a program needs (./run).
TARVIK_RUN_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev libjpeg62-turbo-dev
    fonts-wine fonts-dejavu-core
)

# What the tests add (./test installs both lists).
TARVIK_TEST_PACKAGES=(
    xvfb xauth xdotool x11-utils openbox imagemagick
    clang libclang-rt-14-dev libbenchmark-dev valgrind
    desktop-file-utils appstream appstream-compose lintian
)

# Prints the given packages that are not installed. One dpkg-query for all of
# them: a second ./run should not wait on one process per package.
tarvik_missing_packages() {
    local installed
    installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "$@" 2>/dev/null || true)
    local pkg
    for pkg in "$@"; do
        [[ $'\n'$installed$'\n' == *$'\n'"ii  $pkg"$'\n'* ]] || printf '%s\n' "$pkg"
    done
}

# tarvik_install PACKAGE…: installs those that are missing.
tarvik_install() {
    local missing
    mapfile -t missing < <(tarvik_missing_packages "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

# tarvik_build [TARGET…]: configures once, then builds the targets (all without).
tarvik_build() {
    [ -f build/CMakeCache.txt ] || cmake --preset dev
    local targets=()
    [ "$#" -gt 0 ] && targets=(--target "$@")
    cmake --build --preset dev -j "$(nproc)" "${targets[@]}"
}
