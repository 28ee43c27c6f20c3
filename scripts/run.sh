#!/usr/bin/env bash
# Installs the packages, builds the program and its sample content, and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
build -DBUILD_TESTING=OFF

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Built. There is no display to show the program on (neither DISPLAY nor WAYLAND_DISPLAY is set)."
    echo "Run it on a virtual display instead:"
    echo "    xvfb-run -a $0"
    exit 1
fi

# The program's folder holds the question bank, the lab database and the pictures, and is the
# working folder of the run.
cd "$BUILD_DIR/bin"
exec ./vornpro
