#!/usr/bin/env bash
# Installs the packages, builds the program with its tests, and runs every test headless.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The tests also check content against the routing suite's own configuration parser (frr).
install_packages frr
build -DBUILD_TESTING=ON
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)"
