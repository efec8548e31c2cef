#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the app need; only the missing ones.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format clang libclang-rt-dev
  libcurl4-openssl-dev nlohmann-json3-dev libicu-dev libssl-dev
  libpango1.0-dev libcairo2-dev libsqlite3-dev libzbar-dev libsdl2-dev
  libjpeg-dev libpng-dev libgif-dev libglib2.0-dev dbus-daemon libsecret-1-dev gnome-keyring
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libwebkit2gtk-4.1-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-wqy-microhei fonts-noto-color-emoji
  python3 xdg-utils
  xvfb xdotool
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  sudo=sudo
else
  sudo=
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
