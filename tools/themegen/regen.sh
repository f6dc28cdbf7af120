#!/usr/bin/env bash
# Re-paints the theme images and the built-in animations into
# resources/theme/theme1/ and rewrites resources/theme.qrc from the theme
# table. Run it after changing anything in tools/themegen, then commit the
# result. Usage: tools/themegen/regen.sh [build dir]   (default: build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target ardel_themegen -j 4
"$build/tools/themegen/ardel_themegen" --out "$root/resources"
