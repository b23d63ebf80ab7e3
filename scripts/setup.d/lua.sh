#!/usr/bin/env bash
# Fetches and unpacks the pinned Lua and luabind source packages into deps/.
# A second run finds the stamp and returns at once without touching the network.
set -euo pipefail
cd "$(dirname "$0")/../.."

LUA_VER=5.1.5-9
LUABIND_VER=0.9.1+git20150823+dfsg-3
DEPS=deps
STAMP="$DEPS/.lua-$LUA_VER-luabind-$LUABIND_VER"
LUA_DIR="$DEPS/lua5.1"
LUABIND_DIR="$DEPS/luabind"

if [ -e "$STAMP" ] && [ -f "$LUA_DIR/src/lparser.c" ] && [ -f "$LUABIND_DIR/src/class.cpp" ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
# setup.sh's, which waits while another package manager holds apt's locks.
declare -F apt_get >/dev/null || apt_get() { $SUDO apt-get "$@"; }

has_deb_src() {
  grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
    /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null
}

if ! has_deb_src; then
  echo "setup: adding a deb-src entry for bookworm"
  $SUDO tee /etc/apt/sources.list.d/bookworm-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  apt_get update -q
elif ! apt-cache showsrc lua5.1 2>/dev/null | grep -q "^Version: $LUA_VER"; then
  # The entry exists but the source index was never fetched.
  apt_get update -q
fi

mkdir -p "$DEPS/src"
work=$(mktemp -d "$DEPS/tmp.XXXXXX")
# apt downloads as its own user _apt when run as root; a folder that user may
# write to keeps the download in apt's sandbox.
if [ "$(id -u)" -eq 0 ] && id -u _apt >/dev/null 2>&1; then
  fetch=$(mktemp -d /tmp/torvy-src.XXXXXX)
  chown _apt "$fetch"
else
  fetch=$(mktemp -d)
fi
trap 'rm -rf "$work" "$fetch"' EXIT

need=()
[ -e "$DEPS/src/lua5.1_$LUA_VER.dsc" ] || need+=("lua5.1=$LUA_VER")
[ -e "$DEPS/src/luabind_${LUABIND_VER#*:}.dsc" ] || need+=("luabind=$LUABIND_VER")
if [ "${#need[@]}" -gt 0 ]; then
  echo "setup: downloading ${need[*]}"
  # apt checks each file against the archive's signed index; -qq keeps only
  # its errors and warnings.
  if ! (cd "$fetch" && apt-get source -qq --download-only "${need[@]}"); then
    echo "setup: downloading ${need[*]} failed (see above); nothing was kept," \
      "run scripts/setup.sh again once the network or the apt sources are mended" >&2
    exit 1
  fi
  # The .dsc last: its presence is what tells a later run the package is here.
  for f in "$fetch"/*; do case "$f" in *.dsc) ;; *) mv "$f" "$DEPS/src/" ;; esac; done
  mv "$fetch"/*.dsc "$DEPS/src/"
fi

# dpkg-source checks the tarballs against the sizes and checksums the .dsc
# lists. The .dsc's own signature is by its uploader, whose key is in the
# Debian keyring, not installed here (and luabind's uses SHA-1, which gpgv
# rejects); apt already checked the .dsc against the archive's signed index.
# So gpgv's report that it could not check is dropped; a bad signature stops.
unpack() {
  local name=$1 dsc=$2 out=$3 log
  if ! log=$(dpkg-source -q --skip-patches -x "$dsc" "$out" 2>&1 >/dev/null) ||
     printf '%s\n' "$log" | grep -q '^gpgv: BAD signature'; then
    printf '%s\n' "$log" >&2
    echo "setup: $dsc: its signature or its files' sizes or checksums do not check out" \
      "(see above); remove $DEPS/src/${name}_* and run scripts/setup.sh again to download it afresh" >&2
    exit 1
  fi
  printf '%s\n' "$log" | grep -v -e '^gpgv: ' -e '^$' >&2 || true
}

unpack lua5.1 "$DEPS/src/lua5.1_$LUA_VER.dsc" "$work/lua5.1"
unpack luabind "$DEPS/src/luabind_${LUABIND_VER#*:}.dsc" "$work/luabind"

# Only the patches that matter for a plain static build; 0002 breaks it.
apply() {
  local tree=$1; shift
  for p in "$@"; do
    local f
    f=$(ls "$tree"/debian/patches/"$p"* | head -n1)
    patch -s -p1 -d "$tree" < "$f"
  done
}
apply "$work/lua5.1" 0003 0004
apply "$work/luabind" 02

rm -rf "$LUA_DIR" "$LUABIND_DIR"
mv "$work/lua5.1" "$LUA_DIR"
mv "$work/luabind" "$LUABIND_DIR"
rm -f "$DEPS"/.lua-*
touch "$STAMP"
echo "setup: lua and luabind sources ready in $DEPS/ (checksums checked)"
