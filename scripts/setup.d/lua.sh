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
  $SUDO apt-get update -q
elif ! apt-cache showsrc lua5.1 2>/dev/null | grep -q "^Version: $LUA_VER"; then
  # The entry exists but the source index was never fetched.
  $SUDO apt-get update -q
fi

mkdir -p "$DEPS/src"
work=$(mktemp -d "$DEPS/tmp.XXXXXX")
trap 'rm -rf "$work"' EXIT

(
  cd "$DEPS/src"
  need=()
  [ -e "lua5.1_$LUA_VER.dsc" ] || need+=("lua5.1=$LUA_VER")
  [ -e "luabind_${LUABIND_VER#*:}.dsc" ] || need+=("luabind=$LUABIND_VER")
  if [ "${#need[@]}" -gt 0 ]; then
    echo "setup: downloading ${need[*]}"
    # apt's sandbox user may not write here; the download still succeeds.
    apt-get source -q --download-only "${need[@]}"
  fi
)

rm -rf "$LUA_DIR" "$LUABIND_DIR"
dpkg-source -q --skip-patches -x "$DEPS/src/lua5.1_$LUA_VER.dsc" "$work/lua5.1" >/dev/null
dpkg-source -q --skip-patches -x "$DEPS/src/luabind_$LUABIND_VER.dsc" "$work/luabind" >/dev/null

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

mv "$work/lua5.1" "$LUA_DIR"
mv "$work/luabind" "$LUABIND_DIR"
rm -f "$DEPS"/.lua-*
touch "$STAMP"
echo "setup: lua and luabind sources ready in $DEPS/"
