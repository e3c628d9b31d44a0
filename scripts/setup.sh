#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need. Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libqt6webenginewidgets6 qt6-l10n-tools
  qt6-translations-l10n
  libgl1-mesa-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth
  python3-pyftpdlib vsftpd openssl openssh-server openssh-client
  poppler-utils
  desktop-file-utils appstream file dpkg-dev
  libxml2-utils
  fonts-dejavu-core
  libtidy-dev tidy
  libuchardet-dev
  zlib1g-dev
  libhunspell-dev hunspell-cs hunspell-en-us
  qtkeychain-qt6-dev gnome-keyring dbus
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
