#!/usr/bin/env bash
# check-layers passes on the tree as it is and fails, naming the file, on each
# planted fault. Each case runs in a scratch copy of src/.
#   check_layers.sh <source root>
set -u
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
copy() {
  rm -rf "$tmp/tree" && mkdir -p "$tmp/tree/scripts"
  cp -r "$src/src" "$tmp/tree/"
  cp "$src/scripts/check-layers" "$tmp/tree/scripts/"
}
copy
if ! "$tmp/tree/scripts/check-layers" "$tmp/tree" >"$tmp/out" 2>&1; then
  cat "$tmp/out"; echo "FAIL: the tree as it is"; status=1
fi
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
  'src/units/planted.cpp|uint32_t ms = SDL_GetTicks();|wall-clock read'
  'src/core/stray/planted.cpp|int x = 0;|belongs to no library'
  'src/planted/planted.cpp|int x = 0;|belongs to no library'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file content expect <<<"$c"
  copy
  mkdir -p "$tmp/tree/$(dirname "$file")"
  printf '%s\n' "$content" > "$tmp/tree/$file"
  if "$tmp/tree/scripts/check-layers" "$tmp/tree" >"$tmp/out" 2>&1; then
    echo "FAIL: passed with $file: $content"; status=1
  elif ! grep -F "$file" "$tmp/out" | grep -qF "$expect"; then
    cat "$tmp/out"; echo "FAIL: $file: expected '$expect'"; status=1
  fi
done
# What the world may say in a comment or name as its own.
copy
printf '%s\n' '// Never std::rand() or time(nullptr): a match replays from its seed.' \
  'double run_time(double dt);' 'int next = rng.next_int(6);' > "$tmp/tree/src/core/planted.h"
if ! "$tmp/tree/scripts/check-layers" "$tmp/tree" >"$tmp/out" 2>&1; then
  cat "$tmp/out"; echo "FAIL: refused a comment or a name"; status=1
fi
[ $status -eq 0 ] && echo "check-layers cases: ok"
exit $status
