# shellcheck shell=bash
# Shared by the benchmarks that run the program beside its peers under Xvfb
# against the sample site (bench/startup, bench/idle). Source it after
# tests/e2e/lib.sh.

# Every process whose ancestry leads to PID, PID included.
tree_of() {
    local pid=$1 child
    echo "$pid"
    for child in $(ps -o pid= --ppid "$pid"); do tree_of "$child"; done
}

# The process tree's proportional set size in KiB.
pss_kib() {
    local total=0 p kb
    for p in $(tree_of "$1"); do
        kb=$(awk '/^Pss:/ { print $2 }' "/proc/$p/smaps_rollup" 2>/dev/null || echo 0)
        total=$((total + ${kb:-0}))
    done
    echo "$total"
}

# One line per thread of the process tree: "PID/TID MICROSECONDS
# PROCESS:THREAD", MICROSECONDS the time the thread has run on a processor
# so far: the scheduler's own account (/proc/PID/task/TID/schedstat), exact
# where the clock ticks of /proc/PID/stat are sampled in hundredths of a
# second and read 0 for a thread that woke briefly a few times.
thread_cpu_us() {
    local p task process name ns rest
    for p in $(tree_of "$1"); do
        process=$(cat "/proc/$p/comm" 2>/dev/null) || continue
        for task in /proc/"$p"/task/*; do
            name=$(cat "$task/comm" 2>/dev/null) || continue
            read -r ns rest <"$task/schedstat" 2>/dev/null || continue
            printf '%s/%s %d %s:%s\n' "$p" "${task##*/}" $((ns / 1000)) "${process// /_}" "${name// /_}"
        done
    done
}

# The peers that are installed besides the minimal browser: appends their
# keys to the array `keys` and fills `label`, `pages` and `command` for them
# (declared by the caller). The command holds PROFILE where a fresh profile
# folder goes. URL is the page they open. BENCH_PEERS=none leaves them out
# (a quicker call when only the program changed).
add_installed_peers() {
    local url=$1
    [[ ${BENCH_PEERS:-} == none ]] && return 0
    if command -v chromium >/dev/null 2>&1; then
        keys+=(chromium)
        label[chromium]="chromium --app"
        pages[chromium]=1
        command[chromium]="chromium --no-sandbox --disable-gpu --no-first-run --disable-background-networking
            --disable-component-update --disable-sync --user-data-dir=PROFILE --app=$url"
    fi
    if command -v surf >/dev/null 2>&1; then
        keys+=(surf)
        label[surf]="surf"
        pages[surf]=1
        command[surf]="surf $url"
    fi
}

# goal RATIO MOST: "(goal: at most MOST, met)" or "... missed".
goal() {
    awk -v ratio="$1" -v most="$2" \
        'BEGIN { printf "(goal: at most %.2f, %s)", most, ratio <= most ? "met" : "missed" }'
}
