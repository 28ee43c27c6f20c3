#!/usr/bin/env bash
# Installs the packages, builds the program with its tests, and runs every test headless.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
build -DBUILD_TESTING=ON
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)"
