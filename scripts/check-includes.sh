#!/usr/bin/env bash
# Keeps the layers apart: only the engine layer (src/platform) sees third-party
# headers and the engine's internal/ headers.
#   - game folders (src/* but platform) include standard headers and our own;
#     they never include an internal/ header, and only src/app runs the engine
#     itself (platform/core/Engine.h); the rest use platform/core/World.h.
#   - tests and benchmarks may add their frameworks (gtest, gmock, benchmark)
#     and POSIX system headers;
#     tests of the engine layer (tests/platform) may include its internals;
#     tests/support is the one place tests read and write JSON with the library.
#   - benchmarks of the engine layer (every bench_*.cpp not named after a game
#     folder) compare it against the raw libraries, so they may include those
#     and the internals; a game benchmark may not.
# Prints every offending line and fails when there is one.
set -uo pipefail
cd "$(dirname "$0")/.."

game_folders="state body player weapons interaction enemies vehicles world terminal app"
status=0

fail() {
  echo "$1: $2"
  status=1
}

# Every #include line of a file as "line<TAB>target", target with its <> or "".
includes() {
  grep -nE '^[[:space:]]*#[[:space:]]*include' "$1" |
    sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]*[>"]).*/\1\t\2/'
}

# A standard C++ header: <name> with no path and no extension.
is_standard() { [[ "$1" =~ ^\<[a-z_]+\>$ ]]; }
# Test tooling: the test and benchmark frameworks and the POSIX system headers.
is_framework() { [[ "$1" =~ ^\<(gtest/|gmock/|benchmark/|unistd\.h|fcntl\.h|poll\.h|signal\.h|sys/) ]]; }
is_internal() { [[ "$1" == *"/internal/"* ]]; }

# check FILE ALLOW_FRAMEWORKS ALLOW_INTERNAL ALLOW_THIRD_PARTY ALLOW_ENGINE
check() {
  local file=$1 frameworks=$2 internal=$3 third=$4 engine=$5 line target
  while IFS=$'\t' read -r line target; do
    [ -n "$target" ] || continue
    if [[ "$target" == \<* ]]; then
      is_standard "$target" && continue
      [ "$frameworks" = yes ] && is_framework "$target" && continue
      [ "$third" = yes ] && continue
      fail "$file:$line" "third-party header $target outside the engine layer"
    else
      if is_internal "$target" && [ "$internal" != yes ]; then
        fail "$file:$line" "engine-internal header $target"
      fi
      if [ "$engine" != yes ] && [[ "$target" == '"platform/core/Engine.h"' ]]; then
        fail "$file:$line" "game code reaches the engine through platform/core/World.h, not Engine.h"
      fi
    fi
  done < <(includes "$file")
}

sources() { find "$@" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) 2>/dev/null | sort; }

for folder in $game_folders; do
  engine=no
  [ "$folder" = app ] && engine=yes
  for f in $(sources "src/$folder"); do check "$f" no no no "$engine"; done
done

for f in $(sources tests); do
  case "$f" in
    tests/platform/*) check "$f" yes yes no yes ;;
    tests/support/*) check "$f" yes no yes yes ;;
    *) check "$f" yes no no yes ;;
  esac
done

# Fuzz targets are tests run by libFuzzer.
for f in $(sources fuzz); do check "$f" yes no no yes; done

for f in $(sources bench); do
  name=$(basename "$f" .cpp)
  name=${name#bench_}
  game=no
  for folder in $game_folders; do [ "$name" = "$folder" ] && game=yes; done
  if [ "$game" = yes ]; then check "$f" yes no no yes; else check "$f" yes yes yes yes; fi
done

[ "$status" -eq 0 ] && echo "includes: layers kept apart"
exit "$status"
