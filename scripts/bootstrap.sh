# Shared set-up of ./run and ./test: install what is missing, then build.
# Sourced, not run: the caller has already set -euo pipefail and cd'ed to the top.

# What building and running a program needs (./run).
TARVIK_RUN_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-private-dev qt6-wayland libjpeg62-turbo-dev
    libxcb1-dev libwayland-dev
    fonts-wine fonts-dejavu-core
)

# What the tests add (./test installs both lists).
TARVIK_TEST_PACKAGES=(
    xvfb xauth xdotool x11-utils x11-xserver-utils wmctrl openbox imagemagick
    dbus dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi orca
    clang libclang-rt-14-dev libbenchmark-dev valgrind
    desktop-file-utils appstream appstream-compose lintian python3
    sway xwayland foot grim
    mutter pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-base
    kwin-wayland kwin-style-breeze
    strace e2fsprogs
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

# How long the set-up waits for another package-manager run (a desktop's
# automatic updates, a second install) before giving up, in seconds: in all,
# for every package-manager call of one ./run or ./test. Fixed here, when the
# caller sources this, because the calls run in pipelines, whose subshells
# could not pass a deadline on to the next call.
TARVIK_APT_LOCK_WAIT=${TARVIK_APT_LOCK_WAIT:-600}
TARVIK_APT_DEADLINE=$((SECONDS + TARVIK_APT_LOCK_WAIT))

# The package manager's locks, in the order apt takes them.
TARVIK_APT_LOCKS=(
    /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock
    /var/lib/apt/lists/lock /var/cache/apt/archives/lock
)

# Prints "FILE PID (NAME)" for the first of the package manager's locks that a
# process holds, nothing when all are free. Read from /proc/locks, which every
# Linux has, so no extra tool is needed before anything is installed.
tarvik_apt_lock_holder() {
    local file inode pid name
    for file in "${TARVIK_APT_LOCKS[@]}"; do
        inode=$(stat -c %i "$file" 2>/dev/null) || continue
        # "N: POSIX ADVISORY WRITE PID MAJ:MIN:INODE START END" (a waiter's
        # line has one field more, and so never matches).
        pid=$(awk -v inode=":$inode" '$6 ~ inode "$" { print $5; exit }' /proc/locks)
        [ -n "$pid" ] || continue
        name=$(cat "/proc/$pid/comm" 2>/dev/null || echo '?')
        printf '%s %s (%s)\n' "$file" "$pid" "$name"
        return 0
    done
}

# Waits, at most until SECONDS reaches the deadline given, while another
# process holds the package manager; says so once and then every 30 s.
tarvik_wait_for_apt() {
    local deadline=$1 holder said=-30
    while holder=$(tarvik_apt_lock_holder) && [ -n "$holder" ]; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "The package manager is still busy (${holder#* } holds ${holder%% *})." \
                "Try again once it has finished." >&2
            return 1
        fi
        if [ $((SECONDS - said)) -ge 30 ]; then
            echo "Waiting for another package-manager run to finish:" \
                "process ${holder#* } holds ${holder%% *} (up to $((deadline - SECONDS)) s more)…"
            said=$SECONDS
        fi
        sleep 1
    done
}

# tarvik_apt ARG…: apt-get, after waiting for the package manager's locks,
# within what is left of the one deadline. apt-get waits by itself for the
# dpkg lock (DPkg::Lock::Timeout), which also covers a run that starts between
# the check and the call, but not for the package lists' lock that "update"
# takes: that one the check above covers.
tarvik_apt() {
    local deadline=$TARVIK_APT_DEADLINE
    tarvik_wait_for_apt "$deadline" || return 1
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -q \
        -o DPkg::Lock::Timeout=$((deadline > SECONDS ? deadline - SECONDS : 0)) "$@"
}

# Passes on its input but the lines matching the pattern given; never fails
# for having dropped them all.
tarvik_drop_lines() {
    grep --line-buffered -v -E "$1" || [ "$?" -eq 1 ]
}

# tarvik_install PACKAGE…: installs those that are missing, showing each
# download and each package as it is set up (not a silent minute).
tarvik_install() {
    local missing
    mapfile -t missing < <(tarvik_missing_packages "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    echo "Reading the package lists…"
    tarvik_apt update | tarvik_drop_lines '^(Hit:|Reading package lists)'
    # dpkg's three lines per package shrink to one "Setting up" line each.
    tarvik_apt install -y --no-install-recommends "${missing[@]}" |
        tarvik_drop_lines '^(Selecting previously|Preparing to unpack|Unpacking |\(Reading database)'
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
