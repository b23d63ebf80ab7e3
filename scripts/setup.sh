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

# Whether another process holds one of apt's or dpkg's locks now: they are
# fcntl locks, which /proc/locks lists by inode.
apt_lock_held() {
  local lock inode
  for lock in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock \
    /var/cache/apt/archives/lock; do
    inode=$(stat -c %i "$lock" 2>/dev/null) || continue
    if grep -q ":$inode " /proc/locks 2>/dev/null; then return 0; fi
  done
  return 1
}

# apt-get with these arguments, once no other package manager (another
# set-up, the system's own updates) holds apt's locks: it fails at once on a
# held lock, and only the dpkg lock has an option to wait for. Waits up to
# half an hour, and says so once.
apt_get() {
  local said="" start=$SECONDS status
  while :; do
    if apt_lock_held && ((SECONDS - start < 1800)); then
      if [ -z "$said" ]; then echo "setup: waiting for another package manager (apt/dpkg lock)"; fi
      said=1
      sleep 1
      continue
    fi
    status=0
    $SUDO apt-get -o DPkg::Lock::Timeout=1800 "$@" || status=$?
    # Another one took a lock between the look and the call: wait for it.
    if [ "$status" -ne 0 ] && apt_lock_held && ((SECONDS - start < 1800)); then continue; fi
    return "$status"
  done
}
# For the steps below.
export -f apt_lock_held apt_get

# Two set-ups of one tree at once (the test command in one terminal, the run
# command in another) would both install and fetch: the second waits for the
# first, and then mostly finds nothing left to do. flock holds the lock and
# passes no copy of it on: a server the set-up starts must not keep it.
build="$(dirname "$0")/../build"
if [ -z "${TORVY_SETUP_LOCKED:-}" ]; then
  mkdir -p "$build"
  if ! flock -n "$build/.setup.lock" true; then
    echo "setup: waiting for another set-up of this tree"
  fi
  TORVY_SETUP_LOCKED=1 exec flock -o "$build/.setup.lock" bash "$0" "$@"
fi

# The stamp holds the package list; it stands while dpkg's database has not
# changed since it was written, so an unchanged machine asks dpkg nothing.
stamp="$build/.setup-packages"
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
    apt_get update -q
    apt_get install -y -q --no-install-recommends "${missing[@]}"
  fi
  printf '%s\n' "$wanted" > "$stamp"
fi

# Further steps (dependency sources) are appended below by their owners.
for step in "$(dirname "$0")"/setup.d/*.sh; do
  [ -e "$step" ] || continue
  bash "$step"
done
echo "setup: done"
