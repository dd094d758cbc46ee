# The processes a shell test starts, found by a mark in their environment (Wine hands it on to the
# Windows programs it starts), so that the test sees its own among those of other worktrees. Sourced
# after setting $mark; start programs with KOR_TEST_MARK="$mark" in their environment.
# shellcheck disable=SC2154 # $mark is the sourcing script's

# The value of $2 in the environment of process $1; fails when it is not set there.
environ_of() {
    line=$(tr '\0' '\n' 2>/dev/null <"/proc/$1/environ" | grep -m 1 "^$2=") || return 1
    echo "${line#*=}"
}

# The marked processes whose program (a Windows path, as Wine shows it) is $1.
marked() {
    for cmdline in $(grep -l -a -i "$1" /proc/[0-9]*/cmdline 2>/dev/null); do
        proc=${cmdline%/cmdline}
        [ "$(environ_of "${proc#/proc/}" KOR_TEST_MARK)" = "$mark" ] || continue
        tr '\0' '\n' <"$cmdline" | head -n 1 | tr '\\' '/' | grep -q -i -x "\(.*/\)\{0,1\}$1" && echo "${proc#/proc/}"
    done
}

# The marked process of program $1 once it runs (within a minute).
wait_for() {
    for _ in $(seq 120); do
        pid=$(marked "$1" | head -n 1)
        [ -n "$pid" ] && { echo "$pid"; return; }
        sleep 0.5
    done
    return 1
}

# Ends every marked process.
stop_marked() {
    for proc in /proc/[0-9]*; do
        [ "$(environ_of "${proc#/proc/}" KOR_TEST_MARK)" = "$mark" ] && kill "${proc#/proc/}" 2>/dev/null
    done
    sleep 1
}
