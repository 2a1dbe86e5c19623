# Shared set-up of ./run and ./test: install what is missing, then build.
# Sourced, not run: the caller has already set -euo pipefail and cd'ed to the top.

# What building and running a program needs (./run).
TARVIK_RUN_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev libjpeg62-turbo-dev
    libxcb1-dev
    fonts-wine fonts-dejavu-core
)

# What the tests add (./test installs both lists).
TARVIK_TEST_PACKAGES=(
    xvfb xauth xdotool x11-utils openbox imagemagick
    dbus dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi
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

# tarvik_build [TARGET…]: builds the targets (all without) in the configured build/.
tarvik_build() {
    local targets=()
    [ "$#" -gt 0 ] && targets=(--target "$@")
    cmake --build --preset dev -j "$(nproc)" "${targets[@]}"
}

# tarvik_build_program PROGRAM: builds PROGRAM unless nothing in the source
# tree changed since its last build, so a second ./run starts at once instead
# of waiting for the build tool to find nothing to do. The stamp is taken
# before building: a file changed during a build is seen by the next one.
tarvik_build_program() {
    local stamp=build/run-stamps/$1
    if [ -x "build/bin/$1" ] && [ -f "$stamp" ] &&
        [ -z "$(find . \( -path ./.git -o -path ./build -o -path './build-*' \) -prune \
            -o -newer "$stamp" -print -quit)" ]; then
        return 0
    fi
    # The first configuration leaves the tests out; ./test adds them.
    [ -f build/CMakeCache.txt ] || cmake --preset dev -DTARVIK_TESTS=OFF
    echo "Building $1 (the first build takes a few minutes)…"
    mkdir -p build/run-stamps
    touch "$stamp.new"
    tarvik_build "$1"
    mv "$stamp.new" "$stamp"
}
