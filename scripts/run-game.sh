#!/usr/bin/env bash
# Installs what the build needs, builds the release program and runs it on the
# bundled scenes. Arguments go to the program, e.g. --seconds 5.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target hollow-circuit >/dev/null
exec "$build/hollow-circuit" "$@"
