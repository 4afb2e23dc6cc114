#!/usr/bin/env bash
# The formatting check passes on formatted files and fails, naming it, on a
# planted unformatted one. Runs in a scratch repository of its own.
#   format_check.sh <source root>
set -u
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$tmp/src/engine" "$tmp/scripts"
cp "$src/.clang-format" "$tmp/"
cp "$src/scripts/format" "$tmp/scripts/"
cat > "$tmp/src/engine/tidy.h" <<'CPP'
#pragma once
#include <string>

namespace quill {

class Tidy {
public:
    int value() const { return _value; }

private:
    int _value = 0;
};

}  // namespace quill
CPP
cd "$tmp" && git init -q . && git add -A || fail "git"
scripts/format --check . >out.txt 2>&1 || { cat out.txt; fail "formatted file refused"; }
printf 'namespace quill {\nint  messy( int a ,int b ){return a+b;}\n}\n' > src/engine/messy.cpp
git add src/engine/messy.cpp
if scripts/format --check . >out.txt 2>&1; then fail "unformatted file passed"; fi
grep -q 'src/engine/messy.cpp' out.txt || { cat out.txt; fail "unformatted file not named"; }
grep -q 'tidy.h' out.txt && fail "formatted file named"
# Formatting mends it.
scripts/format . && scripts/format --check . >/dev/null || fail "format did not mend the file"
echo "format check: ok"
