#!/usr/bin/env bash
# The state file through a power cut: a save flushes its image before the
# rename and syncs the folder after it, and a file system cut off right
# after a save brings back the saved image.
# Usage: durability.sh flush|powercut BIN_DIR WORK_DIR
# powercut needs root and a loop device; without them it is skipped (77).
set -euo pipefail
case_name=$1
bin=$2
work=$3/durability-$case_name
rm -rf "$work"
mkdir -p "$work"
fail() {
    echo "FAIL: $case_name: $*" >&2
    exit 1
}

case "$case_name" in
flush)
    # The system calls of two writes in a fresh folder: the first makes the
    # file, both save it.
    export ORVANE_SIM_STATE=$work/card/state
    mkdir "$work/card"
    for value in 0x11 0x22; do
        # The leak checker cannot run under ptrace; the other runs check leaks.
        ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -e trace=openat,fdatasync,fsync,rename,linkat,close \
            -o "$work/trace-$value" "$bin/orvane-sim" lvttl "$value"
    done
    # Each save's order, by descriptor: image written and flushed, renamed
    # over the file, then the folder opened and synced.
    check() { # trace file
        awk -v folder="\"$work/card\"" -v state="\"$ORVANE_SIM_STATE\"" '
            /openat\(.*\.new", O_WRONLY\|O_CREAT\|O_EXCL/ { image = $NF; step = "open" }
            step == "open" && $2 ~ "^fdatasync\\(" image "\\)" { step = "flushed" }
            step == "flushed" && /^[0-9]+ +rename\(/ && index($0, state) { step = "renamed" }
            step == "renamed" && /openat\(/ && index($0, folder) && /O_DIRECTORY/ { dir = $NF; step = "opened" }
            step == "opened" && $2 ~ "^fsync\\(" dir "\\)" { step = "synced" }
            END { print step }' "$1"
    }
    for value in 0x11 0x22; do
        got=$(check "$work/trace-$value")
        [ "$got" = synced ] || fail "save of $value stopped at '${got:-nothing}': $(cat "$work/trace-$value")"
    done
    # The file made by the first write: a nameless image, flushed, linked in,
    # then the folder synced.
    grep -q 'O_TMPFILE' "$work/trace-0x11" || fail "the new file was not made nameless"
    awk '/O_TMPFILE/ { fd = $NF } fd != "" && $2 ~ "^fdatasync\\(" fd "\\)" { flushed = 1 }
         flushed && /linkat\(/ { linked = 1 } linked && /^[0-9]+ +fsync\(/ { print "ok"; exit }' \
        "$work/trace-0x11" | grep -q ok || fail "the new file was not flushed, linked and synced"
    [ "$("$bin/orvane-sim" status | sed -n 2p)" = "card 0: inputs 0x0000  lvttl 0x22  direction 0x00" ] ||
        fail "status: $("$bin/orvane-sim" status)"
    ;;
powercut)
    if [ "$(id -u)" != 0 ] || ! command -v mkfs.ext4 >/dev/null; then
        echo "SKIP: needs root and mkfs.ext4"
        exit 77
    fi
    image=$work/disk.img
    mnt=$work/mnt
    mkdir "$mnt"
    truncate -s 32M "$image"
    mkfs.ext4 -q "$image"
    # ext4 without its rename heuristic, as btrfs and others behave.
    if ! mount -o loop,noauto_da_alloc "$image" "$mnt" 2>"$work/mount.err"; then
        echo "SKIP: no loop mount here: $(cat "$work/mount.err")"
        exit 77
    fi
    trap 'umount "$mnt" 2>/dev/null || true' EXIT
    export ORVANE_SIM_STATE=$mnt/state
    for round in 1 2 3; do
        value=$(printf '0x%02X' $((round * 17)))
        "$bin/orvane-sim" lvttl "$value"
        # Cut off at once: what was not on the disk yet is lost, as in a
        # power cut (FS_IOC_SHUTDOWN, without flushing the journal).
        if ! python3 -c 'import fcntl, os, struct, sys
fd = os.open(sys.argv[1], os.O_RDONLY)
fcntl.ioctl(fd, 0x8004587d, struct.pack("I", 2))' "$mnt" 2>"$work/shutdown.err"; then
            echo "SKIP: the file system cannot be cut off here: $(tail -n 1 "$work/shutdown.err")"
            exit 77
        fi
        umount "$mnt"
        mount -o loop,noauto_da_alloc "$image" "$mnt"
        got=$("$bin/orvane-sim" status 2>&1 | sed -n 2p)
        [ "$got" = "card 0: inputs 0x0000  lvttl $value  direction 0x00" ] ||
            fail "round $round: after the cut the card shows '$got' ($(ls -la "$mnt" | tr '\n' ';'))"
    done
    ;;
*)
    echo "usage: durability.sh flush|powercut BIN_DIR WORK_DIR" >&2
    exit 2
    ;;
esac
echo "PASS: $case_name"
