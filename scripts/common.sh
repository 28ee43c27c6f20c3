# Shared by the scripts here: installs what the build needs on Debian 12 and builds.
set -euo pipefail

PROJECT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${VORNPRO_BUILD_DIR:-$PROJECT_DIR/build}
PACKAGES=(cmake ninja-build g++ pkg-config xauth qt6-base-dev qt6-charts-dev libqt6sql6-sqlite
          libqt6sql6-odbc unixodbc unixodbc-dev libsqliteodbc xvfb poppler-utils librsvg2-bin)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
    fi
}

build() {
    cmake -S "$PROJECT_DIR" -B "$BUILD_DIR" -G Ninja "$@"
    cmake --build "$BUILD_DIR"
}
