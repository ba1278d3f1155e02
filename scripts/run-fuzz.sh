#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer, ASan and UBSan in
# build/fuzz and runs each for SECONDS (default 30), all at once, on a scratch
# copy of its seed corpus. Skips when clang is not installed; fails on a crash.
#   bash scripts/run-fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(store_text save_decrypt scene_loader input_script)
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not installed, skipped (apt-get install clang)"
  exit 0
fi
# clang without its libFuzzer runtime (Debian's libclang-rt-*-dev) cannot link the targets.
if [ ! -e "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]; then
  echo "fuzz: the libFuzzer runtime is not installed, skipped (apt-get install libclang-rt-dev)"
  exit 0
fi
build=build/fuzz
CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DHC_FUZZ=ON -DCMAKE_CXX_FLAGS=-O1 >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/crashes"
  cp fuzz/corpus/"$t"/* "$work/$t/corpus/"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$t/crashes/" "$work/$t/corpus" >"$work/$t/log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $t: $(grep -E '^stat::number_of_executed_units' "$work/$t/log" | awk '{print $2}') runs, no crash"
  else
    failed=1
    echo "fuzz $t: FAILED"
    tail -40 "$work/$t/log"
    for f in "$work/$t/crashes"/*; do [ -e "$f" ] && { mkdir -p "$build/crashes"; cp "$f" "$build/crashes/"; echo "kept $build/crashes/$(basename "$f")"; }; done
  fi
done
exit $failed
