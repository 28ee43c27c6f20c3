#!/usr/bin/env bash
# Installs the packages, builds the program with its tests, and runs every test headless.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The tests also check content against the routing suite's own configuration parser (frr).
install_packages frr
# Without debug information unless asked for (VORNPRO_BUILD_TYPE=RelWithDebInfo): every test
# links the program's library, and with it the build needs about 4 GB of disk instead of 0.6 GB.
build -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE="${VORNPRO_BUILD_TYPE:-Release}"
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)"
