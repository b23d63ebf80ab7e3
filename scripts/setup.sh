#!/usr/bin/env bash
# Installs everything the project needs on Debian 12. Idempotent: a machine
# that already has every package pays for one dpkg query, and nothing at all
# while the stamp stands.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git ca-certificates
  googletest libgtest-dev libgmock-dev
  libsdl2-dev libepoxy-dev libglu1-mesa-dev libgl1-mesa-dri mesa-utils
  libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev libboost-dev
  libopenal-dev libsndfile1-dev
  xvfb xauth xdotool fonts-dejavu-core
  dpkg-dev
  clang libclang-rt-14-dev llvm
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The stamp holds the package list; it stands while dpkg's database has not
# changed since it was written, so an unchanged machine asks dpkg nothing.
stamp="$(dirname "$0")/../build/.setup-packages"
wanted="${PACKAGES[*]}"
if [ -f "$stamp" ] && [ "$stamp" -nt /var/lib/dpkg/status ] &&
   [ "$(<"$stamp")" = "$wanted" ]; then
  :
else
  # One query for all of them; dpkg-query fails when it has never heard of one.
  installed=" $(dpkg-query -W -f='${Status} ${Package}\n' "${PACKAGES[@]}" 2>/dev/null |
    awk '$2 == "ok" && $3 == "installed" { sub(/:.*/, "", $4); printf "%s ", $4 }' || true)"
  missing=()
  for p in "${PACKAGES[@]}"; do
    case "$installed" in *" $p "*) ;; *) missing+=("$p") ;; esac
  done

  if [ "${#missing[@]}" -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
  mkdir -p "$(dirname "$stamp")"
  printf '%s\n' "$wanted" > "$stamp"
fi

# Further steps (dependency sources) are appended below by their owners.
for step in "$(dirname "$0")"/setup.d/*.sh; do
  [ -e "$step" ] || continue
  bash "$step"
done
echo "setup: done"
