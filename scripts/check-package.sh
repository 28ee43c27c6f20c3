#!/usr/bin/env bash
# For a CI machine, as root: builds and checks the Debian package (package.sh), installs it,
# starts the installed launcher as two new users under xvfb-run and checks that each sees the
# main window and gets a question bank of their own that opens, that the simulator reads the lab
# database in the read-only data folder, and that one user's marks never reach the other's bank.
# Removes the package and the users afterwards.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "check-package.sh installs a package and adds users: run it as root, on a CI machine." >&2
    exit 1
fi

install_packages sqlite3 x11-utils xdotool
"$PROJECT_DIR/scripts/package.sh"
deb=$(ls "${VORNPRO_PACKAGE_BUILD_DIR:-$PROJECT_DIR/build-package}"/*.deb)

users=(tessaron-check-ann tessaron-check-bob)
session=$(mktemp /tmp/tessaron-session.XXXXXX)
cleanup() {
    for user in "${users[@]}"; do
        # The user's last processes may still be ending.
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            id "$user" >/dev/null 2>&1 || break
            userdel -r "$user" 2>/dev/null || sleep 1
        done
        if id "$user" >/dev/null 2>&1; then
            echo "Could not remove the user $user." >&2
        fi
    done
    rm -f "$session"
    if dpkg-query -W -f='${Status}' tessaron 2>/dev/null | grep -q "install ok installed"; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y tessaron >/dev/null
        echo "Removed the package again."
    fi
}
trap cleanup EXIT

echo "Installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"

# The session runs as the new user, who may not be able to read this clone.
install -m 0755 "$PROJECT_DIR/scripts/installed-session.sh" "$session"
for user in "${users[@]}"; do
    userdel -r "$user" 2>/dev/null || true
    useradd --create-home --shell /bin/bash "$user"
done

run_session() {
    local user=$1
    shift
    runuser -u "$user" -- env -i HOME="$(getent passwd "$user" | cut -d: -f6)" USER="$user" \
        PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
        xvfb-run -a -s "-screen 0 1366x768x24" "$session" "$@"
}

echo "First start as ${users[0]}, who then marks an answer"
run_session "${users[0]}" first-start mark
echo "First start as ${users[1]}"
run_session "${users[1]}" first-start
echo "Second start as ${users[0]}"
run_session "${users[0]}" again

# Nothing under the installation prefix was written at run time.
changed=$(dpkg --verify tessaron) || true
if [ -n "$changed" ]; then
    echo "FAILED: installed files changed at run time:" >&2
    echo "$changed" >&2
    exit 1
fi
echo "No installed file changed."

bank=.local/share/tessaron/vorn09.mdb
marks() {
    runuser -u "$1" -- sqlite3 "$(getent passwd "$1" | cut -d: -f6)/$bank" \
        "SELECT count(*) FROM exam1 WHERE correctanswer1 = 1 AND id = (SELECT min(id) FROM exam1);"
}
if [ "$(marks "${users[0]}")" != 1 ] || [ "$(marks "${users[1]}")" != 0 ]; then
    echo "FAILED: each user does not keep their own marks (${users[0]}: $(marks "${users[0]}"), ${users[1]}: $(marks "${users[1]}"))" >&2
    exit 1
fi
echo "Each user keeps their own marks."
echo "The installed package passed its checks."
