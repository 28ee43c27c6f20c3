#!/usr/bin/env bash
# Pictures of every window, taken under a virtual display on the shipped content:
#   ./scripts/screenshots.sh [out-folder] [--dark]
#   QT_SCALE_FACTOR=2 ./scripts/screenshots.sh build/windowshots-x2
# The metainfo's screenshots (packaging/screenshots/*.png) are Form211, Form3 and
# frmLabPractise of a plain run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
cmake -S "$PROJECT_DIR" -B "$BUILD_DIR" -G Ninja -DBUILD_TESTING=ON
cmake --build "$BUILD_DIR" --target vornpro-windowshots installed_content

out=${1:-$BUILD_DIR/windowshots}
private=$(mktemp -d)
trap 'rm -rf "$private"' EXIT
# The simulator registers its data source, and settings are read: both in a private folder.
ODBCINI=$private/odbc.ini XDG_CONFIG_HOME=$private/config \
    xvfb-run -a -s "-screen 0 1920x1200x24" \
    "$BUILD_DIR/tests/install/vornpro-windowshots" "$BUILD_DIR/packaging/content" "$out" "${@:2}"
echo "Pictures in $out"
