#!/usr/bin/env bash
# Builds the Debian package (build-package/tessaron_<version>_<arch>.deb) and checks it: the
# desktop entry, the AppStream metainfo and the package itself (lintian).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

PACKAGE_BUILD_DIR=${VORNPRO_PACKAGE_BUILD_DIR:-$PROJECT_DIR/build-package}

install_packages dpkg-dev file fakeroot lintian desktop-file-utils appstream

# A build of its own, with the flags a Debian build uses (hardening included), installed under
# /usr so that the paths the manual pages name are the installed ones.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S "$PROJECT_DIR" -B "$PACKAGE_BUILD_DIR" -G Ninja -DBUILD_TESTING=OFF \
        -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$PACKAGE_BUILD_DIR"
rm -f "$PACKAGE_BUILD_DIR"/*.deb
(cd "$PACKAGE_BUILD_DIR" && cpack -G DEB)

echo "Checking the desktop entry and the metainfo"
desktop-file-validate "$PACKAGE_BUILD_DIR"/packaging/*.desktop
appstreamcli validate --no-net --explain "$PACKAGE_BUILD_DIR"/packaging/*.metainfo.xml

deb=$(ls "$PACKAGE_BUILD_DIR"/*.deb)
echo "Checking $deb with lintian"
lintian --fail-on error,warning --info "$deb"
echo "Package: $deb"
