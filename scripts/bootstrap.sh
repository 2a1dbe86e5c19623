# Shared set-up of ./run and ./test: install what is missing, then build.
# Sourced, not run: the caller has already set -euo pipefail and cd'ed to the top.

TARVIK_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev libjpeg62-turbo-dev
    libxcb1-dev
    fonts-wine fonts-dejavu-core
    xvfb xauth xdotool x11-utils openbox imagemagick
    dbus dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi
    clang libclang-rt-14-dev libbenchmark-dev valgrind
    desktop-file-utils appstream
)

tarvik_missing_packages() {
    local pkg
    for pkg in "${TARVIK_PACKAGES[@]}"; do
        if [[ $(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null) != "install ok installed" ]]; then
            printf '%s\n' "$pkg"
        fi
    done
}

tarvik_install() {
    local missing
    mapfile -t missing < <(tarvik_missing_packages)
    [ "${#missing[@]}" -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

tarvik_build() {
    cmake --preset dev >/dev/null
    cmake --build --preset dev -j "$(nproc)"
}
