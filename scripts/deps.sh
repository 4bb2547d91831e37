#!/usr/bin/env bash
# Installs the Debian packages a task needs: "build" to build and run the
# client, "test" for the test run as well. As root it installs them; as
# anyone else it prints the exact command to run and fails.
set -euo pipefail

# xterm, telnet and x3270 run the telnet and 3270 sessions of the default settings;
# qt6-image-formats-plugins reads WebP and TIFF pictures; libssl-dev brings
# OpenSSL for gophers:// and its certificates; qt6-tools-dev and
# qt6-l10n-tools build the translations, qt6-translations-l10n has Qt's own.
build_pkgs=(cmake g++ make pkg-config python3 qt6-base-dev qt6-base-dev-tools libgl-dev
            qt6-gtk-platformtheme libssl-dev fonts-dejavu-core xdg-utils shared-mime-info xterm telnet x3270
            qt6-image-formats-plugins qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
# appstream, man-db and dpkg-dev (with binutils) check the metadata, the
# manual page and the Debian package that cpack builds; libxcb-damage0-dev
# lets the start-up benchmark watch the screen of its Xvfb; qt6-svg-dev lets
# tools/appicon write the scalable icon and the install test draw it; xclip
# pastes from the clipboard as another program does.
test_pkgs=(pygopherd gophernicus socat curl lynx xvfb xauth poppler-utils desktop-file-utils xterm telnet xclip
           appstream man-db groff-base dpkg-dev binutils qt6-image-formats-plugins libxcb-damage0-dev qt6-svg-dev)

want=("${build_pkgs[@]}")
if [[ "${1:-build}" == "test" ]]; then
    want+=("${test_pkgs[@]}")
fi

missing=()
for p in "${want[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
    echo "Tarnwick needs these packages first:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# Package scripts must not start services on our ports: the tests start
# their own servers on loopback.
if [[ ! -e /usr/sbin/policy-rc.d ]]; then
    printf '#!/bin/sh\nexit 101\n' > /usr/sbin/policy-rc.d && chmod +x /usr/sbin/policy-rc.d
    trap 'rm -f /usr/sbin/policy-rc.d' EXIT
fi
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
