#!/usr/bin/env bash
# One desktop session of a user of the installed package, run by check-package.sh inside
# xvfb-run as that user:
#   installed-session.sh first-start|again [mark]
# Starts the launcher as the desktop entry does, waits for the main window, checks the user's
# data folder and the program's working folder, opens the router simulator from the menu and
# reads the lab database through the data source it registered. With "mark", marks the first
# answer of exam 1 in the user's bank after the program has ended.
set -euo pipefail

mode=$1
mark=${2:-}
data=${XDG_DATA_HOME:-$HOME/.local/share}/tessaron
log=$(mktemp)
pid=

fail() {
    echo "FAILED ($(id -un)): $*" >&2
    echo "--- what the launcher and the program wrote:" >&2
    cat "$log" >&2
    exit 1
}

stop_program() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    fi
}
trap 'stop_program; rm -f "$log"' EXIT

# A visible window of the program with the given title. Its class, "vornpro", is what the
# desktop entry's StartupWMClass names.
find_window() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        if xprop -id "$id" WM_CLASS | grep -q '= "vornpro", "vornpro"$'; then
            echo "$id"
            return 0
        fi
    done
}

# Waits up to a minute for the window; fails early when the program has ended.
wait_for_window() {
    local id
    for _ in $(seq 120); do
        id=$(find_window "$1")
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.5
    done
    return 1
}

if [ "$mode" = first-start ] && [ -e "$data" ]; then
    fail "$data exists before the first start"
fi

# What the desktop entry runs.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/org.tessaron.Tessaron.desktop)
$exec_line >"$log" 2>&1 &
pid=$!

main=$(wait_for_window Tessaron) || fail "the main window did not appear"
echo "The main window appeared."

[ "$(readlink "/proc/$pid/exe")" = /usr/libexec/tessaron/vornpro ] \
    || fail "the program running is $(readlink "/proc/$pid/exe")"
[ "$(readlink "/proc/$pid/cwd")" = "$data" ] \
    || fail "the program works in $(readlink "/proc/$pid/cwd"), not in $data"
bank=$data/vorn09.mdb
if ! [ -f "$bank" ] || ! [ -O "$bank" ] || ! [ -w "$bank" ]; then
    fail "$bank is not a bank of the user's own"
fi
[ -f "$data/simulator-logo.gif" ] || fail "the logo was not copied"
[ ! -e "$data/commandsbackup_vorn.mdb" ] || fail "the lab database was copied"
# A fresh copy must pass the content tool's checks; a later start finds the user's own bank,
# marks and all, which check-package.sh looks at.
if [ "$mode" = first-start ]; then
    (cd "$data" && vornpro-content check-bank vorn09.mdb) || fail "the bank in $data does not open"
    echo "The data folder holds the user's own bank, and it opens."
fi

# Exam menu, "TALVO MERIX Lab Exam &Simulations".
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers alt+e
sleep 1
xdotool key --clearmodifiers s
wait_for_window "Router SImulator" >/dev/null \
    || fail "the router simulator did not open (or ended the program)"
grep -qx "Database *= */usr/share/tessaron/commandsbackup_vorn.mdb" "$HOME/.odbc.ini" \
    || fail "rlab5 does not point at the installed lab database: $(cat "$HOME/.odbc.ini")"
labs=$(echo "SELECT count(*) FROM labs;" | isql -b -d, rlab5 2>&1) || fail "isql rlab5: $labs"
[ "${labs//[^0-9]/}" -gt 0 ] || fail "isql rlab5 read no labs: $labs"
echo "The simulator read the lab database from the read-only data folder ($labs labs)."

stop_program
if [ "$mark" = mark ]; then
    sqlite3 "$bank" "UPDATE exam1 SET correctanswer1 = 1 WHERE id = (SELECT min(id) FROM exam1);"
fi
