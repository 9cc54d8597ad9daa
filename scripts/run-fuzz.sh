#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them for a bounded time from their seed
# corpora: the formula engine for SECONDS (default 60), the terminal's key
# decoder and the key-script parser for a third of that each. Any crash, leak, sanitizer report or broken
# promise fails the run; the failing input is left in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 4 ] && jobs=4

cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j "$jobs" --target formula_fuzz key_decoder_fuzz key_script_fuzz

# The corpus grows in the build folder; the seeds in the tree stay as they are.
mkdir -p build-fuzz/corpus build-fuzz/key_corpus build-fuzz/key_script_corpus
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-fuzz
fuzz/formula_fuzz corpus ../fuzz/corpus/formula -dict=../fuzz/formula.dict \
  -max_total_time="$seconds" -max_len=512 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
fuzz/key_decoder_fuzz key_corpus ../fuzz/corpus/keys \
  -max_total_time="$((seconds / 3 + 1))" -max_len=1024 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
# The target checks that a parse takes room in proportion to its input;
# -malloc_limit_mb stops at once any allocation far beyond what 4 KiB needs.
fuzz/key_script_fuzz key_script_corpus ../fuzz/corpus/key_script -dict=../fuzz/key_script.dict \
  -max_total_time="$((seconds / 3 + 1))" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=64 \
  -print_final_stats=1
