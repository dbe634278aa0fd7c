#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   scripts/yarrowind.sh run    install what is missing, build in build/, start the program
#   scripts/yarrowind.sh test   install what is missing, check the formatting of every source
#                               file, build in build-test/ with -Werror, run every test
#                               (with CI=true, or --sanitizers, also under ASan+UBSan in
#                               build-sanitize/; with CI=true then every fuzz target for 30 s,
#                               scripts/fuzz.sh)
# Each command has its own build folder and passes all of its options, so none inherits the
# options of another.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-}"
shift || true
sanitizers=false
fuzz=false
[ "${CI:-}" = "true" ] && sanitizers=true && fuzz=true
for arg in "$@"; do
    case "$arg" in
        --sanitizers) sanitizers=true ;;
        --no-sanitizers) sanitizers=false ;;
        *) echo "unknown option: $arg" >&2; exit 2 ;;
    esac
done

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-svg-dev qt6-charts-dev qt6-qpa-plugins libgl-dev
    libsqlcipher-dev libssl-dev sqlcipher libswe-dev libxlsxwriter-dev libbenchmark-dev
    libstemmer-dev zlib1g-dev
    fonts-liberation qt6-translations-l10n tzdata
)
[ "$mode" = "test" ] && packages+=(xvfb xauth unzip clang-format clang libclang-rt-14-dev)

# shellcheck source=install-packages.sh
source "$here/scripts/install-packages.sh"

jobs="$(nproc 2>/dev/null || echo 2)"

build() { # folder, extra cmake options...
    local dir="$1"
    shift
    cmake -S "$here" -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
}

# Every source file of the project as the committed .clang-format lays it out.
check_format() {
    local files=()
    mapfile -d '' -t files < <(find "$here/src" "$here/tests" "$here/tools" "$here/bench" -type f \
        \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
    if ! clang-format --dry-run -Werror "${files[@]}"; then
        echo "Some files are not formatted; clang-format -i FILE formats one." >&2
        return 1
    fi
}

run_tests() { # folder
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure -j "$jobs"
}

case "$mode" in
    run)
        install_missing
        build "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYARROWIND_WERROR=OFF -DYARROWIND_SANITIZE=OFF \
            -DYARROWIND_BENCHMARKS=OFF
        exec "$here/build/program/yarrowind"
        ;;
    test)
        install_missing
        check_format
        build "$here/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYARROWIND_WERROR=ON -DYARROWIND_SANITIZE=OFF \
            -DYARROWIND_BENCHMARKS=ON
        run_tests "$here/build-test"
        if $sanitizers; then
            # Leaks inside the system's graphics and font libraries are not ours to fix.
            export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
            export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
            export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
            build "$here/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DYARROWIND_SANITIZE=ON \
                -DYARROWIND_WERROR=ON -DYARROWIND_BENCHMARKS=OFF
            run_tests "$here/build-sanitize"
        fi
        if $fuzz; then
            "$here/scripts/fuzz.sh" 30
        fi
        ;;
    *)
        echo "usage: $0 run | test [--sanitizers|--no-sanitizers]" >&2
        exit 2
        ;;
esac
