#!/usr/bin/env bash
# check-layers passes on the tree as it is and fails, naming the file, on each
# planted fault.
#   check_layers.sh <source root>
set -u
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
# Each case checks a scratch copy of its own, all side by side.
copy() { # dir
  mkdir -p "$1/scripts" && cp -r "$src/src" "$1/" && cp "$src/scripts/check-layers" "$1/scripts/" &&
    { [ ! -d "$src/server" ] || cp -r "$src/server" "$1/"; }
}
# At most four at a time.
limit() { while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n; done; }
check() { # dir: runs the checker there, its output in dir.out and its status in dir.rc
  "$1/scripts/check-layers" "$1" >"$1.out" 2>&1
  echo $? >"$1.rc"
}
# file | content | what the complaint must say
cases=(
  'src/core/planted.cpp|#include "hud/planted.h"|includes hud/planted.h'
  'src/engine/planted.cpp|#include "core/planted.h"|includes core/planted.h'
  'src/units/planted.h|#include <SDL.h>|includes <SDL.h>'
  'src/ui/planted.cpp|#include "engine/sdl/sdl_app.h"|includes engine/sdl/sdl_app.h'
  'src/core/planted.cpp|int roll() { return std::rand() % 6; }|std random numbers'
  'src/units/planted.cpp|#include <random>|std random numbers'
  'src/core/planted.h|inline std::mt19937 engine;|std random numbers'
  'src/core/planted.cpp|auto t = std::chrono::system_clock::now();|wall-clock read'
  'src/units/planted.cpp|auto t = std::chrono::steady_clock::now();|wall-clock read'
  'src/core/planted.cpp|long seconds() { return time(nullptr); }|wall-clock read'
  'src/units/planted.cpp|long ticks() { return clock(); }|wall-clock read'
  'src/units/planted.cpp|uint32_t ms = SDL_GetTicks();|wall-clock read'
  'src/core/stray/planted.cpp|int x = 0;|belongs to no library'
  'src/net/planted.cpp|#include <boost/asio.hpp>|only the lobby server'
  'src/engine/planted.cpp|#include <sqlite3.h>|only the lobby server'
  'src/ui/planted.h|#include <hiredis/hiredis.h>|only the lobby server'
  'server/planted.cpp|#include "units/unit.h"|uses only the engine'
  'server/planted.h|#include <SDL.h>|backend header'
  'src/planted/planted.cpp|int x = 0;|belongs to no library'
)
# The tree as it is, and what the world may say in a comment or name as its own.
copy "$tmp/as_is" && check "$tmp/as_is" &
limit
copy "$tmp/allowed" && printf '%s\n' '// Never std::rand() or time(nullptr): a match replays from its seed.' \
  'double run_time(double dt);' 'int next = rng.next_int(6);' 'double time() const;' 'Clock& clock();' > "$tmp/allowed/src/core/planted.h" && check "$tmp/allowed" &
for i in "${!cases[@]}"; do
  IFS='|' read -r file content expect <<<"${cases[$i]}"
  d="$tmp/case$i"
  limit
  ( copy "$d" && mkdir -p "$d/$(dirname "$file")" && printf '%s\n' "$content" > "$d/$file" && check "$d" ) &
done
wait
for d in as_is allowed; do
  if [ "$(cat "$tmp/$d.rc")" != 0 ]; then cat "$tmp/$d.out"; echo "FAIL: refused the tree ($d)"; status=1; fi
done
for i in "${!cases[@]}"; do
  IFS='|' read -r file content expect <<<"${cases[$i]}"
  d="$tmp/case$i"
  if [ "$(cat "$d.rc")" = 0 ]; then
    echo "FAIL: passed with $file: $content"; status=1
  elif ! grep -F "$file" "$d.out" | grep -qF "$expect"; then
    cat "$d.out"; echo "FAIL: $file: expected '$expect'"; status=1
  fi
done
[ $status -eq 0 ] && echo "check-layers cases: ok"
exit $status
