#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ in build-fuzz/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each of them for SECONDS (600 unless given), one after
# another, from a copy of its seed corpus in fuzz/corpus/<name>/ (with the words of
# fuzz/<name>.dict where there is one):
#   scripts/fuzz.sh [SECONDS] [NAME...]
# Exits non-zero when any target found a crash, a hang, a leak or a sanitizer report; the
# reproducer files are left in build-fuzz/findings/<name>/ and the log beside them.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-600}"
shift || true
case "$seconds" in
    '' | *[!0-9]*) echo "usage: $0 [SECONDS] [NAME...]" >&2; exit 2 ;;
esac

packages=(build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
    qt6-base-dev libsqlcipher-dev libssl-dev libswe-dev libxlsxwriter-dev libstemmer-dev zlib1g-dev tzdata)
# shellcheck source=install-packages.sh
source "$here/scripts/install-packages.sh"
install_missing

build="$here/build-fuzz"
jobs="$(nproc 2>/dev/null || echo 2)"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYARROWIND_FUZZ=ON \
    -DYARROWIND_SANITIZE=OFF -DYARROWIND_WERROR=OFF -DYARROWIND_BENCHMARKS=OFF "${launcher[@]}"
cmake --build "$build" -j "$jobs"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for f in "$here"/fuzz/*.cpp; do names+=("$(basename "$f" .cpp)"); done
fi

# Scratch files of the targets in memory where there is room: the settings and users list
# writers sync every file they replace.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()
for name in "${names[@]}"; do
    target="$build/fuzz/fuzz_$name"
    [ -x "$target" ] || { echo "no fuzz target $name" >&2; exit 2; }
    corpus="$build/corpus/$name"
    findings="$build/findings/$name"
    rm -rf "$corpus" "$findings"
    mkdir -p "$corpus" "$findings"
    cp -r "$here/fuzz/corpus/$name/." "$corpus/"
    log="$findings/fuzz.log"
    echo "== fuzz_$name for ${seconds}s (log: $log)"
    status=0
    # The targets' own output (the commands' JSON and messages) goes nowhere; the fuzzer's
    # lines and every sanitizer report still reach the log.
    dict=()
    [ -f "$here/fuzz/$name.dict" ] && dict=(-dict="$here/fuzz/$name.dict")
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 "${dict[@]}" \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" >"$log" 2>&1 || status=$?
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|^Done ' "$log" || true
    echo "   corpus: $(find "$corpus" -type f | wc -l) inputs," \
        "$(find "$corpus" -type f -printf '%s\n' | awk '{ n += $1 } END { print n + 0 }') bytes"
    reproducers=$(find "$findings" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'leak-*' \
        -o -name 'oom-*' \) | sort)
    if [ "$status" -ne 0 ] || [ -n "$reproducers" ]; then
        kind=$(grep -m1 -oE 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer)[^(]*|runtime error: .*|fuzz: property failed: .*' "$log" || echo "exit status $status")
        echo "!! fuzz_$name: $kind" >&2
        for r in $reproducers; do echo "   reproducer: $r" >&2; done
        echo "   log: $log" >&2
        failed+=("$name")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found problems in: ${failed[*]}" >&2
    exit 1
fi
echo "fuzzing found nothing"
