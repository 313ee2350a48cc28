#!/usr/bin/env bash
# Installs what building and testing need on a Debian 12 machine (run as root). Idempotent and quick when all is there.
set -euo pipefail

pkgs=(g++ cmake make googletest libgtest-dev libbenchmark-dev g++-mingw-w64-i686 wine wine32:i386 fonts-wine
      xvfb xauth xdotool imagemagick file procps clang libclang-rt-14-dev locales)

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  missing+=(wine32:i386)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
