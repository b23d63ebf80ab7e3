#!/usr/bin/env bash
# Installs everything the project needs on Debian 12. Idempotent: a machine
# that already has every package only pays for one dpkg query.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git ca-certificates
  googletest libgtest-dev libgmock-dev
  libsdl2-dev libepoxy-dev libglu1-mesa-dev libgl1-mesa-dri mesa-utils
  libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev libboost-dev
  libopenal-dev libsndfile1-dev
  xvfb xauth xdotool fonts-dejavu-core
  dpkg-dev
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Further steps (dependency sources) are appended below by their owners.
for step in "$(dirname "$0")"/setup.d/*.sh; do
  [ -e "$step" ] || continue
  bash "$step"
done
echo "setup: done"
