# Shared by scripts/play and scripts/test: installs what the build needs from
# Debian's packages, only when something is missing.
# shellcheck shell=bash

BRISKO_PACKAGES=(g++ make cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
                 qt6-base-dev libgl-dev libsdl2-dev fonts-liberation2 fonts-dejavu-core
                 dpkg-dev desktop-file-utils file python3 appstream lintian man-db
                 shared-mime-info libxml2-utils
                 xvfb xdotool x11-utils openbox python3-pil)

# The browser build: Debian's emscripten, node-acorn for its JavaScript
# optimiser (found on NODE_PATH), and brotli for the site's precompressed files.
BRISKO_WEB_PACKAGES=(emscripten node-acorn nodejs brotli)

brisko_install_missing() {
    local missing=() p
    for p in "${BRISKO_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "These Debian packages are missing: ${missing[*]}" >&2
            echo "Run as root: apt-get update && apt-get install -y ${missing[*]}" >&2
            exit 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq || true
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

brisko_jobs() { nproc 2>/dev/null || echo 2; }

# The environment of the browser build in BUILD_DIR. Debian's emscripten
# ships its libraries (libc, libc++, embind) prebuilt in a read-only cache;
# where that cache is missing, emscripten builds them on first use into the
# build directory (about five and a half minutes on two busy cores). Its optimiser finds Debian's acorn on NODE_PATH.
brisko_web_env() {
    local build=$1
    mkdir -p "$build"
    if [ ! -e /usr/share/emscripten/cache/sysroot_install.stamp ]; then
        export EM_CACHE="$(cd "$build" && pwd)/emcache"
        export EM_FROZEN_CACHE=""
    fi
    export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
}

# The browser tests: Debian's Chromium, driven by puppeteer-core from npm
# (no browser download: it drives /usr/bin/chromium). npm comes with some
# builds of nodejs and as a package of its own with Debian's.
BRISKO_BROWSER_PACKAGES=(chromium nodejs fonts-liberation2)

brisko_install_browser() {
    local extra=()
    command -v npm >/dev/null 2>&1 || extra+=(npm)
    brisko_install_missing "${BRISKO_BROWSER_PACKAGES[@]}" "${extra[@]}"
}
