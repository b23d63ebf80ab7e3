#!/usr/bin/env bash
# Runs a game on the engine:  bash scripts/run.sh [GAME_FOLDER]
# Sets the machine up, builds the optimised configuration when needed and
# starts the engine in the game's working folder. The game folder defaults to
# the demo in game/.
# The working folder is one per game folder, kept and reused: links to the
# game's files (so an edit, a new or a removed file is seen at the next F12),
# the engine's torvy/ scripts where the game brings none, and the font as
# Miramo.ttf when the game has none. Files the game writes under a bare name
# (screenshots, profiles) stay in it.
# With no display (DISPLAY unset) it starts a virtual one, hands the game the
# arguments "screenshot FILE", lets it run and prints the picture's path when
# there is one. FILE is screenshot.png in the working folder, or
# screenshot-2.png (-3, ...) while other starts without a display on the same
# game run; each name's lock is the file .NAME.lock beside it. The exit
# status is the game's.
# TORVY_BUILD_DIR names another configured build folder to take the engine
# from (the tests run their own build's). TORVY_RUN_BEFORE_LOCK is for tests
# only: a command run with the picture's path as $1 after a start without a
# display opened that name's lock and before it takes it, so that a test can
# hold a start there. TORVY_RUN_STOP_AFTER is for tests only too: the seconds
# after which a start without a display stops its game (a whole number, at
# least 1), 60 when unset.
set -euo pipefail
# Ctrl-C during the set-up ends the command even where a step swallows it.
trap 'exit 130' INT
trap 'exit 143' TERM

# A line on standard error. Where its reader has gone (a closed pipe) the
# line is lost and what follows still runs (the game's stop, the clean-up):
# neither SIGPIPE nor set -e ends the command at a note.
say() { ( trap '' PIPE; echo "$*" >&2 ) || true; }

root=$(cd -- "$(dirname -- "$0")/.." && pwd -P)
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# Sets game: the real path of the folder given (or of the demo).
find_game() {
  if [ "$#" -gt 1 ]; then
    say "usage: bash scripts/run.sh [GAME_FOLDER]"
    exit 2
  fi
  local given=${1:-$root/game}
  if [ ! -d "$given" ]; then
    say "run: no game folder $given"
    exit 2
  fi
  # The real path: a game reached through a link shares its working folder.
  # The x keeps a newline that ends the name, which $(...) would drop.
  game=$(cd -- "$given" && pwd -P && echo x)
  game=${game%$'\nx'}
}

set_up_machine() {
  # Two starts at once on a fresh machine would both install and fetch.
  mkdir -p -- "$root/build"
  flock -o "$root/build" bash "$root/scripts/setup.sh" >&2
}

# Even the build tool's own up-to-date check takes seconds; a stamp of the
# last build tells it is not needed while no file of the project (a folder
# gains a new time when a file is added or removed) is newer. The game being
# run is no part of the build, even when it is the demo in game/.
newer_than_build() {
  find "$root" \( -path "$root/build*" -o -path "$root/deps" -o -path "$root/.git" \
    -o -path "$game" \) -prune -o -newer "$stamp" -print -quit
  find -L "$root/deps/" -maxdepth 1 -newer "$stamp" -print -quit 2>/dev/null || true
}
build_is_stale() {
  [ ! -x "$engine" ] || [ ! -e "$stamp" ] || [ -n "$(newer_than_build)" ]
}

# Sets build and engine, building the engine when a file of the project
# changed since the last build.
build_engine() {
  build=${TORVY_BUILD_DIR:-$root/build/release}
  engine="$build/bin/torvy"
  stamp="$build/.run-built"
  build_is_stale || return 0
  # Two builds in one tree at once break each other: a start that finds
  # another building waits for it, and then mostly has nothing left to do.
  # The build's commands get no copy of the lock, so that a server one leaves
  # running (a compiler cache) does not hold it.
  local lock
  mkdir -p -- "$build"
  exec {lock}<"$build"
  if ! flock -n "$lock"; then
    say "run: waiting for another start's build in $build"
    flock "$lock"
  fi
  if build_is_stale; then
    # A configured tree re-runs its configure step itself when a CMakeLists changed.
    if [ ! -f "$build/CMakeCache.txt" ] ||
       { [ ! -f "$build/Makefile" ] && [ ! -f "$build/build.ninja" ]; }; then
      cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release {lock}<&- >/dev/null
    fi
    # Taken before the build, so that a file edited meanwhile is newer.
    touch "$stamp.new"
    cmake --build "$build" -j "$(nproc)" --target torvy_engine {lock}<&- >&2
    mv -f "$stamp.new" "$stamp"
  fi
  exec {lock}<&-
}

# Sets work: the game's working folder, made when missing.
find_working_folder() {
  local cache name key
  if [ -n "${XDG_CACHE_HOME:-}" ]; then
    cache=$XDG_CACHE_HOME
  elif [ -n "${HOME:-}" ]; then
    cache=$HOME/.cache
  else
    cache=/tmp/torvy-cache-$(id -u)
  fi
  name=${game##*/}
  name=${name//[^A-Za-z0-9._-]/_}
  case $name in [-.]*) name=_${name:1} ;; esac
  key=$(printf '%s' "$game" | sha1sum)
  work="$cache/torvy-run/${name:-root}-${key:0:12}"
  mkdir -p -- "$work/torvy"
}

# Starts at once fill the folder one after the other: each would find the
# other's new links in its way, or take away one the other just made. The
# lock (fd work_lock) is held until release_working_folder.
lock_working_folder() {
  exec {work_lock}<"$work"
  flock "$work_lock"
}
release_working_folder() {
  exec {work_lock}<&-
}

# Makes the working folder's links what they should be.
link_working_folder() {
  # What the working folder should link to. Names the engine looks for are
  # linked even when the game has none yet (a dangling link), so that one
  # added while the game runs is found at the next F12. Where the engine
  # looks for each file is the table in torvy/game_files.cpp.
  local -A want=()
  local path entry at target
  shopt -s nullglob dotglob
  for path in "$game"/*; do
    [ "${path##*/}" = torvy ] || want[${path##*/}]=$path
  done
  for entry in data stage.lua reporter; do
    want[$entry]=${want[$entry]:-$game/$entry}
  done
  want[Miramo.ttf]=${want[Miramo.ttf]:-$font}
  for path in "$game"/torvy/*; do
    want[torvy/${path##*/}]=$path
  done
  for entry in stage.lua settings; do
    want[torvy/$entry]=${want[torvy/$entry]:-$game/torvy/$entry}
  done
  # The engine's own scripts fill in what the game does not bring.
  for path in "$root"/torvy/scripts/*; do
    want[torvy/${path##*/}]=${want[torvy/${path##*/}]:-$path}
  done
  shopt -u nullglob dotglob

  # Links of an earlier start that point elsewhere go; files the game wrote stay.
  for at in "$work"/* "$work"/.[!.]* "$work"/torvy/* "$work"/torvy/.[!.]*; do
    [ -L "$at" ] || continue
    entry=${at#"$work"/}
    target=$(readlink -- "$at" && echo x)
    if [ "${want[$entry]+set}" != set ] || [ "${target%$'\nx'}" != "${want[$entry]}" ]; then
      rm -f -- "$at"
    fi
  done
  for entry in "${!want[@]}"; do
    at="$work/$entry"
    [ -L "$at" ] && continue
    if [ -e "$at" ]; then
      say "run: $at is not a link (the game wrote it): it hides $entry of the game"
      continue
    fi
    ln -s -- "${want[$entry]}" "$at"
  done
}

# Without a display the game saves a picture. A start takes the first name
# no other running start holds a lock on, and holds it until its game ends,
# so that the path it prints is the picture its own game took. The lock is on
# a file of its own that no start removes (the picture goes when it stays
# empty): one on the picture would let a start that opened it just before its
# holder removed it lock a file no later start sees. Sets shot; the lock is
# fd held, kept open until the command ends.
take_picture_name() {
  local n mark
  for ((n = 1; ; n++)); do
    shot=$work/screenshot.png
    [ "$n" -eq 1 ] || shot=$work/screenshot-$n.png
    mark=$work/.${shot##*/}.lock
    # A link to a file of the game is no lock of this command's.
    if [ -L "$mark" ] || { [ -e "$mark" ] && [ ! -f "$mark" ]; }; then continue; fi
    if ! { exec {held}>>"$mark"; } 2>/dev/null; then
      [ -e "$mark" ] && continue
      say "run: cannot write $mark"
      exit 1
    fi
    if [ -n "${TORVY_RUN_BEFORE_LOCK:-}" ]; then bash -c "$TORVY_RUN_BEFORE_LOCK" hold "$shot"; fi
    if flock -n "$held"; then
      # A link to a file of the game is no picture of this start.
      if [ -L "$shot" ]; then rm -f -- "$shot"; fi
      # An earlier start's picture is not this one's; an empty file is no picture.
      if [ ! -e "$shot" ] || [ -f "$shot" ]; then
        if { : >"$shot"; } 2>/dev/null; then break; fi
        if [ ! -e "$shot" ]; then
          say "run: cannot write $shot"
          exit 1
        fi
      fi
    fi
    exec {held}>&-
  done
  trap '[ -s "$shot" ] || rm -f -- "$shot"' EXIT
}

# On a virtual display, stopped after $stop_after s; prints the picture's
# path when the game saved one. Ends the command with the game's status, 124
# when it was stopped. A Ctrl-C, SIGTERM or SIGHUP ends the game as closing
# its window does: each is passed on as one SIGTERM (the game's processes
# ignore the terminal's SIGINT, as background jobs do), so that a second one
# ends it at once, and the command waits for the game to end. One sent to
# the command's process group reaches the game too, and the game takes it
# and the copies passed on as one.
run_headless() {
  local status=0 game_pid timer
  "$root/scripts/with_xvfb.sh" "$engine" screenshot "$shot" &
  game_pid=$!
  # The sleep keeps no copy of the command's output open, and the timer none
  # of the picture name's lock: the sleep may still be ending when the
  # command has, and the next start must find the name free.
  (
    trap 'kill "${sleep:-}" 2>/dev/null; exit 1' TERM
    sleep "$stop_after" </dev/null >/dev/null 2>&1 &
    sleep=$!
    wait "$sleep" || exit 1
    say "run: the game was stopped after $stop_after s"
    kill -TERM "$game_pid" 2>/dev/null
  ) {held}>&- &
  timer=$!
  trap 'kill -TERM "$game_pid" 2>/dev/null || true' INT TERM HUP
  # A signal's trap cuts the wait short: wait on until the game has ended,
  # then once more for the status it ended with.
  while wait "$game_pid"; kill -0 "$game_pid" 2>/dev/null; do :; done
  wait "$game_pid" || status=$?
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap - HUP
  # The timer ends with 0 only when it stopped the game.
  kill "$timer" 2>/dev/null || true
  if wait "$timer"; then status=124; fi
  # Output whose reader has gone (a closed pipe) loses these lines, not the
  # game's status.
  trap '' PIPE
  if [ -s "$shot" ]; then
    echo "$shot" 2>/dev/null || true
  else
    say "run: the game saved no screenshot"
  fi
  exit "$status"
}

find_game "$@"
stop_after=${TORVY_RUN_STOP_AFTER:-60}
if [[ ! $stop_after =~ ^[1-9][0-9]*$ ]]; then
  say "run: TORVY_RUN_STOP_AFTER must be a whole number of seconds, at least 1, not $stop_after"
  exit 2
fi
set_up_machine
build_engine
find_working_folder
lock_working_folder
link_working_folder
headless=
[ -n "${DISPLAY:-}" ] || headless=1
[ -z "$headless" ] || take_picture_name
release_working_folder

cd -- "$work"
say "run: $game in $work"
[ -n "$headless" ] || exec "$engine"
run_headless
