#!/usr/bin/env bash
# The set-up's installs against a stand-in apt-get and a lock file of this
# test (flock's lock shows in /proc/locks as the package manager's would): it
# waits while the lock is held and says so, gives up after its bound without
# calling apt-get, passes apt-get's failure on, and shows each package as it
# is set up while dropping dpkg's noise.
# Usage: check_bootstrap.sh BOOTSTRAP_SH
set -euo pipefail
bootstrap=$1
work=$(mktemp -d)
holder=
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null
    [ -f "$work/lock.holder" ] && kill "$(cat "$work/lock.holder")" 2>/dev/null
    rm -rf "$work"' EXIT

mkdir "$work/bin"
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$CALLS"
case " $* " in
*" install "*)
    printf '%s\n' "Selecting previously unselected package foo." \
        "Preparing to unpack .../foo_1.0_amd64.deb ..." "Unpacking foo (1.0) ..." \
        "Get:1 http://deb.example/ foo 1.0" "Setting up foo (1.0) ..." ;;
*" update "*)
    printf '%s\n' "Hit:1 http://deb.example/ stable InRelease"
    # apt-get's own wait for the dpkg lock, within the timeout it was given.
    [ -z "${UPDATE_TAKES:-}" ] || sleep "$UPDATE_TAKES"
    # Another package-manager run takes the lock as this one ends; its
    # output goes elsewhere, or the set-up's pipe would wait for it.
    if [ -n "${RELOCK:-}" ]; then
        (flock 9 && exec sleep 60) 9>"$RELOCK" >/dev/null 2>&1 &
        echo "$!" >"$RELOCK.holder"
        for _ in $(seq 50); do
            grep -q ":$(stat -c %i "$RELOCK") " /proc/locks && break
            sleep 0.1
        done
    fi ;;
esac
exit "${STUB_STATUS:-0}"
STUB
chmod +x "$work/bin/apt-get"
touch "$work/lock"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# install [LOCK_WAIT]: runs tarvik_install foo as ./run does; output in $out,
# exit status in $status, seconds taken in $took. LOCK_WAIT "unset" leaves the
# bound to the set-up's default.
install() {
    : >"$work/calls"
    local start=$SECONDS bound=(TARVIK_APT_LOCK_WAIT="${1:-60}")
    [ "${1:-}" = unset ] && bound=(-u TARVIK_APT_LOCK_WAIT)
    set +e
    out=$(env "${bound[@]}" CALLS="$work/calls" PATH="$work/bin:$PATH" bash -c '
        set -euo pipefail
        source "$0"
        TARVIK_APT_LOCKS=("$1/missing-lock" "$1/lock")
        tarvik_missing_packages() { echo foo; }
        tarvik_install foo' "$bootstrap" "$work" 2>&1)
    status=$?
    set -e
    took=$((SECONDS - start))
}

hold_lock() { # seconds
    # The lock goes with the open file to sleep, so the holder is one process.
    (flock 9 && exec sleep "$1") 9>"$work/lock" &
    holder=$!
    local i
    for i in $(seq 50); do
        grep -q ":$(stat -c %i "$work/lock") " /proc/locks && return 0
        sleep 0.1
    done
    fail "the lock holder did not take the lock"
}

# Free: both calls, with apt-get's own wait for the dpkg lock, and progress.
install
[ "$status" -eq 0 ] || fail "free lock: status $status: $out"
grep -q '^-q -o DPkg::Lock::Timeout=[1-9][0-9]* update$' "$work/calls" ||
    fail "update not called with a lock timeout: $(cat "$work/calls")"
grep -q '^-q -o DPkg::Lock::Timeout=[1-9][0-9]* install -y --no-install-recommends foo$' \
    "$work/calls" || fail "install not called with a lock timeout: $(cat "$work/calls")"
grep -q '^Setting up foo (1.0)' <<<"$out" || fail "no progress shown: $out"
grep -q '^Get:1 ' <<<"$out" || fail "downloads not shown: $out"
grep -q -E '^(Selecting|Preparing|Unpacking|Hit:)' <<<"$out" && fail "dpkg's noise shown: $out"
grep -q 'Waiting' <<<"$out" && fail "said it waits with the lock free: $out"

# Without a bound of the user's: ten minutes, as the README says.
install unset
grep -q '^-q -o DPkg::Lock::Timeout=\(599\|600\) install ' "$work/calls" ||
    fail "default bound is not ten minutes: $(cat "$work/calls")"

# Held for 3 s: says it waits, naming the holder, then installs.
hold_lock 3
install
wait "$holder" || true
holder=
[ "$status" -eq 0 ] || fail "held lock: status $status: $out"
grep -q "^Waiting for another package-manager run to finish: process [0-9]* (.*) holds $work/lock" \
    <<<"$out" || fail "did not say it waits: $out"
[ "$(grep -c '^-q ' "$work/calls")" -eq 2 ] || fail "apt-get not called twice after the wait"
[ "$took" -ge 2 ] || fail "did not wait for the lock (took $took s)"

# Held past the bound: gives up with a reason and never calls apt-get.
hold_lock 30
install 2
[ "$status" -ne 0 ] || fail "gave up but reported success: $out"
grep -q 'still busy' <<<"$out" || fail "no reason given on giving up: $out"
[ -s "$work/calls" ] && fail "apt-get called although the lock stayed held: $(cat "$work/calls")"
[ "$took" -le 10 ] || fail "waited $took s with a bound of 2 s"
kill "$holder"
wait "$holder" 2>/dev/null || true
holder=

# Held before the first call and again before the second: the bound is for
# all the waiting of one run, not for each call (6 s in all; a bound per call
# would wait 6 s more at the second).
hold_lock 5
RELOCK=$work/lock install 6
wait "$holder" || true
holder=
[ "$status" -ne 0 ] || fail "gave up at the second call but reported success: $out"
grep -q 'still busy' <<<"$out" || fail "no reason given on giving up at the second call: $out"
grep -q ' install ' "$work/calls" && fail "install called although the lock stayed held"
[ "$took" -le 8 ] || fail "waited $took s in all with a bound of 6 s"
kill "$(cat "$work/lock.holder")" 2>/dev/null || true
rm -f "$work/lock.holder"

# The first call takes 4 s of a 10 s bound (apt-get waiting by itself for
# the dpkg lock): the second gets what is left, not the whole bound again.
UPDATE_TAKES=4 install 10
[ "$status" -eq 0 ] || fail "slow first call: status $status: $out"
timeout=$(sed -n 's/^-q -o DPkg::Lock::Timeout=\([0-9]*\) install .*/\1/p' "$work/calls")
[ -n "$timeout" ] && [ "$timeout" -ge 1 ] && [ "$timeout" -le 6 ] ||
    fail "second call's lock timeout is '$timeout' s, not what is left of 10 s after 4 s"

# apt-get's failure is the set-up's failure, even with its output filtered.
STUB_STATUS=100 install
[ "$status" -ne 0 ] || fail "apt-get failed but the install reported success"

[ "$failures" -eq 0 ] && echo "set-up: all cases passed"
exit $((failures > 0))
